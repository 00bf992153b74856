#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, WesternCharactersBecomeOneByteOthersAQuestionMark) {
    EXPECT_EQ(platform::ToAnsiCodePage(u"abc"), "abc");
    EXPECT_EQ(platform::ToAnsiCodePage(u"Caf\u00e9 \u00ff"), "Caf\xe9 \xff");
    EXPECT_EQ(platform::ToAnsiCodePage(u"\u20ac\u2122\u0178"), "\x80\x99\x9f");
    EXPECT_EQ(platform::ToAnsiCodePage(u"\u4e2d\u6587"), "??");
    EXPECT_EQ(platform::ToAnsiCodePage(u"\U0001F600!"), "?!");  // one character, one byte
    EXPECT_EQ(platform::ToAnsiCodePage(u"\u0081"), "?");        // a hole in the code page
}
