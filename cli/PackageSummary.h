#pragma once
// What a firmware package holds, read without a device: its header, each image's record
// with its kind, size and block count, and whether the upgrade tool accepts the package,
// with the tool's reason when it does not.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct PackageImage {
    std::string name;  // the record's name field, its bytes as they stand
    bool mcu = false;
    int32_t id = 0;
    int32_t size = 0;
    uint32_t addr = 0;
    int blocks = 0;       // 512-byte blocks of the transfer
    int firstBlock = 0;   // MCU blocks are numbered from 1, FPGA blocks from 0
};

struct PackageSummary {
    bool opened = false;       // false: `reason` says why it could not be read
    bool unreadable = false;   // missing or not readable (rather than refused)
    std::optional<std::string> comName, fileName;  // set when the header is complete
    int32_t version = 0;
    int32_t count = 0;
    std::vector<PackageImage> images;  // the records that are there in full, at most 8
    bool accepted = false;
    std::string reason;  // why the tool refuses it, in the tool's words
};

// Reads the package at `path` (its bytes as given), never blocking on a FIFO or a device.
// With `read`: the whole file is read into memory once and summarised from there, and
// `read` holds what was summarised (null when the file could not be opened).
PackageSummary SummarisePackage(const std::string& path, std::shared_ptr<const std::string>* read = nullptr);
