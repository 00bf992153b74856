/*
 * Checks a length limit on a line edit that binds what the user types or pastes but not what the
 * program sets. Each test gets a fresh edit with a limit of 16 characters, drives it with
 * simulated keys or the clipboard, and compares the text and at times the cursor.
 */
#include "widgets/TypedLengthLimit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

class TypedLengthLimitTest : public testing::Test {
protected:
    QLineEdit edit;
    TypedLengthLimit* limit = nullptr;
    void SetUp() override {
        limit = new TypedLengthLimit(edit, 16);
        edit.setFocus();
    }
};

TEST_F(TypedLengthLimitTest, TypingStopsAtTheLimit) {
    QTest::keyClicks(&edit, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(edit.text(), "abcdefghijklmnop");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Backspace leaves 15 characters, so X takes the last free place and Y is dropped.
    QTest::keyClicks(&edit, "XY");
    EXPECT_EQ(edit.text(), "abcdefghijklmnoX");
}

TEST_F(TypedLengthLimitTest, PasteKeepsWhatFits) {
    edit.setText("0123456789");
    edit.setCursorPosition(5);
    QApplication::clipboard()->setText("ABCDEFGHIJ");
    // Ten characters leave room for six: ABCDEF goes in at position 5, and the cursor ends at 5 +
    // 6 = 11.
    edit.paste();
    EXPECT_EQ(edit.text(), "01234ABCDEF56789");
    EXPECT_EQ(edit.cursorPosition(), 11);
}

TEST_F(TypedLengthLimitTest, LongerTextSetByTheProgramIsKeptButCannotGrow) {
    const QString name(40, 'n');
    limit->setText(name);
    EXPECT_EQ(edit.text(), name);
    QTest::keyClick(&edit, Qt::Key_X);
    EXPECT_EQ(edit.text(), name);
    // Shortened, it still cannot grow while it is above the limit.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_X);
    EXPECT_EQ(edit.text(), QString(39, 'n'));
}

// A name field refuses '#': it would end the name in the device's reply.
TEST_F(TypedLengthLimitTest, RefusedCharactersAreDroppedFromTypingAndPaste) {
    limit->setRefusedCharacters("#");
    QTest::keyClicks(&edit, "a#b");
    EXPECT_EQ(edit.text(), "ab");
    edit.setCursorPosition(1);
    QApplication::clipboard()->setText("#x#y");
    // Without both '#', x and y go in at position 1, which puts the cursor at 3.
    edit.paste();
    EXPECT_EQ(edit.text(), "axyb");
    EXPECT_EQ(edit.cursorPosition(), 3);
}

}  // namespace
