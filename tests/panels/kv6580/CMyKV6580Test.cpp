/*
 * Opens the KV6580 panel on a simulated device and checks both directions: what the read at
 * opening puts in the fields, and which frame a user action sends. The panel works on the state
 * inside the simulated device, so the device is created and prepared first and has to outlive the
 * panel. In a frame, byte 17 is the command and byte 18 the first value after it. Further tests
 * cover keys inside a dialog, a device that stays silent, positions at several resolutions, and
 * colours.
 */
#include "panels/kv6580/CMyKV6580.h"
#include "converters/kv6580/KV6580Commands.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv6580/SimulatedKV6580.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// A panel opened on a simulated KV6580; message boxes are answered and recorded.
struct OpenPanel {
    SimulatedKV6580& kv;
    // Declared before panel, so it is already recording when the panel is built and may warn.
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<CMyKV6580> panel;

    explicit OpenPanel(SimulatedKV6580& device) : kv(device), panel(std::make_unique<CMyKV6580>(nullptr, kv.state)) {
        panel->show();
    }
    QLineEdit* edit(const char* name) const { return panel->findChild<QLineEdit*>(name); }
    QComboBox* list(const char* name) const { return panel->findChild<QComboBox*>(name); }
    // Reads either kind of control by name: a line edit if one matches, otherwise the current row
    // of a list. The name has to belong to one of the two.
    QString shown(const char* name) const {
        if (auto* e = edit(name)) return e->text();
        return list(name)->currentText();
    }
    QWidget* save() const { return panel->findChild<QWidget*>("saveButton"); }
};

TEST(CMyKV6580, OpeningShowsWhatTheDeviceHolds) {
    sim::DeviceSetup setup;
    // Each firmware byte gives two decimal digits: 12 and 34 show as 1.2.3.4.
    setup.firmware = std::make_pair(uint8_t{12}, uint8_t{34});
    setup.name = "Studio 3";
    SimulatedKV6580 kv(setup);
    kv.device->setSettings({0x0D, 1, 1, 1});
    kv.device->setInputFormat(13);

    OpenPanel p(kv);
    EXPECT_EQ(p.shown("nameEdit"), "Studio 3");
    EXPECT_EQ(p.shown("firmwareEdit"), "Ver 1.2.3.4");
    EXPECT_EQ(p.shown("inputStatusEdit"), "1080i60");
    EXPECT_EQ(p.list("scalingList")->currentIndex(), 4);
    EXPECT_EQ(p.shown("scalingList"), "1080p29.97");
    EXPECT_EQ(p.shown("sourceList"), "Auto");
    EXPECT_EQ(p.shown("audioList"), "Follow Input");
    EXPECT_EQ(p.shown("aspectList"), "16:9");
    EXPECT_TRUE(p.messages.shown().empty());
    // Opening reads once and changes nothing.
    ASSERT_EQ(kv.device->acceptedFrames().size(), 1u);
    EXPECT_EQ(kv.device->acceptedFrames()[0][17], kKV6580ReadAll);
}

TEST(CMyKV6580, ListsHoldTheirEntriesInOrder) {
    SimulatedKV6580 kv;
    OpenPanel p(kv);
    const struct {
        const char* list;
        QStringList entries;
    } cases[] = {
        {"scalingList", {"1080p60", "1080p59.94", "1080p50", "1080p30", "1080p29.97", "1080p25", "1080p24",
                         "1080p23.98", "1080i60", "1080i59.94", "1080i50", "720p60", "720p59.94", "720p50"}},
        {"sourceList", {"HDMI", "Auto"}},
        {"audioList", {"Analog Audio", "Follow Input"}},
        {"aspectList", {"4:3", "16:9"}},
    };
    for (const auto& c : cases) {
        QStringList entries;
        for (int i = 0; i < p.list(c.list)->count(); ++i) entries << p.list(c.list)->itemText(i);
        EXPECT_EQ(entries, c.entries) << c.list;
    }
}

// Values the lists have no row for fall back to the first row.
TEST(CMyKV6580, UnknownValuesSelectTheFirstRow) {
    SimulatedKV6580 kv;
    // Scaling code 0x08 has no row, and 5, 2 and 255 lie beyond lists with two rows.
    kv.device->setSettings({0x08, 5, 2, 255});
    kv.device->setName("A");
    OpenPanel p(kv);
    EXPECT_EQ(p.shown("nameEdit"), "KV6580");
    EXPECT_EQ(p.shown("scalingList"), "1080p60");
    EXPECT_EQ(p.shown("sourceList"), "HDMI");
    EXPECT_EQ(p.shown("audioList"), "Analog Audio");
    EXPECT_EQ(p.shown("aspectList"), "4:3");
}

TEST(CMyKV6580, DipSwitchesOffPcControlWarnOncePerOpening) {
    sim::DeviceSetup setup;
    setup.pcControl = false;
    setup.name = "Booth";
    SimulatedKV6580 kv(setup);
    // Each round has a new panel and a new recorder on the same device, so the count of one is per
    // opening; the choice made later in the round adds no second warning.
    for (int opening = 0; opening < 2; ++opening) {
        OpenPanel p(kv);
        ASSERT_EQ(p.messages.shown().size(), 1u);
        EXPECT_EQ(p.messages.shown()[0].text, "Please set DIP switches to \"Controls-PC\".");
        EXPECT_EQ(p.messages.shown()[0].caption, "Err");
        // The panel goes on with what it read.
        EXPECT_EQ(p.shown("nameEdit"), "Booth");
        QTest::keyClick(p.list("sourceList"), Qt::Key_Down);
        EXPECT_EQ(p.messages.shown().size(), 1u);
    }
}

// One choice in one list, reached by pressing Down. A fresh simulated device starts these lists on
// row 0, so downPresses is also the number of the chosen row.
struct ListCase {
    const char* list;
    int downPresses;
    const char* chosen;
    uint8_t command;
    uint8_t value;
    const char* trace;  // the trace line of the last choice
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.list; }

class CMyKV6580List : public testing::TestWithParam<ListCase> {};

// A choice goes to the device at once, and a panel opened afterwards shows it.
TEST_P(CMyKV6580List, ChoiceSendsItsCodeAndTheDeviceKeepsIt) {
    const ListCase& c = GetParam();
    SimulatedKV6580 kv;
    {
        OpenPanel p(kv);
        for (int i = 0; i < c.downPresses; ++i) QTest::keyClick(p.list(c.list), Qt::Key_Down);
        ASSERT_EQ(p.shown(c.list), c.chosen);
        const auto frames = kv.framesWith(c.command);
        // Each row passed on the way is sent too: 12 presses make 12 frames, and the last one
        // carries the value of the chosen row.
        ASSERT_EQ(frames.size(), static_cast<size_t>(c.downPresses));
        EXPECT_EQ(frames.back()[18], c.value);
    }
    OpenPanel again(kv);
    EXPECT_EQ(again.shown(c.list), c.chosen);
}

// Each choice says in a trace line which command and which byte it sends.
TEST_P(CMyKV6580List, ChoiceTracesItsCommandAndByte) {
    const ListCase& c = GetParam();
    SimulatedKV6580 kv;
    OpenPanel p(kv);
    // Stops one press short, so that the captured output starts with the trace of the last choice.
    for (int i = 1; i < c.downPresses; ++i) QTest::keyClick(p.list(c.list), Qt::Key_Down);
    testing::internal::CaptureStdout();
    QTest::keyClick(p.list(c.list), Qt::Key_Down);
    const std::string trace = testing::internal::GetCapturedStdout();
    // Compares the first line with its newline. With no newline, find gives npos, npos + 1 wraps
    // to 0, and the empty string fails the comparison.
    EXPECT_EQ(trace.substr(0, trace.find('\n') + 1), c.trace);
}

// The two scaling cases show that codes do not follow the rows: row 12 sends 0x0C and row 4 sends
// 0x0D. The press count in the test name keeps them apart as scalingList12 and scalingList4.
INSTANTIATE_TEST_SUITE_P(
    Lists, CMyKV6580List,
    testing::Values(ListCase{"scalingList", 12, "720p59.94", kKV6580SetScaling, 0x0C, "kv6580 scaling: command a2 value 0c\n"},
                    ListCase{"scalingList", 4, "1080p29.97", kKV6580SetScaling, 0x0D, "kv6580 scaling: command a2 value 0d\n"},
                    ListCase{"sourceList", 1, "Auto", kKV6580SetSource, 1, "kv6580 source: command a3 value 01\n"},
                    ListCase{"audioList", 1, "Follow Input", kKV6580SetAudio, 1, "kv6580 audio: command a4 value 01\n"},
                    ListCase{"aspectList", 1, "16:9", kKV6580SetAspect, 1, "kv6580 aspect ratio: command a5 value 01\n"}),
                         [](const auto& info) { return std::string(info.param.list) + std::to_string(info.param.downPresses); });

TEST(CMyKV6580, SaveSendsTheFieldAndEnterDoesNot) {
    SimulatedKV6580 kv;
    OpenPanel p(kv);
    QLineEdit* name = p.edit("nameEdit");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Rack B");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter);
    QTest::keyClick(p.save(), Qt::Key_Return);
    EXPECT_TRUE(kv.framesWith(kKV6580SetName).empty());

    QTest::mouseClick(p.save(), Qt::LeftButton);
    const auto frames = kv.framesWith(kKV6580SetName);
    ASSERT_EQ(frames.size(), 1u);
    // For "Rack B" byte 18 is 7, the six characters and one more.
    EXPECT_EQ(frames[0][18], 7);
    EXPECT_EQ(kv.device->name(), "Rack B");
    EXPECT_EQ(kv.state.kv6580Name, u"Rack B");
    EXPECT_EQ(name->text(), "Rack B");
}

// The model name shown in place of a missing name is sent as it stands.
TEST(CMyKV6580, SaveOfTheShownModelNameSendsIt) {
    SimulatedKV6580 kv;
    OpenPanel p(kv);
    QTest::mouseClick(p.save(), Qt::LeftButton);
    EXPECT_EQ(kv.device->name(), "KV6580");
}

// Enter and Esc go no further than the page: inside a dialog they neither press its default
// button nor close it.
TEST(CMyKV6580, EnterAndEscStayOnThePage) {
    SimulatedKV6580 kv;
    platform::ScopedMessageRecorder messages;
    QDialog dialog;
    auto* defaultButton = new QPushButton("OK", &dialog);
    // A QDialog presses its default button on Enter and closes on Esc when these keys reach it, so
    // the counter and the visible dialog show whether the panel let a key through.
    defaultButton->setDefault(true);
    int pressed = 0;
    QObject::connect(defaultButton, &QPushButton::clicked, [&] { ++pressed; });
    // The dialog is the parent and deletes the panel; being declared after kv, it goes before the
    // state that the panel uses.
    auto* panel = new CMyKV6580(&dialog, kv.state);
    dialog.show();

    QLineEdit* name = panel->findChild<QLineEdit*>("nameEdit");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(panel->findChild<QComboBox*>("audioList"), Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(kv.framesWith(kKV6580SetName).empty());
}

TEST(CMyKV6580, NameFieldTakesSixteenTypedCharactersButShowsALongerDeviceName) {
    const std::string longest(65, 'N');
    sim::DeviceSetup setup;
    setup.name = longest;
    SimulatedKV6580 kv(setup);
    OpenPanel p(kv);
    QLineEdit* name = p.edit("nameEdit");
    EXPECT_EQ(name->text(), QString::fromStdString(longest));
    name->setFocus();
    // Puts the cursor at the end without a selection; otherwise X could replace text rather than
    // lengthen it.
    name->end(false);
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(name->text(), QString::fromStdString(longest));
    QTest::mouseClick(p.save(), Qt::LeftButton);
    EXPECT_EQ(kv.device->name(), longest);

    name->selectAll();
    // Twenty letters are typed over the selection; the sixteenth is p, and the rest are refused.
    QTest::keyClicks(name, "abcdefghijklmnopqrst");
    EXPECT_EQ(name->text(), "abcdefghijklmnop");
}

// A device that does not answer: the zero state, no warning, and the page stays usable.
TEST(CMyKV6580, SilentDeviceShowsTheZeroState) {
    sim::DeviceSetup setup;
    setup.name = "Hidden";
    setup.faults.silent = true;
    SimulatedKV6580 kv(setup);
    // These values differ from the zero state, so one of them on the page would show that an
    // answer got through.
    kv.device->setSettings({0x0D, 1, 1, 1});
    OpenPanel p(kv);
    EXPECT_TRUE(p.messages.shown().empty());
    EXPECT_EQ(p.shown("nameEdit"), "KV6580");
    EXPECT_EQ(p.shown("firmwareEdit"), "Ver 0.0.0.0");
    EXPECT_EQ(p.shown("inputStatusEdit"), "No Signal");
    EXPECT_EQ(p.shown("scalingList"), "1080p60");
    EXPECT_EQ(p.shown("sourceList"), "HDMI");
    EXPECT_EQ(p.shown("audioList"), "Analog Audio");
    EXPECT_EQ(p.shown("aspectList"), "4:3");

    QTest::keyClick(p.list("aspectList"), Qt::Key_Down);
    QTest::mouseClick(p.save(), Qt::LeftButton);
    EXPECT_EQ(kv.framesWith(kKV6580SetAspect).size(), 1u);
    EXPECT_EQ(kv.framesWith(kKV6580SetName).size(), 1u);
    // The frame went out, yet the state still holds 0: the choice alone does not write it.
    EXPECT_EQ(kv.state.kv6580Status.aspectRatio, 0);
    EXPECT_TRUE(p.messages.shown().empty());
}

TEST(CMyKV6580, ControlsSitAtTheirScaledDesignPositions) {
    // The 96 dpi row is the design itself; the others are scaled by dpi / 96 and cut to whole
    // pixels. At 120 dpi, 190 * 1.25 = 237.5 becomes 237 and 322 * 1.25 = 402.5 becomes 402.
    const struct {
        int dpi;
        QSize panel;
        QRect name, save, aspectLabel, aspectList;
    } cases[] = {
        {96, {500, 360}, {190, 80, 120, 20}, {320, 80, 40, 20}, {80, 322, 100, 20}, {190, 320, 120, 20}},
        {144, {750, 540}, {285, 120, 180, 30}, {480, 120, 60, 30}, {120, 483, 150, 30}, {285, 480, 180, 30}},
        {120, {625, 450}, {237, 100, 150, 25}, {400, 100, 50, 25}, {100, 402, 125, 25}, {237, 400, 150, 25}},
    };
    for (const auto& c : cases) {
        SimulatedKV6580 kv;
        // Set before the panel is built, as its controls are laid out from this state.
        kv.state.dpiX = kv.state.dpiY = c.dpi;
        OpenPanel p(kv);
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(p.panel->size(), c.panel);
        EXPECT_EQ(p.edit("nameEdit")->geometry(), c.name);
        EXPECT_EQ(p.save()->geometry(), c.save);
        EXPECT_EQ(p.list("aspectList")->geometry(), c.aspectList);
        QLabel* aspectLabel = nullptr;
        for (QLabel* label : p.panel->findChildren<QLabel*>())
            if (label->text() == "Aspect Ratio") aspectLabel = label;
        ASSERT_TRUE(aspectLabel);
        EXPECT_EQ(aspectLabel->geometry(), c.aspectLabel);
        EXPECT_TRUE(aspectLabel->alignment() & Qt::AlignRight);
        // Every label ends where its design place ends and shows its whole text.
        for (QLabel* label : p.panel->findChildren<QLabel*>()) {
            // QRect::right() is x + width - 1, so at 96 dpi each label must end at 80 + 100 - 1 =
            // 179. A label with a longer text can only grow to the left.
            EXPECT_EQ(label->geometry().right(), c.aspectLabel.right()) << label->text().toStdString();
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
}

TEST(CMyKV6580, ReadOutColours) {
    SimulatedKV6580 kv;
    OpenPanel p(kv);
    for (const char* edit : {"nameEdit", "firmwareEdit", "inputStatusEdit"}) {
        EXPECT_EQ(p.edit(edit)->palette().color(QPalette::Base), QColor(64, 64, 64)) << edit;
        EXPECT_EQ(p.edit(edit)->palette().color(QPalette::Text), QColor(192, 192, 192)) << edit;
    }
    QLabel* label = p.panel->findChild<QLabel*>();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(46, 49, 54));
}

}  // namespace
