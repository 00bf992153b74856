#include "devicelink/CommandFrame.h"

#include <gtest/gtest.h>

TEST(CommandFrame, Placeholder) {
    uint8_t frame[577];
    EXPECT_EQ(BuildCommandFrame(frame, 0x50, 0), 577);
}
