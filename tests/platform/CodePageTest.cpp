#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, WesternCharactersBecomeOneByteOthersAQuestionMark) {
    EXPECT_EQ(platform::ToAnsiCodePage(u"abc"), "abc");
    EXPECT_EQ(platform::ToAnsiCodePage(u"Caf\u00e9 \u00ff"), "Caf\xe9 \xff");
    EXPECT_EQ(platform::ToAnsiCodePage(u"\u20ac\u2122\u0178"), "\x80\x99\x9f");
    EXPECT_EQ(platform::ToAnsiCodePage(u"\u4e2d\u6587"), "??");
    EXPECT_EQ(platform::ToAnsiCodePage(u"\U0001F600!"), "?!");  // one character, one byte
    EXPECT_EQ(platform::ToAnsiCodePage(u"\u0080\u009f"), "??");  // C1 controls the code page moved
    EXPECT_EQ(platform::ToAnsiCodePage(u"\u0081\u009d"), "\x81\x9d");  // its unassigned bytes stand for themselves
}

// What a converter holds comes back as the same bytes when the program sends it again.
TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const std::u16string text = platform::FromAnsiCodePage(all);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(text[0x80 - 1], u'\u20ac');
    EXPECT_EQ(text[0xE9 - 1], u'\u00e9');
    EXPECT_EQ(text[0x81 - 1], u'\u0081');
    EXPECT_EQ(platform::ToAnsiCodePage(text), all);
    EXPECT_EQ(platform::ToUtf8(u"\u00e9\u20ac\U0001F600"), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}
