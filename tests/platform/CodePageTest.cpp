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

// Command-line text arrives as UTF-8; what cannot be decoded becomes U+FFFD, byte by byte.
TEST(CodePage, Utf8DecodesWellFormedTextAndMarksTheRest) {
    const struct {
        const char* what;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"ascii", "Rack A", u"Rack A"},
        {"two to four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", u"\u00e9\u20ac\U0001F600"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"cut short", "a\xe2\x82", u"a\uFFFD\uFFFD"},
        {"overlong", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"latin-1 byte", "Caf\xe9!", u"Caf\uFFFD!"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::FromUtf8(c.bytes), c.text) << c.what;
    EXPECT_EQ(platform::ToUtf8(platform::FromUtf8("Studio \xc3\xa9 \xe2\x82\xac")), "Studio \xc3\xa9 \xe2\x82\xac");
}
