// The trace's failure: a write that fails (a full disk) is said once, and the program goes on.

#include "platform/hid/ReportTrace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

TEST(ReportTrace, AFailedWriteIsSaidOnceOnStandardErrorAndToTheHandler) {
    const std::string said = "cannot write the report log /dev/full: No space left on device; no more reports are logged";
    const std::vector<uint8_t> report = {0x00, 0xA5, 0x6C};
    for (const bool handlerFirst : {true, false}) {
        std::string error;
        auto trace = platform::ReportTrace::Open("/dev/full", error);  // opens; every write fails
        ASSERT_TRUE(trace) << error;
        std::vector<std::string> handed;
        const auto handler = [&](const std::string& message) { handed.push_back(message); };
        if (handlerFirst) trace->setFailureHandler(handler);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) trace->report(platform::TraceDirection::Out, "/dev/hidraw0", report);
        trace->device(platform::HidInterfaceInfo{"/dev/hidraw1", "/dev/hidraw1", 1, 2, 3});
        // under the program's name on standard error, as its other errors; to the window without it
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(program_invocation_short_name) + ": " + said + "\n")
            << handlerFirst;
        if (!handlerFirst) trace->setFailureHandler(handler);  // a window set up after the failure
        trace->setFailureHandler(handler);                     // and once more: still once
        EXPECT_EQ(handed, std::vector<std::string>{said}) << handlerFirst;
        EXPECT_TRUE(trace->failed());
    }
}

TEST(ReportTrace, AFileThatCannotBeOpenedIsRefusedWithTheReason) {
    std::string error;
    EXPECT_FALSE(platform::ReportTrace::Open("/nonexistent-directory/trace.log", error));
    EXPECT_EQ(error, "cannot write the report log /nonexistent-directory/trace.log: No such file or directory");
}

}  // namespace

namespace {

TEST(ReportTrace, TheCauseOfAFailureIsFoundInItsText) {
    const struct {
        std::string message;
        std::string cause;
    } cases[] = {
        {"cannot write the report log /dev/full: No space left on device; no more reports are logged",
         "No space left on device"},
        {"cannot write the report log /tmp/a: b.log: Input/output error; no more reports are logged",
         "Input/output error"},  // a file name with ": " in it
        {"cannot write the report log /tmp/x: No such file or directory", ""},  // opening, not a failed write
        {"Connected", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ReportLogFailureCause(c.message), c.cause) << c.message;
}

}  // namespace
