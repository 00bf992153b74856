// The exposition writer against a strict reader of the format: every label value comes back
// as it went in, whatever a converter's name holds.

#include "cli/PrometheusText.h"
#include "tests/cli/ExpositionParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case is checked against the exact expected text and again through ParseExposition, so a
// mistake that writer and reader share still shows up as a text mismatch.
TEST(PrometheusText, LabelValuesReadBackAsTheyWentIn) {
    // Backslashes must be escaped before or together with line feeds. Done afterwards, the
    // backslash of a new \n would be doubled, and a line feed would read back as a backslash and
    // an n.
    const struct {
        std::string value;
        std::string escaped;  // between the quotes
    } cases[] = {
        {"Rack A", "Rack A"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\rack\\", "C:\\\\rack\\\\"},
        {"two\nlines", "two\\nlines"},
        {"\\n is no line feed", "\\\\n is no line feed"},
        {"\"\\\n", "\\\"\\\\\\n"},
        {"Caf\xc3\xa9 \xe2\x82\xac \xc5\xbd", "Caf\xc3\xa9 \xe2\x82\xac \xc5\xbd"},  // Windows-1252 letters, in UTF-8
        {"tab\there, cr\rthere, } and , too", "tab\there, cr\rthere, } and , too"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(PrometheusText::EscapeLabelValue(c.value), c.escaped);
        PrometheusText text;
        text.family("korventa_info", "gauge", "What the converter is.");
        // The path label follows the name on purpose: a value ending in a bare backslash, as in
        // C:\rack\, would escape its own closing quote and run on into path.
        text.sample("korventa_info", {{"name", c.value}, {"path", "/dev/hidraw3"}}, 1);
        EXPECT_EQ(text.text(), "# HELP korventa_info What the converter is.\n# TYPE korventa_info gauge\n"
                               "korventa_info{name=\"" + c.escaped + "\",path=\"/dev/hidraw3\"} 1\n");
        const Exposition parsed = ParseExposition(text.text());
        // Fatal, because at() below throws when the family was not parsed.
        ASSERT_EQ(parsed.error, "");
        const auto& samples = parsed.families.at("korventa_info").samples;
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].labels.at("name"), c.value);
        EXPECT_EQ(samples[0].labels.at("path"), "/dev/hidraw3");
    }
}

TEST(PrometheusText, HelpIsEscapedAndValuesReadBackExactly) {
    // Help text stands unquoted on its line, so its quotes stay as they are; only the backslash
    // and the line feed change.
    EXPECT_EQ(PrometheusText::EscapeHelp("a \\ and\na \"quote\""), "a \\\\ and\\na \"quote\"");
    const struct {
        double value;
        std::string text;
    } values[] = {
        {0, "0"}, {1, "1"}, {31, "31"}, {0.5, "0.5"}, {0.011234, "0.011234"}, {1e-06, "1e-06"},
        {std::numeric_limits<double>::infinity(), "+Inf"}, {-std::numeric_limits<double>::infinity(), "-Inf"},
    };
    for (const auto& v : values) {
        EXPECT_EQ(PrometheusText::Value(v.value), v.text);
        EXPECT_EQ(std::strtod(v.text.c_str(), nullptr), v.value) << v.text;
    }
    // Compared as text only, since a NaN is unequal even to itself.
    EXPECT_EQ(PrometheusText::Value(std::nan("")), "NaN");
    // A third has no exact binary or decimal form: cut to six digits, 0.333333 would read back as
    // a different double.
    const double third = 1.0 / 3;
    EXPECT_EQ(std::strtod(PrometheusText::Value(third).c_str(), nullptr), third);
}

// The reader itself refuses what a scraper would: it must be able to fail.
TEST(PrometheusText, TheReaderRefusesMalformedText) {
    // Every text after the first declares its TYPE, so a missing TYPE cannot be what gets it
    // refused.
    for (const char* bad : {
             "korventa_up 1\n",                                               // no TYPE
             "# TYPE korventa_up gauge\nkorventa_up{path=\"a\"b\"} 1\n",      // raw quote
             "# TYPE korventa_up gauge\nkorventa_up{path=\"a\\x\"} 1\n",      // unknown escape
             "# TYPE korventa_up gauge\nkorventa_up{path=\"a\n\"} 1\n",       // raw line feed
             "# TYPE korventa_up gauge\nkorventa_up{path=\"a\"} one\n",       // value
             "# TYPE korventa_up gauge\nkorventa_up 1",                       // last line feed
         })
        EXPECT_NE(ParseExposition(bad).error, "") << bad;
}

}  // namespace
