#pragma once
// The rules every model's custom name follows on its way to and from the device.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Names go to the device through a zero-filled staging area of this size.
constexpr size_t kNameStagingSize = 128;
using NameStaging = std::array<uint8_t, kNameStagingSize>;

// The name as it goes to the device: its ANSI code page bytes up to its first zero
// character, and a terminating zero, in a zero-filled staging area. Returns the number of
// bytes to send, the zero included (an empty name is one zero byte). A name too long for the
// area loses its tail so that the zero stays inside (at most 127 bytes and the zero).
size_t StageName(std::u16string_view name, NameStaging& staging);

// The name as the device will hold it after StageName: what comes back when it is read.
std::u16string StagedName(std::u16string_view name);

// Whether StageName keeps the whole name.
bool FitsStaging(std::u16string_view name);

// The name field's text: the name up to its first zero character, or the model's name when
// the name has 0 or 1 characters.
std::u16string ShownName(const std::u16string& name, const char* modelName);

// The name that checks whether the device takes names from the computer: "abc" for an empty
// name; otherwise the name with its first character changed, '!' to '@' and anything else to '!'.
std::u16string ProbeName(const std::u16string& name);

// Typed names refuse this character: it ends the name field of the device's reply.
constexpr char16_t kNameRefusedCharacter = u'#';

// "Ver %d.%d.%d.%d": the tens and units digits of both firmware bytes.
std::string FirmwareText(uint8_t firmwareHi, uint8_t firmwareLo);
