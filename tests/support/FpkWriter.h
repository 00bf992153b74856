#pragma once
// Writes firmware packages (.fpk) for tests: header, records, data, trailing bytes, and
// deliberately broken ones (a count that does not match, a negative size, a file cut short).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fpk {

struct Image {
    std::string name;                 // up to 32 bytes; 32 fill the field without a zero
    int32_t id = 1;
    std::optional<int32_t> size;      // default: data.size()
    uint32_t addr = 0x08004000;
    std::vector<uint8_t> data;
};

struct Package {
    std::string comName = "KORVENTA";
    std::string fileName = "test package";
    int32_t version = 100;
    std::optional<int32_t> count;     // default: images.size()
    std::vector<Image> images;
    std::vector<uint8_t> trailing;    // bytes after the last image
    std::optional<size_t> cutTo;      // keep only this many bytes of the file
};

std::vector<uint8_t> Encode(const Package& package);
// Writes the package to `path`; returns the path.
std::string Write(const std::string& path, const Package& package);
// `n` bytes that differ from block to block, so that a lost or repeated block shows.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed);
// A fresh path in the test's temporary directory.
std::string TempPath(const std::string& name);

}  // namespace fpk
