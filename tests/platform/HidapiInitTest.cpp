// hidapi set up once per process, in a process of its own: a library that cannot be set up
// makes the list a failure and an opening a failure with the library's reason, and the next
// attempt tries again.

#include "platform/hid/HidapiBackend.h"
#include "tests/platform/ConverterNode.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(HidapiInit, ALibraryThatCannotBeSetUpIsAFailureAndIsTriedAgain) {
    fakehid::FakeSysfs sysfs;
    auto device = fakehid::PlugConverter(sysfs, 3);
    platform::HidapiBackend backend(sysfs.root());
    fakehid::FailInit(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(backend.enumerate());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(program_invocation_short_name) + ": hidapi cannot be initialised: cannot set the locale\n");
    const auto opened = backend.open(device->path(), platform::HidAccess::ReadWrite);
    EXPECT_EQ(opened.handle, nullptr);
    EXPECT_EQ(opened.error, platform::OpenError::Other);
    EXPECT_EQ(opened.message, "hidapi cannot be initialised: cannot set the locale");

    fakehid::FailInit(false);
    const auto interfaces = backend.enumerate();
    ASSERT_TRUE(interfaces);
    EXPECT_EQ(interfaces->size(), 1u);
    EXPECT_NE(backend.open(device->path(), platform::HidAccess::ReadWrite).handle, nullptr);
    EXPECT_EQ(fakehid::InitBalance(), 1);
}

}  // namespace
