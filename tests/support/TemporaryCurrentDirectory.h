#pragma once
// The settings file lives in the current directory: a test that saves or loads it runs in an
// empty directory of its own, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

struct TemporaryCurrentDirectory {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path = std::filesystem::path(testing::TempDir()) /
                                 ("cwd-" + std::to_string(::getpid()) + "-" +
                                  testing::UnitTest::GetInstance()->current_test_info()->name());

    TemporaryCurrentDirectory() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    ~TemporaryCurrentDirectory() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    TemporaryCurrentDirectory(const TemporaryCurrentDirectory&) = delete;
    TemporaryCurrentDirectory& operator=(const TemporaryCurrentDirectory&) = delete;
};
