#pragma once
// The cases that the upgrade tool's tests and korventa's tests both run: packages the
// upgrade must refuse, each with the reason it gives, and every step of an upgrade that the
// converter can make fail.

#include "tests/support/FpkWriter.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace upgrade_cases {

struct DamagedPackage {
    const char* what;
    fpk::Package package;
    const char* reason;  // null: accepted
};

// Two FPGA images of 600 bytes, changed one way per case.
inline std::vector<DamagedPackage> DamagedPackages() {
    const fpk::Image image{"fpga", 1, {}, 0, fpk::Pattern(600, 3)};
    auto with = [&](auto change) {
        fpk::Package package;
        package.images = {image, image};
        change(package);
        return package;
    };
    return {
        {"sound", with([](auto&) {}), nullptr},
        {"trailing bytes", with([](auto& p) { p.trailing.assign(100, 0xEE); }), nullptr},
        {"count 0", with([](auto& p) { p.count = 0; }), "it holds no image"},
        {"negative count", with([](auto& p) { p.count = -5; }), "it holds no image"},
        {"eight images", with([&](auto& p) { p.images.assign(8, image); }), nullptr},
        {"empty file", with([](auto& p) { p.cutTo = 0; }), "the header ends early"},
        {"header cut", with([](auto& p) { p.cutTo = 71; }), "the header ends early"},
        {"nine images", with([&](auto& p) { p.images.assign(9, image); }), "it holds 9 images, at most 8 are allowed"},
        {"count above the records", with([](auto& p) { p.count = 3; }), "the record of image 3 ends early"},
        {"record cut", with([](auto& p) { p.cutTo = 72 + 44 + 600 + 20; }), "the record of image 2 ends early"},
        {"data cut", with([](auto& p) { p.cutTo = 72 + 44 + 600 + 44 + 599; }), "the data of image 2 end early"},
        {"negative size", with([](auto& p) { p.images[1].size = -1; }), "the size of image 2 is negative"},
        {"huge size", with([](auto& p) { p.images[0].size = 0x7FFFFFFF; }),
         "image 1 is larger than the 65535 blocks a transfer can number"},
    };
}

// A step of a package of one FPGA image then one MCU image, both of 1300 bytes (3 blocks).
struct FaultStep {
    uint8_t command;
    int block;  // for the data steps: the block that fails
};

inline void PrintTo(const FaultStep& step, std::ostream* out) { *out << "command " << std::hex << int(step.command); }

inline const std::vector<FaultStep>& FaultSteps() {
    static const std::vector<FaultStep> steps = {
        {0x42, -1}, {0x45, -1}, {0x40, -1}, {0x41, 1}, {0x43, -1},  // FPGA image first
        {0x02, -1}, {0x10, -1}, {0x11, 2},  {0x13, -1}, {0x14, -1},  // then the MCU image
    };
    return steps;
}

inline fpk::Package FaultPackage() {
    fpk::Package package;
    package.images = {{"fpga", 1, {}, 0, fpk::Pattern(1300, 1)}, {"MCU", 2, {}, 0, fpk::Pattern(1300, 2)}};
    return package;
}

}  // namespace upgrade_cases
