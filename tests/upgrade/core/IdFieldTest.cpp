/*
 * Tests ID texts first one at a time, then as a set of fields whose results land both in the
 * caller's struct and in the fake window.
 */
#include "tests/upgrade/core/FakeUpgradeUi.h"
#include "upgrade/core/IdField.h"

#include <gtest/gtest.h>

using namespace flashlane;

TEST(IdField, TextsAreCheckedAndNormalisedLikePercentX) {
    // Reading stops at the first character that is not a hex digit, so "12zz" gives 0012, but "zz"
    // has no digit to start from and is rejected.
    const struct {
        const char* text;
        const char* normalised;  // null: rejected
    } cases[] = {
        {"483", "0483"},  {"0483", "0483"}, {"5750", "5750"}, {"ffff", "FFFF"}, {"a", "000A"},
        {" 1a", "001A"},  {"0x1f", "001F"}, {"12zz", "0012"}, {"", nullptr},     {"12345", nullptr},
        {"zz", nullptr},  {"-1", nullptr},  {"   ", nullptr},
    };
    for (const auto& c : cases) {
        const auto result = NormaliseIdText(c.text);
        if (c.normalised)
            EXPECT_EQ(result, std::optional<std::string>(c.normalised)) << '"' << c.text << '"';
        else
            EXPECT_FALSE(result) << '"' << c.text << '"';
    }
}

TEST(IdField, RejectedFieldShowsItsMessageAndTakesFocusWhileTheOthersAreStillChecked) {
    FakeUpgradeUi ui;
    IdFieldTexts texts{"xyz", "5750", "2"};
    EXPECT_FALSE(CheckIdFields(texts, ui));
    // Ends the test if no message came, since the next check indexes the first one.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "厂商ID(VID)输入格式错误。请重新输入。");
    EXPECT_EQ(ui.focused, std::vector<IdField>{IdField::Vid});
    EXPECT_EQ(texts.vid, "xyz");
    EXPECT_EQ(texts.pvn, "0002");
    // The fake starts this field at 0200, so 0002 proves the write-back.
    EXPECT_EQ(ui.idFields[IdField::Pvn], "0002");
    EXPECT_EQ(ui.idFields[IdField::Vid], "0483");  // a rejected field's text is left alone
}
