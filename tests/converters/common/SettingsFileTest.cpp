/*
 * Tests how a model's status record is written to a settings text file and read back, through rows
 * that tie sections and keys to the record. SaveSettings and LoadSettings take the record as plain
 * bytes, which Bytes supplies. Each test works in a TempDir of its own; some compare the exact
 * text, others check the record or the reported result. Files that cannot be used and files that
 * cannot be written are covered too.
 */
#include "converters/kv4470/KV4470Status.h"
#include "converters/kv6581/KV6581Status.h"
#include "converters/common/SettingsFile.h"
#include "converters/kv4470/KV4470Model.h"
#include "converters/kv6581/KV6581Model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each \r\n as it is on disk, which the byte-for-byte comparisons need on
// Windows.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TempDir {
    // The process id and test name keep tests that run in parallel apart. current_test_info() is
    // null outside a running test, so a TempDir may only be created inside a test body.
    fs::path path = fs::path(testing::TempDir()) / ("settings-" + std::to_string(::getpid()) + "-" +
                                                    testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        // A run that ended without its destructor may have left files under the same path.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The cast drops the record's type, so the rows passed along with these bytes must belong to the
// same status type.
uint8_t* Bytes(auto& record) { return reinterpret_cast<uint8_t*>(&record); }

TEST(SettingsFile, AFreshKV4470FileIsTheKnownTextByteForByte) {
    TempDir dir;
    const fs::path file = dir.path / kKV4470SettingsFile;
    KV4470Status record{};
    ASSERT_TRUE(SaveSettings(file, KV4470SettingRows(), Bytes(record)));
    EXPECT_EQ(ReadAll(file),
              "[Page_Scale/Output]\r\nOutput Format=0\r\nHDMI Output Type=0\r\nCVBS Output Type=0\r\n"
              "[Page_Audio]\r\nAudio De-Embedding=0\r\nAudio Embedding=0\r\n"
              "[Page_Overlays]\r\nInput Format=0\r\nOutput Format=0\r\nAES/EBU Embedding=0\r\n"
              "AES/EBU De-Embedding=0\r\nAnalog Embedding=0\r\nAnalog De-Embedding=0\r\nOverlays Enable=0\r\n"
              "Virtical Margin=0\r\nHoriznoal Margin=0\r\n"
              "[Page_Func]\r\nConfiguration=0\r\n");
}

TEST(SettingsFile, AFreshKV6581FileHoldsItsNineKeysInOrder) {
    TempDir dir;
    const fs::path file = dir.path / kKV6581SettingsFile;
    KV6581Status record{};
    // Different values in four fields show which field lands under which key; 255 shows that the
    // whole byte range is written as an unsigned decimal.
    record.outputFormat = 19;
    record.verticalMargin = 42;
    record.applyMode = 1;
    record.freeze = 255;
    ASSERT_TRUE(SaveSettings(file, KV6581SettingRows(), Bytes(record)));
    EXPECT_EQ(ReadAll(file),
              "[Page_Scale/Output]\r\nOutput Format=19\r\nOutput Source From=0\r\nAudio Source From=0\r\n"
              "[Page_Overlays]\r\nOverlays Enable=0\r\nVirtical Margin=42\r\nHoriznoal Margin=0\r\nMirror Image=0\r\n"
              "Screen Freeze=255\r\n"
              "[Page_Func]\r\nConfiguration=1\r\n");
}

// The two "Output Format" keys are kept apart, and everything saved comes back.
TEST(SettingsFile, WhatIsSavedLoadsBack) {
    TempDir dir;
    const fs::path file = dir.path / kKV4470SettingsFile;
    KV4470Status saved{1, 12, 44, 7, 22, 5, 3, 2, 1, 2, 40, 60, {1, 0, 1, 0, 1, 1}};
    ASSERT_TRUE(SaveSettings(file, KV4470SettingRows(), Bytes(saved)));
    KV4470Status loaded{};
    loaded.firmwareHi = 9;
    ASSERT_TRUE(LoadSettings(file, KV4470SettingRows(), Bytes(loaded)).loaded);
    EXPECT_EQ(loaded.firmwareHi, 9);  // not in the file
    // The saved record held 7 here, but the file does not carry it, so the initial 0 stays.
    EXPECT_EQ(loaded.inputFormat, 0);
    EXPECT_EQ(loaded.outputFormat, 22);
    EXPECT_EQ(loaded.overlayItems, saved.overlayItems);
    EXPECT_EQ(loaded.horizontalMargin, 60);
    EXPECT_EQ(loaded.applyMode, 1);
}

// Only a readable file with some of the model's keys is loaded; anything else changes nothing.
TEST(SettingsFile, AnUnusableFileLeavesTheRecordAlone) {
    TempDir dir;
    // The last case is written in lower case, with indentation and quotes, and must still be
    // found. The binary case passes its length because its content starts with a zero byte.
    const struct {
        const char* what;
        std::string content;  // empty: no file
        bool directory;
        bool loaded;
    } cases[] = {
        {"missing", "", false, false},
        {"directory", "", true, false},
        {"foreign", "[Other]\nkey=1\n", false, false},
        {"binary", std::string("\0\x01\xff\xfe[", 5), false, false},
        {"oneKey", "[page_func]\n  configuration = \"1\"\n", false, true},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.path / c.what;
        if (c.directory) fs::create_directory(file);
        if (!c.content.empty()) std::ofstream(file, std::ios::binary) << c.content;
        KV6581Status record{};
        // A marker: 2 survives only if the load writes nothing, while a usable file without this
        // key turns it into 0.
        record.overlays = 2;
        const SettingsLoad load = LoadSettings(file, KV6581SettingRows(), Bytes(record));
        EXPECT_EQ(load.loaded, c.loaded) << c.what;
        // A reason is given exactly when nothing was loaded.
        EXPECT_EQ(load.reason.empty(), c.loaded) << c.what;
        EXPECT_EQ(record.overlays, c.loaded ? 0 : 2) << c.what;  // a missing key of a usable file reads as 0
        EXPECT_EQ(record.applyMode, c.loaded ? 1 : 0) << c.what;
    }
}

// A file that cannot be written (here: its directory is gone) is reported, never taken as saved.
TEST(SettingsFile, AFailedSaveIsReported) {
    TempDir dir;
    const fs::path file = dir.path / "gone" / kKV6581SettingsFile;
    KV6581Status record{};
    const auto result = SaveSettings(file, KV6581SettingRows(), Bytes(record));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
