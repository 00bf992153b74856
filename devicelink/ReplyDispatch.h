#pragma once
// The reply envelope: A5 6C at bytes 1 and 2, the command byte at 18, the model payload from
// byte 19. Each model installs the decoder for its full-state reply.

#include "devicelink/ControlPanelState.h"

#include <cstdint>
#include <optional>
#include <string>

constexpr size_t kReplyCommandOffset = 18;
constexpr uint8_t kReplyKV4470 = 0x50;
constexpr uint8_t kReplyKV6581 = 0x80;
constexpr uint8_t kReplyKV6580 = 0xA0;

using ReplyDecoder = void (*)(ControlPanelState& state, const std::array<uint8_t, kReplyBufferSize>& reply);

// Installs (or with null removes) the decoder for replies with this command byte.
void InstallReplyDecoder(uint8_t command, ReplyDecoder decoder);

// Hands replyBuffer to the decoder its command byte names, when the magic matches.
// Returns true when a decoder ran.
bool DispatchReply(ControlPanelState& state);

// The name field at `offset`: nullopt when the byte there is not '#'; otherwise the bytes
// after it up to the next '#', the end of the buffer or `maxChars` characters, one UTF-16
// character per byte.
std::optional<std::u16string> ReadNameField(const std::array<uint8_t, kReplyBufferSize>& reply, size_t offset,
                                            size_t maxChars = kReplyBufferSize);
