/*
 * Pins down how an INI text is read and changed, mostly through tables of input and expected
 * result. Parse keeps the text byte for byte, value looks a key up, and set changes a single line
 * in place, so each test compares the whole text as well as the value. Setting bytes are built on
 * the same lookup and turn a value into a number from 0 to 255. The last test feeds odd and random
 * bytes through parsing, writing and reading back.
 */
#include "platform/PrivateProfile.h"
#include "platform/SettingByte.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using platform::PrivateProfile;

namespace {

// An absent key is nullopt and a key with nothing after '=' is an empty string; the two must stay
// distinct.
struct ReadCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

// Where a name occurs twice, the first one wins, for sections too: a key found only in the second
// [S] is not seen. A header without ']' opens no section, so the keys after it still belong to the
// section before. Quotes come off one pair at a time: ""5"" reads as "5" with its inner quotes.
const std::vector<ReadCase> kReadCases = {
    {"CR LF lines", "[Page_Func]\r\nConfiguration=1\r\n", "Page_Func", "Configuration", "1"},
    {"LF lines", "[Page_Func]\nConfiguration=1\n", "Page_Func", "Configuration", "1"},
    {"last line without a line end", "[Page_Func]\r\nConfiguration=1", "Page_Func", "Configuration", "1"},
    {"CR before CR LF", "[S]\r\nk=1\r\r\n", "S", "k", "1"},
    {"names in another case", "[page_func]\r\nCONFIGURATION=1\r\n", "Page_Func", "Configuration", "1"},
    {"blanks around names and value", "  [ Page_Func ]  \r\n\t Configuration \t=  1 \r\n", "Page_Func",
     "Configuration", "1"},
    {"blanks inside a name count", "[S]\nOutput  Format=1\n", "S", "Output Format", std::nullopt},
    {"text after the closing bracket", "[S] ; note\nk=1\n", "S", "k", "1"},
    {"double quotes stripped", "[S]\nk=\"12\"\n", "S", "k", "12"},
    {"single quotes stripped", "[S]\nk= '12' \n", "S", "k", "12"},
    {"only one pair of quotes", "[S]\nk=\"\"5\"\"\n", "S", "k", "\"5\""},
    {"unmatched quotes kept", "[S]\nk=\"5'\n", "S", "k", "\"5'"},
    {"a lone quote kept", "[S]\nk=\"\n", "S", "k", "\""},
    {"'=' inside the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"empty value", "[S]\nk=\n", "S", "k", ""},
    {"first of two equal keys", "[S]\nk=1\nK=2\n", "S", "k", "1"},
    {"first of two equal sections", "[S]\nk=1\n[T]\n[s]\nk=2\nlater=3\n", "S", "k", "1"},
    {"keys of a repeated section unseen", "[S]\nk=1\n[T]\n[S]\nlater=3\n", "S", "later", std::nullopt},
    {"one key name in two sections", "[A]\nOutput Format=1\n[B]\nOutput Format=2\n", "B", "Output Format", "2"},
    {"comments are no keys", "[S]\n;k=1\n  # k=2\nk=3\n", "S", "k", "3"},
    {"a line without '=' is no key", "[S]\nk\nk=4\n", "S", "k", "4"},
    {"'=value' has no name", "[S]\n=5\n", "S", "", std::nullopt},
    {"a key before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
    {"a key in another section", "[S]\nx=1\n[T]\nk=1\n", "S", "k", std::nullopt},
    {"a section line without ']'", "[S]\nx=1\n[T\nk=1\n", "T", "k", std::nullopt},
    {"keys after '[T' stay in the section before", "[S]\nx=1\n[T\nk=1\n", "S", "k", "1"},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
    {"missing section", "[S]\nk=1\n", "T", "k", std::nullopt},
    {"empty text", "", "S", "k", std::nullopt},
};

TEST(PrivateProfile, ReadsKeysAsWindowsDoes) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        const PrivateProfile profile = PrivateProfile::Parse(c.text);
        EXPECT_EQ(profile.value(c.section, c.key), c.value);
        EXPECT_EQ(profile.contains(c.section, c.key), c.value.has_value());
        // Lookups must leave the text alone, including odd line ends and the byte-order mark.
        EXPECT_EQ(profile.text(), c.text);
    }
}

// The pages read 7 characters of a value and keep the low eight bits of its atoi value.
TEST(PrivateProfile, SettingBytesReadLikeAtoiOfSevenCharacters) {
    // The low byte is the value modulo 256: 300 gives 300 - 256 = 44, and -1 gives 255. "-999999"
    // is just seven characters with its sign; 999999 is 0xF423F, whose low byte is 63, so the
    // result is 256 - 63 = 193. Quotes are stripped before the number is read, and blanks inside
    // them are skipped.
    const struct {
        const char* value;
        std::uint8_t byte;
    } cases[] = {
        {"0", 0},           {"19", 19},        {"255", 255},       {"256", 0},
        {"300", 44},        {"-1", 255},       {"-255", 1},        {"-256", 0},
        {"+7", 7},          {"007", 7},        {"0x10", 0},        {"12abc", 12},
        {"abc", 0},         {"", 0},           {"-", 0},           {"- 1", 0},
        {"1234567890", 135},  // "1234567" = 0x12D687
        {"9999999", 127},   {"-999999", 193}, {"\"300\"", 44},    {"\" \t42\"", 42},
        {"'-1'", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const PrivateProfile profile = PrivateProfile::Parse(std::string("[Page_Func]\r\nConfiguration=") + c.value);
        EXPECT_EQ(platform::ReadSettingByte(profile, "Page_Func", "Configuration"), c.byte);
    }
    const PrivateProfile profile = PrivateProfile::Parse("[Page_Func]\r\nConfiguration=5\r\n");
    // A missing key or section reads as 0, so a caller cannot tell it from a setting of 0.
    EXPECT_EQ(platform::ReadSettingByte(profile, "Page_Func", "Mirror Image"), 0);
    EXPECT_EQ(platform::ReadSettingByte(profile, "Page_Overlays", "Configuration"), 0);
    // Six kinds of leading whitespace are skipped, then -2 gives 256 - 2 = 254. The digit is the
    // eighth character and still counts here.
    EXPECT_EQ(platform::SettingTextToByte(" \t\n\v\f\r-2"), 254);
}

// The field after is the whole text, so a change to any other line also fails the case.
struct WriteCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

// A new key goes directly after the section's last key, or after the header if there is none,
// ahead of blank lines and comments. A replaced line keeps its own line end but loses the blanks
// around name and value. An added line takes the line end of the first line: after "[A]\r\nx=1\n"
// a new section is written with CR LF.
const std::vector<WriteCase> kWriteCases = {
    {"empty text", "", "A", "k", "1", "[A]\r\nk=1\r\n"},
    {"a key is replaced where it stands", "[A]\nx=1\nk=5\ny=2\n", "A", "k", "7", "[A]\nx=1\nk=7\ny=2\n"},
    {"the file's spelling of the key stays", "[a]\r\n  KEY = 5 \r\n", "A", "key", "7", "[a]\r\nKEY=7\r\n"},
    {"a replaced last line keeps having no line end", "[A]\r\nk=1", "A", "k", "22", "[A]\r\nk=22"},
    {"a missing key follows the section's last key", "[A]\nx=1\n\n; next\n[B]\ny=2\n", "A", "k", "3",
     "[A]\nx=1\nk=3\n\n; next\n[B]\ny=2\n"},
    {"a section without keys", "[A]\n; c\n[B]\n", "A", "k", "1", "[A]\nk=1\n; c\n[B]\n"},
    {"a key after a last line without a line end", "[A]\r\nx=1", "A", "k", "2", "[A]\r\nx=1\r\nk=2\r\n"},
    {"a missing section goes to the end", "; top\n[A]\nx=1", "B", "k", "2", "; top\n[A]\nx=1\n[B]\nk=2\n"},
    {"added lines end like the first line", "[A]\r\nx=1\n", "B", "k", "1", "[A]\r\nx=1\n[B]\r\nk=1\r\n"},
    {"the first of two equal keys is replaced", "[A]\nk=1\nk=2\n", "A", "K", "9", "[A]\nk=9\nk=2\n"},
    {"the first of two equal sections is written", "[A]\nx=1\n[A]\nk=2\n", "A", "k", "9",
     "[A]\nx=1\nk=9\n[A]\nk=2\n"},
    {"one key name in two sections", "[A]\nOutput Format=1\n[B]\nOutput Format=2\n", "B", "Output Format", "5",
     "[A]\nOutput Format=1\n[B]\nOutput Format=5\n"},
    {"a line without '=' stays", "[A]\nk\n", "A", "k", "1", "[A]\nk=1\nk\n"},
    {"a key before any section is not the section's", "k=1\n[A]\n", "A", "k", "2", "k=1\n[A]\nk=2\n"},
    {"an empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
};

TEST(PrivateProfile, WritesKeysInPlace) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        PrivateProfile profile = PrivateProfile::Parse(c.before);
        ASSERT_TRUE(profile.set(c.section, c.key, c.value));
        EXPECT_EQ(profile.text(), c.after);
        // Reading finds the first of equal names, so set has to write to that same one or the old
        // value would come back.
        EXPECT_EQ(profile.value(c.section, c.key), c.value);
    }
}

// A name that would not read back as written would corrupt the file's other lines.
TEST(PrivateProfile, RefusesNamesThatCannotBeReadBack) {
    // Each entry would be read differently from how it was written: blanks around a name are
    // trimmed, a name is cut at '=', a leading ';' or '#' makes a comment, and a line break in the
    // value would add a line of its own.
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"", "k", "1"},  {"A]", "k", "1"},  {" A", "k", "1"},    {"A\n", "k", "1"},   {"A", "", "1"},
        {"A", "k=", "1"}, {"A", ";k", "1"}, {"A", "#k", "1"},   {"A", "[k", "1"},    {"A", "k ", "1"},
        {"A", "k\r", "1"}, {"A", "k", "1\r\nx=2"},
    };
    const std::string before = "[A]\nk=0\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section + "|" + c.key + "|" + c.value);
        PrivateProfile profile = PrivateProfile::Parse(before);
        EXPECT_FALSE(profile.set(c.section, c.key, c.value));
        // A refusal must come before any change, so the text is still the one that was parsed.
        EXPECT_EQ(profile.text(), before);
    }
}

// Whatever the bytes, parsing keeps them, and a key written reads back.
TEST(PrivateProfile, AnyBytesParseWriteAndReadBack) {
    // The first text is given an explicit length because it holds NUL bytes; built from the bare
    // literal, the string would end at the first of them.
    std::vector<std::string> texts = {
        std::string("\0\0[\0]\0=\0\n", 10), "\r", "\r\r\n\n\r", "[", "]", "=", "[]=", "[A]=1\n", "[A",
        std::string(5000, '\n'), std::string(3000, '['), "\xEF\xBB\xBF", "\xEF\xBB",
    };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(4470);
    const std::string alphabet = "[]=;#\"' \t\r\nAk1";
    for (int i = 0; i < 300; ++i) {
        std::string text(random() % 200, '\0');
        // Odd rounds use arbitrary bytes. Even rounds draw from the characters that matter to the
        // parser, which hits brackets, quotes and line ends far more often.
        for (char& c : text) c = (i % 2) ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        PrivateProfile profile = PrivateProfile::Parse(text);
        ASSERT_EQ(profile.text(), text);
        (void)profile.value("A", "k");
        ASSERT_TRUE(profile.set("A", "k", "42"));
        // A second key is written before the first is read, so the check also covers that one
        // write does not disturb the other.
        ASSERT_TRUE(profile.set("Page_Func", "Configuration", "1"));
        EXPECT_EQ(profile.value("A", "k"), "42");
        EXPECT_EQ(profile.value("Page_Func", "Configuration"), "1");
        // Parsing the written text again shows that the value is in the text itself and not just
        // in the object's state.
        EXPECT_EQ(PrivateProfile::Parse(profile.text()).value("A", "k"), "42");
    }
}

}  // namespace
