#pragma once
// The converters found by the last scan, one row each, device k being row k (1-based).

#include "platform/hid/HidBackend.h"

#include <array>
#include <cstdint>
#include <memory>

constexpr uint16_t kConverterVendorId = 0x0483;
constexpr uint16_t kConverterProductId = 0x5750;
constexpr int kDeviceTableRows = 128;
constexpr int kDeviceButtons = 10;
constexpr size_t kPathTailSize = 64;  // 63 bytes of text and a zero

struct DeviceEntry {
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t versionNum = 0;  // HID release number: tells the model
    std::unique_ptr<platform::HidHandle> handle;  // open only for the selected converter
    uint32_t addr = 0;                            // instance number from the interface path
    std::array<char, kPathTailSize> pathTail{};   // zero-padded

    bool isFilled() const { return vid == kConverterVendorId && pid == kConverterProductId; }
};

using DeviceTable = std::array<DeviceEntry, kDeviceTableRows>;

// Row of device number k (1-based), or null when k is outside the table.
DeviceEntry* DeviceRow(DeviceTable& table, int deviceNumber);
