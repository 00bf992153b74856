/*
 * Opens the status page on a simulated device and checks the texts it derives from the device's
 * state, the name frames it sends, and its look and key handling. Each test prepares the device
 * first, because the page reads it while opening; OpenStatus then builds and shows the page over
 * the device's state record. Many checks look at both ends, the fields on the page and the name
 * left in the device. Opening can itself send name frames, so tests of later traffic count from a
 * baseline taken once the page is up.
 */
#include "panels/kv6581/CKV6581_Status.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"
#include "widgets/CButtonST.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A status page opened on a simulated KV6581; message boxes are answered and recorded.
struct OpenStatus {
    // Only a reference: each test declares the device before the page, so the device outlives it.
    SimulatedKV6581& kv;
    // Must stay above page. Members are initialised in declaration order, so the recorder is
    // already in place when the page's constructor raises a warning, and it goes away only after
    // the page.
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<CKV6581_Status> page;

    explicit OpenStatus(SimulatedKV6581& device) : kv(device), page(std::make_unique<CKV6581_Status>(nullptr, kv.state)) {
        page->resize(750, 540);
        page->show();
    }
    // The name is the widget's object name and has to match a line edit on the page, since shown()
    // uses the result directly.
    QLineEdit* edit(const char* name) const { return page->findChild<QLineEdit*>(name); }
    QString shown(const char* name) const { return edit(name)->text(); }
    CButtonST* save() const { return page->findChild<CButtonST*>("saveButton"); }
};

// One row: what the device holds, then the five texts expected from it. The settings start with
// output code, SDI output and SDI audio, so {5, 0, 1} reads "1080p24 ", "HDMI" and "AES/EBU Audio
// Input".
struct ReadOutCase {
    const char* what;
    uint8_t firmwareHi, firmwareLo;
    sim::KV6581Settings settings;
    uint8_t hdmiInput, avInput;
    const char* firmware;
    const char* input;
    const char* output;
    const char* sdiOutput;
    const char* sdiAudio;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure instead
// of a dump of its bytes.
void PrintTo(const ReadOutCase& c, std::ostream* os) { *os << c.what; }

class CKV6581StatusReadOuts : public testing::TestWithParam<ReadOutCase> {};

// What the device holds, through its reply and the record, into the five read-outs.
TEST_P(CKV6581StatusReadOuts, ShowTheDevicesState) {
    const ReadOutCase& c = GetParam();
    sim::DeviceSetup setup;
    setup.firmware = std::make_pair(c.firmwareHi, c.firmwareLo);
    SimulatedKV6581 kv(setup);
    kv.device->setSettings(c.settings);
    // Both inputs are set in every row, but the SDI output setting decides which one is shown. In
    // the AvInput row it is 1, so the HDMI code 64 is passed over and the AV code 2 gives "SECAM".
    kv.device->setHdmiInputFormat(c.hdmiInput);
    kv.device->setAvInputFormat(c.avInput);

    OpenStatus p(kv);
    EXPECT_EQ(p.shown("firmwareEdit"), c.firmware);
    EXPECT_EQ(p.shown("inputEdit"), c.input);
    // Compared to the last character: output code 0 gives "Follow Input " with a trailing space,
    // while 0x10 in the last row gives it without one.
    EXPECT_EQ(p.shown("outputEdit"), c.output);
    EXPECT_EQ(p.shown("sdiOutputEdit"), c.sdiOutput);
    EXPECT_EQ(p.shown("sdiAudioEdit"), c.sdiAudio);
    EXPECT_TRUE(p.messages.shown().empty());
}

// The rows also cover the edges. Input 255 and the unlisted HDMI code 10 lead to different texts.
// Output code 16 reads "No Signal" beside input 255 but "Follow Input" beside input 6. SDI values
// 2 and 3 leave their fields empty, and with SDI output 2 the input still comes from the AV side.
INSTANTIATE_TEST_SUITE_P(
    Records, CKV6581StatusReadOuts,
    testing::Values(
        ReadOutCase{"HdmiNewFirmware", 11, 17, {0x8C, 0, 0}, 64, 0, "Ver 1.1.1.7", "1080p60", "720p23.98", "HDMI", "Follow HDMI"},
        ReadOutCase{"HdmiOldFirmware", 1, 16, {5, 0, 1}, 58, 0, "Ver 0.1.1.6", "1080i50", "1080p24 ", "HDMI", "AES/EBU Audio Input"},
        ReadOutCase{"HdmiNoSignal", 2, 17, {0x81, 0, 2}, 255, 1, "Ver 0.2.1.7", "No Signal", "1080p59.94", "HDMI", "Analog Audio Input"},
        ReadOutCase{"HdmiUnknownCode", 2, 17, {0x0F, 0, 0}, 10, 1, "Ver 0.2.1.7", "No Singal", "625i50_Cut", "HDMI", "Follow HDMI"},
        ReadOutCase{"AvInput", 10, 0, {0, 1, 0}, 64, 2, "Ver 1.0.0.0", "SECAM", "Follow Input ", "AV", "Follow AV"},
        ReadOutCase{"AvNoSignal", 99, 16, {16, 1, 1}, 64, 255, "Ver 9.9.1.6", "No Signal", "No Signal", "AV", "AES/EBU Audio Input"},
        ReadOutCase{"ValuesWithoutText", 11, 17, {0x10, 2, 3}, 64, 6, "Ver 1.1.1.7", "PAL-60", "Follow Input", "", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CKV6581Status, OpeningChecksPcControlAndLeavesTheDevicesName) {
    SimulatedKV6581 kv(SimulatedKV6581::Named("Studio 3"));
    // Starts from Manual Apply, so that the zero checked below proves that opening the page resets
    // the mode.
    kv.state.kv6581Status.applyMode = 1;
    OpenStatus p(kv);
    EXPECT_EQ(p.shown("nameEdit"), "Studio 3");
    // The check overwrites the first character of the stored name, then sends the true name. Both
    // frames are needed: without the second, the device would be left as "!tudio 3".
    EXPECT_EQ(kv.namesSent(), (std::vector<std::string>{"!tudio 3", "Studio 3"}));
    EXPECT_EQ(kv.device->name(), "Studio 3");
    EXPECT_EQ(kv.state.kv6581Status.applyMode, 0);
    EXPECT_TRUE(p.messages.shown().empty());
}

// Names of zero or one character are replaced on the page only; the device keeps what it had.
TEST(CKV6581Status, ShortNamesShowTheModel) {
    for (const char* name : {"", "A"}) {
        SimulatedKV6581 kv(SimulatedKV6581::Named(name));
        OpenStatus p(kv);
        EXPECT_EQ(p.shown("nameEdit"), "KV6581") << name;
        EXPECT_EQ(kv.device->name(), name);
    }
}

TEST(CKV6581Status, DipSwitchesOffPcControlWarnOncePerOpening) {
    sim::DeviceSetup setup = SimulatedKV6581::Named("Booth");
    // With PC control off the device keeps its name whatever is sent, which is how the page can
    // tell that the switches are wrong.
    setup.pcControl = false;
    SimulatedKV6581 kv(setup);
    kv.device->setSettings({0x81, 1, 1});
    kv.device->setAvInputFormat(1);
    // Each pass builds a new page and a new recorder, so the count of one below belongs to that
    // opening alone.
    for (int opening = 0; opening < 2; ++opening) {
        OpenStatus p(kv);
        ASSERT_EQ(p.messages.shown().size(), 1u);
        EXPECT_EQ(p.messages.shown()[0].text, "Please set DIP switches to \"Controls-PC\".");
        EXPECT_EQ(p.messages.shown()[0].caption, "Err");
        // The page goes on with what it read.
        EXPECT_EQ(p.shown("nameEdit"), "Booth");
        EXPECT_EQ(p.shown("inputEdit"), "NTSC");
        EXPECT_EQ(p.shown("outputEdit"), "1080p59.94");
    }
    EXPECT_EQ(kv.device->name(), "Booth");
}

// A name too long to be sent back whole is not put at risk: no name frame, no message, and the
// name is shown in full.
TEST(CKV6581Status, NameTooLongToSendBackIsNotCheckedAndShownWhole) {
    const std::string longName(200, 'L');
    SimulatedKV6581 kv(SimulatedKV6581::Named(longName));
    // Capturing starts before the page is built, because the line looked for is printed during
    // opening.
    testing::internal::CaptureStdout();
    OpenStatus p(kv);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(p.messages.shown().empty());
    EXPECT_NE(trace.find("not checked"), std::string::npos);
    EXPECT_TRUE(kv.namesSent().empty());
    EXPECT_EQ(kv.device->name(), longName);
    EXPECT_EQ(p.shown("nameEdit"), QString::fromStdString(longName));
}

// No answer at all: the warning, and the zero state.
TEST(CKV6581Status, SilentDeviceWarnsAndShowsTheZeroState) {
    sim::DeviceSetup setup = SimulatedKV6581::Named("Hidden");
    setup.faults.silent = true;
    SimulatedKV6581 kv(setup);
    OpenStatus p(kv);
    ASSERT_EQ(p.messages.shown().size(), 1u);
    EXPECT_EQ(p.shown("nameEdit"), "KV6581");
    EXPECT_EQ(p.shown("firmwareEdit"), "Ver 0.0.0.0");
    // Input code 0 has no format of its own and gives the same text as the unknown code 10 in the
    // table above.
    EXPECT_EQ(p.shown("inputEdit"), "No Singal");
    EXPECT_EQ(p.shown("outputEdit"), "Follow Input ");
    EXPECT_EQ(p.shown("sdiOutputEdit"), "HDMI");
    EXPECT_EQ(p.shown("sdiAudioEdit"), "Follow HDMI");
    EXPECT_TRUE(kv.namesSent().empty());
    EXPECT_EQ(kv.device->name(), "Hidden");
}

TEST(CKV6581Status, SaveSendsTheFieldAndEnterDoesNot) {
    SimulatedKV6581 kv(SimulatedKV6581::Named("Old"));
    OpenStatus p(kv);
    // Opening has already sent the probe and the restored name, so only frames beyond this count
    // come from the keys or the button.
    const size_t namesAtOpening = kv.namesSent().size();
    QLineEdit* name = p.edit("nameEdit");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Rack B");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    // Return is tried on the button as well: having the focus there must not turn the key into a
    // save.
    QTest::keyClick(p.save(), Qt::Key_Return);
    EXPECT_EQ(kv.namesSent().size(), namesAtOpening);

    QTest::mouseClick(p.save(), Qt::LeftButton);
    ASSERT_EQ(kv.namesSent().size(), namesAtOpening + 1);
    EXPECT_EQ(kv.namesSent().back(), "Rack B");
    EXPECT_EQ(kv.device->name(), "Rack B");
    // Saving updates the shared record too, not just the device.
    EXPECT_EQ(kv.state.kv6581Name, u"Rack B");
    EXPECT_EQ(name->text(), "Rack B");
}

// A one-letter name is shown as the model name, and saving sends the field's text, so the stored
// "A" is replaced.
TEST(CKV6581Status, SavingTheShownModelNameStoresIt) {
    SimulatedKV6581 kv(SimulatedKV6581::Named("A"));
    OpenStatus p(kv);
    QTest::mouseClick(p.save(), Qt::LeftButton);
    EXPECT_EQ(kv.device->name(), "KV6581");
}

TEST(CKV6581Status, NameFieldTakesSixteenTypedCharactersWithoutHash) {
    const std::string longName(40, 'N');
    SimulatedKV6581 kv(SimulatedKV6581::Named(longName));
    OpenStatus p(kv);
    QLineEdit* name = p.edit("nameEdit");
    EXPECT_EQ(name->text(), QString::fromStdString(longName));
    name->setFocus();
    name->end(false);
    // The length limit applies to typing, not to text set by the program: 40 characters stay
    // whole, but one more key at the end is refused.
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(name->text(), QString::fromStdString(longName));

    name->selectAll();
    QTest::keyClicks(name, "ab#cdefghijklmnopqrst");
    // The hash is dropped without using up a place, so a to p fill the sixteen places and q to t
    // are refused.
    EXPECT_EQ(name->text(), "abcdefghijklmnop");
    QTest::mouseClick(p.save(), Qt::LeftButton);
    EXPECT_EQ(kv.device->name(), "abcdefghijklmnop");
}

// Inside a dialog, Enter and Esc neither press its default button nor close it.
TEST(CKV6581Status, EnterAndEscStayOnThePage) {
    SimulatedKV6581 kv;
    platform::ScopedMessageRecorder messages;
    QDialog dialog;
    auto* defaultButton = new QPushButton("OK", &dialog);
    // QDialog clicks its default button on Enter and rejects itself on Esc when a child lets the
    // key through, so the page has to consume both.
    defaultButton->setDefault(true);
    int pressed = 0;
    QObject::connect(defaultButton, &QPushButton::clicked, [&] { ++pressed; });
    auto* page = new CKV6581_Status(&dialog, kv.state);
    dialog.show();
    // Taken after opening, whose own frames must not count against the keys.
    const size_t frames = kv.device->acceptedFrames().size();

    QLineEdit* name = page->findChild<QLineEdit*>("nameEdit");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(page->findChild<QLineEdit*>("outputEdit"), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(kv.device->acceptedFrames().size(), frames);
}

TEST(CKV6581Status, LayoutAndColours) {
    SimulatedKV6581 kv;
    OpenStatus p(kv);
    // Dialog units of 8-point "MS Shell Dlg": 1.5 px across, 1.625 px down.
    EXPECT_EQ(p.edit("nameEdit")->geometry(), QRect(224, 23, 129, 20));
    // In those units the width of 129 pixels is 86 across, and the button's 45 pixels are 30.
    EXPECT_EQ(p.edit("sdiAudioEdit")->geometry(), QRect(224, 193, 129, 20));
    EXPECT_EQ(p.save()->geometry(), QRect(369, 23, 45, 21));
    for (QLabel* label : p.page->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        EXPECT_GE(label->width(), label->sizeHint().width());
        // QRect::right() is the last column inside the label, so a label may touch the fields'
        // left edge but not overlap it.
        EXPECT_LT(label->geometry().right(), p.edit("nameEdit")->x());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(46, 49, 54));
    }
    for (QLineEdit* edit : p.page->findChildren<QLineEdit*>()) {
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(192, 192, 192));
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(64, 64, 64));
        EXPECT_EQ(edit->isReadOnly(), edit->objectName() != "nameEdit");
    }
    // These are the greys of the page: 0x404040 is the fields' background (64, 64, 64) and
    // 0x808080 the labels' text (128, 128, 128). With equal channels, the order of red and blue
    // does not matter.
    EXPECT_EQ(p.save()->color(CButtonST::BkOut), 0x404040u);
    EXPECT_EQ(p.save()->color(CButtonST::FgOut), 0x808080u);
    EXPECT_EQ(p.save()->color(CButtonST::BkFocus), 0x404040u);
}

}  // namespace
