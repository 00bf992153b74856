/*
 * Builds a firmware package in memory and writes it out, each field in file order. The header
 * takes 72 bytes (two texts of 32, two numbers of 4), and an image takes a 44-byte record followed
 * directly by its data. Encode() does the layout, and Write() puts its bytes in a file.
 */
#include "tests/support/FpkWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <unistd.h>

namespace fpk {

namespace {

// Text over 32 bytes is cut, shorter text is padded with zeros.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    uint8_t field[32] = {};
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 32), field);
    out.insert(out.end(), field, field + 32);
}

// Low byte first: 0x08004000 goes out as 00 40 00 08.
void PutI32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> Encode(const Package& package) {
    std::vector<uint8_t> out;
    PutText(out, package.comName);
    PutText(out, package.fileName);
    PutI32(out, static_cast<uint32_t>(package.version));
    // A count set by the test is written as it is, even where it contradicts the images.
    PutI32(out, static_cast<uint32_t>(package.count.value_or(static_cast<int32_t>(package.images.size()))));
    for (const auto& image : package.images) {
        PutText(out, image.name);
        PutI32(out, static_cast<uint32_t>(image.id));
        PutI32(out, static_cast<uint32_t>(image.size.value_or(static_cast<int32_t>(image.data.size()))));
        PutI32(out, image.addr);
        out.insert(out.end(), image.data.begin(), image.data.end());
    }
    out.insert(out.end(), package.trailing.begin(), package.trailing.end());
    // Cutting comes last, so it can fall inside a field; a length past the end adds nothing.
    if (package.cutTo && *package.cutTo < out.size()) out.resize(*package.cutTo);
    return out;
}

std::string Write(const std::string& path, const Package& package) {
    const auto bytes = Encode(package);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    // The term i * 7 repeats after 256 bytes, so blocks of 512 would be alike without the last
    // term: byte 0 is seed, byte 512 is seed + 13.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 512 * 13);
    return bytes;
}

std::string TempPath(const std::string& name) {
    // The process id keeps parallel test processes apart, the serial number the calls within one.
    static std::atomic<int> serial{0};
    return ::testing::TempDir() + "flashlane_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_" + name;
}

}  // namespace fpk
