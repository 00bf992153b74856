#pragma once
// What a simulated converter keeps over a power cycle, as text: "key=value" lines, the
// settings records as hex bytes, so that a --sim-state file reads at a glance.

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sim {

using StateFields = std::vector<std::pair<std::string, std::string>>;

std::string HexBytes(const uint8_t* bytes, size_t size);
// False, leaving `bytes` alone, unless `text` is exactly `size` bytes of hex.
bool ReadHexBytes(const std::string& text, uint8_t* bytes, size_t size);

// A record of bytes (the models' settings) as hex, and back.
template <typename Record>
std::string HexOf(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    uint8_t bytes[sizeof(Record)];
    std::memcpy(bytes, &record, sizeof(Record));
    return HexBytes(bytes, sizeof(Record));
}
template <typename Record>
bool ReadHexOf(const std::string& text, Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    uint8_t bytes[sizeof(Record)];
    if (!ReadHexBytes(text, bytes, sizeof(Record))) return false;
    std::memcpy(&record, bytes, sizeof(Record));
    return true;
}

}  // namespace sim
