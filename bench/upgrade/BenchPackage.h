#pragma once
// Firmware packages (.fpk) for the upgrade benchmarks: the 72-byte header, then each image's
// 44-byte record and its data. An image whose name starts with "MCU" is an MCU image, any
// other an FPGA image.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct BenchImage {
    std::string name;  // at most 31 characters
    uint32_t size = 0;
    uint32_t addr = 0;
};

// Writes the package to `path` (little-endian numbers, zero-padded text fields), each image's
// bytes differing from block to block; returns the path.
inline std::string WriteBenchPackage(const std::string& path, const std::vector<BenchImage>& images) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const auto text = [&file](const std::string& value) {
        char field[32] = {};
        value.copy(field, sizeof field - 1);
        file.write(field, sizeof field);
    };
    const auto u32 = [&file](uint32_t value) {
        for (int i = 0; i < 4; ++i) file.put(static_cast<char>(value >> (8 * i)));
    };
    text("KORVENTA");
    text("bench package");
    u32(100);
    u32(static_cast<uint32_t>(images.size()));
    uint32_t id = 1;
    for (const BenchImage& image : images) {
        text(image.name);
        u32(id++);
        u32(image.size);
        u32(image.addr);
        for (uint32_t i = 0; i < image.size; ++i) file.put(static_cast<char>(id + i * 7 + i / 512 * 13));
    }
    return path;
}

}  // namespace bench
