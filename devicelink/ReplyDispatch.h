#pragma once
// The reply envelope: A5 6C at bytes 1 and 2, the command byte at 18, the model payload from
// byte 19. The owner of the link state decodes the full-state replies of its models.

#include "devicelink/DeviceLinkState.h"

#include <cstdint>
#include <optional>
#include <string>

constexpr size_t kReplyMagicOffset = 1;
constexpr size_t kReplyCommandOffset = 18;
constexpr size_t kReplyPayloadOffset = 19;
constexpr uint8_t kNameFieldMark = '#';

// Hands replyBuffer to the state's decoding by its command byte, when the magic matches.
// Returns true when a model decoded it.
bool DispatchReply(DeviceLinkState& state);

// The name field at `offset`: nullopt when the byte there is not '#'; otherwise the bytes
// after it up to the next '#', the end of the buffer or `maxChars` characters, each byte
// turned into the character the program's code page gives it, so that the name can be sent
// back as the same bytes.
std::optional<std::u16string> ReadNameField(const ReplyBuffer& reply, size_t offset,
                                            size_t maxChars = kReplyBufferSize);

// Replaces `name` with the name field at `offset` (at most `maxChars` characters) when the
// reply has one there; otherwise leaves it as it is.
void TakeNameField(const ReplyBuffer& reply, size_t offset, size_t maxChars, std::u16string& name);

// One trace line: "<model> reply:" and the reply bytes first..last in hex.
void TraceReplyBytes(const char* model, const ReplyBuffer& reply, size_t first, size_t last);
