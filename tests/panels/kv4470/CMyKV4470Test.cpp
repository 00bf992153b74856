// The KV4470 panel and its status page on a simulated KV4470.

#include "panels/common/TabArtwork.h"
#include "panels/kv4470/CKV4470_Audio.h"
#include "panels/kv4470/CKV4470_Output.h"
#include "panels/kv4470/CKV4470_Overlay.h"
#include "panels/kv4470/CKV4470_Func.h"
#include "panels/kv4470/CKV4470_Ststus.h"
#include "panels/kv4470/CMyKV4470.h"
#include "converters/kv4470/KV4470Commands.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv4470/SimulatedKV4470.h"
#include "widgets/CButtonST.h"
#include "widgets/ColorRef.h"
#include "widgets/SkinButtonSetups.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Commands = std::vector<uint8_t>;
// What one opening of the status page sends to a device that answers: a read, a name, a second
// read and a name again. Tests that count name frames must allow for the two sent here.
const Commands kCheck{kKV4470ReadAll, kKV4470SetName, kKV4470ReadAll, kKV4470SetName};

// Opens the panel on a device the test has already set up. Firmware, name, faults and dpi have to
// be in place before this is constructed, because opening the status page talks to the device
// straight away.
struct OpenPanel {
    SimulatedKV4470& kv;
    // Declared before panel, so it is already recording when the panel is built and shown, and
    // still is while the panel is destroyed.
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<CMyKV4470> panel;

    explicit OpenPanel(SimulatedKV4470& device) : kv(device), panel(std::make_unique<CMyKV4470>(nullptr, kv.state)) {
        panel->show();
    }
    // Null when another page is shown, which lets a test use it to check the kind of page.
    CKV4470_Ststus* status() const { return qobject_cast<CKV4470_Ststus*>(panel->currentPage()); }
    // Searches the current page only. The name must belong to one of its line edits, as the result
    // is used without a null check.
    QString shown(const char* name) const { return panel->currentPage()->findChild<QLineEdit*>(name)->text(); }
};

// What the tab button shows when it was set up with the tab's image.
QImage Expected(TabGlyph glyph, const char* caption, QSize size, bool chosen) {
    // A button prepared in the same way as the panel's own gives the reference picture, so the
    // comparison covers the set-up as well as the artwork.
    CButtonST reference;
    SetUpBitmapTabButton(reference, TabImage(glyph, caption, size, chosen));
    return reference.picture().toImage();
}

TEST(CMyKV4470, LayoutFollowsTheDpiAndTabImagesKeepTheirPixels) {
    // Positions grow with the dpi: 590 x 500 at 96 dpi becomes 885 x 750 at 144. The name field is
    // computed from dialog units and then rounded: 149 units are 223.5, so 224 pixels, at 96 dpi,
    // and 335.25, so 335, at 144.
    const struct {
        int dpi;
        QSize panel;
        QRect pageArea;
        QPoint tab2;
        QRect nameEdit;  // 149,12 86 x 12 dialog units
    } cases[] = {
        {96, {590, 500}, {60, 140, 500, 360}, {152, 32}, {224, 20, 129, 20}},
        {144, {885, 750}, {90, 210, 750, 540}, {228, 48}, {335, 29, 194, 29}},
    };
    for (const auto& c : cases) {
        SimulatedKV4470 kv;
        // Has to come before the panel is built, since the layout is checked as it stands after
        // opening.
        kv.state.dpiX = kv.state.dpiY = c.dpi;
        OpenPanel p(kv);
        EXPECT_EQ(p.panel->size(), c.panel) << c.dpi;
        EXPECT_EQ(p.panel->pageRect(), c.pageArea) << c.dpi;
        EXPECT_EQ(p.panel->currentPage()->geometry(), c.pageArea) << c.dpi;
        // Only the corner moves with the dpi, from 152,32 to 228,48; the button stays 100 x 75.
        EXPECT_EQ(p.panel->tabButton(2)->geometry(), QRect(c.tab2, QSize(100, 75))) << c.dpi;
        // One list serves both resolutions, because tab images are not scaled.
        const QSize sizes[] = {{50, 75}, {100, 75}, {55, 75}, {85, 75}, {55, 75}};
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(p.panel->tabButton(n)->size(), sizes[n - 1]) << c.dpi << " tab " << n;
        EXPECT_EQ(p.panel->currentPage()->findChild<QLineEdit*>("nameEdit")->geometry(), c.nameEdit) << c.dpi;
        // The divider is kept but never shown.
        ASSERT_TRUE(p.panel->divider());
        EXPECT_TRUE(p.panel->divider()->isHidden());
        // The same size is expected at 96 and at 144 dpi.
        EXPECT_EQ(p.panel->divider()->size(), QSize(513, 15));
    }
}

TEST(CMyKV4470, OpensOnTheStatusPageWithTabOneChosen) {
    SimulatedKV4470 kv;
    OpenPanel p(kv);
    EXPECT_EQ(p.panel->chosenTab(), 1);
    ASSERT_TRUE(p.status());
    EXPECT_TRUE(p.status()->isVisible());
    const struct {
        TabGlyph glyph;
        const char* caption;
        QSize size;
    } tabs[] = {{TabGlyph::Status, "STATUS", {50, 75}},
                {TabGlyph::Plug, "SCALING / OUTPUT", {100, 75}},
                {TabGlyph::Speaker, "AUDIO", {55, 75}},
                {TabGlyph::LetterT, "TEXT OVERLAYS", {85, 75}},
                {TabGlyph::Sliders, "FUNC", {55, 75}}};
    for (int n = 1; n <= 5; ++n) {
        const auto& t = tabs[n - 1];
        // Only tab 1 is compared with the chosen version of its picture; the other four must show
        // the unchosen one.
        EXPECT_EQ(p.panel->tabButton(n)->picture().toImage(), Expected(t.glyph, t.caption, t.size, n == 1)) << n;
        EXPECT_TRUE(p.panel->tabButton(n)->text().isEmpty()) << "the template's text is never drawn";
    }
    // A change of tab has to redraw two buttons, the one left and the one entered, so both are
    // compared.
    p.panel->SelectKV4470Page(4);
    EXPECT_EQ(p.panel->tabButton(1)->picture().toImage(), Expected(TabGlyph::Status, "STATUS", {50, 75}, false));
    EXPECT_EQ(p.panel->tabButton(4)->picture().toImage(), Expected(TabGlyph::LetterT, "TEXT OVERLAYS", {85, 75}, true));
}

// The shown tab again does nothing; another tab builds its page afresh, and coming back to
// the status tab reads and checks the device again.
TEST(CMyKV4470, TabLifeCycle) {
    SimulatedKV4470 kv;
    OpenPanel p(kv);
    // A QPointer turns null when its widget is destroyed. This tells a deleted page from one that
    // is merely hidden.
    QPointer<QWidget> first = p.panel->currentPage();
    EXPECT_EQ(kv.commands(), kCheck);

    p.panel->tabButton(1)->click();
    // The same widget and an unchanged command log together show that the page was neither rebuilt
    // nor asked to check again.
    EXPECT_EQ(p.panel->currentPage(), first);
    EXPECT_EQ(kv.commands(), kCheck);

    // Tab 2 is the first entry, hence the index n - 2 in the loop.
    const std::function<bool(QWidget*)> isPage[] = {
        [](QWidget* w) { return qobject_cast<CKV4470_Output*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<CKV4470_Audio*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<CKV4470_Overlay*>(w) != nullptr; },
        [](QWidget* w) { return qobject_cast<CKV4470_Func*>(w) != nullptr; },
    };
    for (int n : {2, 3, 4, 5}) {
        p.panel->tabButton(n)->click();
        EXPECT_EQ(p.panel->chosenTab(), n);
        EXPECT_TRUE(isPage[n - 2](p.panel->currentPage())) << n;
        EXPECT_TRUE(p.panel->currentPage()->isVisible()) << n;
        EXPECT_EQ(p.panel->currentPage()->geometry(), p.panel->pageRect());
    }
    EXPECT_FALSE(first) << "the status page is gone once another page is shown";
    // Pages left behind by earlier tabs would be counted here, as findChildren looks through the
    // whole panel.
    EXPECT_EQ(p.panel->findChildren<CPanelPage*>().size(), 1u);

    // Goes by way of tab 3, so that the return to tab 1 starts from a setting page that is not the
    // last one built.
    p.panel->tabButton(3)->click();
    p.panel->tabButton(1)->click();
    ASSERT_TRUE(p.status());
    // The setting pages add nothing to the log, so two openings of the status page leave exactly
    // two check sequences.
    Commands twice = kCheck;
    twice.insert(twice.end(), kCheck.begin(), kCheck.end());
    EXPECT_EQ(kv.commands(), twice);
}

TEST(CMyKV4470, EscOnATabIsConsumed) {
    SimulatedKV4470 kv;
    OpenPanel p(kv);
    // Qt passes a key event that a widget ignores on to its parent. With the panel inside this
    // widget, an Esc that was not consumed would arrive here.
    QWidget outer;
    p.panel->setParent(&outer);
    bool reachedOuter = false;
    struct Spy : QObject {
        bool* flag;
        // Returns false so that the events it sees still run their normal course; the filter only
        // notes key presses.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) *flag = true;
            return false;
        }
    } spy;
    spy.flag = &reachedOuter;
    outer.installEventFilter(&spy);
    // setParent hid the panel; showing the outer widget brings it back, and the keys then go to a
    // visible panel.
    outer.show();
    QTest::keyClick(p.panel->tabButton(2), Qt::Key_Escape);
    QTest::keyClick(p.panel.get(), Qt::Key_Escape);
    EXPECT_FALSE(reachedOuter);
    EXPECT_TRUE(p.panel->isVisible());
    // Takes the panel back before outer is destroyed. Otherwise outer would delete it as its child
    // and the unique_ptr would delete it a second time.
    p.panel->setParent(nullptr);
}

// One device state and the texts the status page must show for it. The first group goes into the
// simulated device, the strings are compared with the read-only fields.
struct ReadOutCase {
    const char* what;
    // Besides appearing in the version text, this selects the table for output codes: the cases
    // with 43 and 40 use the old one, those with 44 the new one.
    uint8_t firmwareLo;
    uint8_t input;
    sim::KV4470Settings settings;
    const char* firmware;
    const char* sdiInput;
    const char* hdmiOutput;
    const char* av;
    const char* deEmbed;
    const char* embed;
    const char* colorSpace;
};

TEST(CKV4470_Ststus, ReadOuts) {
    const ReadOutCase cases[] = {
        {"new firmware", 44, 31, {0x81, 4, 1, 2, 1, 0, 0, 0}, "Ver 1.2.4.4", "1080p60", "1080p59.94", "PAL",
         "SDI Channel 9-10 ", "SDI Channel 9-16", "YUV 4:4:4 "},
        {"old firmware", 43, 30, {0x0F, 7, 3, 3, 0, 0, 0, 0}, "Ver 1.2.4.3", "1035i60", "576i50_Cut", "NTSC",
         "SDI Channel 15-16 ", "Analog Audio ", "DVI RGB 4:4:4 "},
        {"old firmware, second row", 40, 16, {0x02, 0, 2, 1, 0, 0, 0, 0}, "Ver 1.2.4.0", "625i50", "1080p50", "NTSC",
         "SDI Channel 1-2 ", "AES/EBU Audio ", "YUV 4:2:2 "},
        {"codes outside the tables", 44, 0, {0x8C, 8, 4, 4, 2, 0, 0, 0}, "Ver 1.2.4.4", "No Signal", "No Signal", " ",
         " ", " ", " "},
        {"old firmware, row beyond the list", 43, 6, {16, 255, 255, 255, 255, 0, 0, 0}, "Ver 1.2.4.3", "No Signal",
         "No Signal", " ", " ", " ", " "},
    };
    for (const auto& c : cases) {
        sim::DeviceSetup setup;
        setup.firmware = std::make_pair(uint8_t{12}, c.firmwareLo);
        setup.input = c.input;
        SimulatedKV4470 kv(setup);
        kv.device->setSettings(c.settings);
        OpenPanel p(kv);
        // Codes outside the tables change the texts only; they must not bring up a message.
        EXPECT_TRUE(p.messages.shown().empty()) << c.what;
        EXPECT_EQ(p.shown("firmwareEdit"), c.firmware) << c.what;
        EXPECT_EQ(p.shown("inputEdit"), c.sdiInput) << c.what;
        EXPECT_EQ(p.shown("outputEdit"), c.hdmiOutput) << c.what;
        EXPECT_EQ(p.shown("avOutputEdit"), c.av) << c.what;
        EXPECT_EQ(p.shown("deEmbedEdit"), c.deEmbed) << c.what;
        EXPECT_EQ(p.shown("embedEdit"), c.embed) << c.what;
        EXPECT_EQ(p.shown("colorSpaceEdit"), c.colorSpace) << c.what;
    }
}

TEST(CKV4470_Ststus, LabelsAndColours) {
    SimulatedKV4470 kv;
    OpenPanel p(kv);
    QWidget* page = p.panel->currentPage();
    const struct {
        const char* name;
        const char* text;
    } labels[] = {{"nameLabel", "Custom Name"},
                  {"firmwareLabel", "Firmware Version"},
                  {"inputLabel", "SDI Input Status"},
                  {"outputLabel", "HDMI Output Status"},
                  {"avOutputLabel", "AV Output Status"},
                  {"deEmbedLabel", "Audio De-Embedding Status"},
                  {"embedLabel", "HDMI Audio Embedding Status"},
                  {"colorSpaceLabel", "HDMI Color Space"}};
    for (const auto& l : labels) {
        auto* label = page->findChild<QLabel*>(l.name);
        ASSERT_TRUE(label) << l.name;
        EXPECT_EQ(label->text(), l.text);
        // Tests just the right-aligned bit, so the vertical alignment is left open.
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << l.name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 128, 128)) << l.name;
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(46, 49, 54)) << l.name;
        // Nothing is cut: the label is as wide as its text needs.
        EXPECT_GE(label->width(), label->sizeHint().width()) << l.name;
    }
    for (const char* name : {"nameEdit", "firmwareEdit", "inputEdit", "outputEdit", "avOutputEdit", "deEmbedEdit",
                             "embedEdit", "colorSpaceEdit"}) {
        auto* edit = page->findChild<QLineEdit*>(name);
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(192, 192, 192)) << name;
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(64, 64, 64)) << name;
        // The custom name is the one field the user may edit; the comparison expects the other
        // seven to be read-only.
        EXPECT_EQ(edit->isReadOnly(), std::string(name) != "nameEdit") << name;
    }
    auto* save = page->findChild<CButtonST*>("saveButton");
    EXPECT_EQ(save->text(), "Save");
    EXPECT_EQ(save->color(CButtonST::BkOut), 0x404040u);
    EXPECT_EQ(save->color(CButtonST::FgOut), 0x808080u);
    // The colours under the mouse equal those at rest, so hovering does not change the button.
    // With three equal bytes, the order of red and blue makes no difference here.
    EXPECT_EQ(save->color(CButtonST::BkIn), 0x404040u);
    EXPECT_EQ(save->color(CButtonST::FgIn), 0x808080u);
    EXPECT_EQ(save->color(CButtonST::BkFocus), 0x404040u);
}

TEST(CKV4470_Ststus, NameFieldShowsTheModelForShortNames) {
    // Names of zero or one character are replaced by the model name; from two characters on the
    // name itself is shown. A null `shown` means the name is expected unchanged, here 65
    // characters, more than can be typed into the field.
    const struct {
        std::string name;
        const char* shown;
    } cases[] = {{"", "KV4470"}, {"A", "KV4470"}, {"AB", "AB"}, {std::string(65, 'L'), nullptr}};
    for (const auto& c : cases) {
        sim::DeviceSetup setup;
        setup.name = c.name;
        SimulatedKV4470 kv(setup);
        OpenPanel p(kv);
        EXPECT_EQ(p.shown("nameEdit"), c.shown ? QString(c.shown) : QString::fromStdString(c.name)) << c.name;
    }
}

TEST(CKV4470_Ststus, SixteenTypedCharactersWithoutHash) {
    SimulatedKV4470 kv;
    OpenPanel p(kv);
    QLineEdit* name = p.panel->currentPage()->findChild<QLineEdit*>("nameEdit");
    name->setFocus();
    // With everything selected, the first typed character replaces the old name, so the limit
    // applies to the new text alone.
    name->selectAll();
    QTest::keyClicks(name, "ab#cdefghijklmnopqrst");
    // The hash is dropped and does not use up a place: a to p are sixteen letters, and q to t no
    // longer fit.
    EXPECT_EQ(name->text(), "abcdefghijklmnop");
}

TEST(CKV4470_Ststus, SaveSendsTheFieldAndEnterDoesNot) {
    SimulatedKV4470 kv;
    OpenPanel p(kv);
    QWidget* page = p.panel->currentPage();
    QLineEdit* name = page->findChild<QLineEdit*>("nameEdit");
    auto* save = page->findChild<CButtonST*>("saveButton");
    // Opening the page has already sent name frames, so the test counts from here.
    const size_t before = kv.framesWith(kKV4470SetName).size();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Rack B");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    // Return on the focused button must not act as a click either; only the mouse click below
    // saves.
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(kv.framesWith(kKV4470SetName).size(), before);
    EXPECT_TRUE(p.panel->isVisible());

    QTest::mouseClick(save, Qt::LeftButton);
    const auto frames = kv.framesWith(kKV4470SetName);
    ASSERT_EQ(frames.size(), before + 1);
    // Byte 18 is 7 for the six characters of "Rack B".
    EXPECT_EQ(frames.back()[18], 7);
    EXPECT_EQ(kv.device->name(), "Rack B");
    // The name kept in the program's state has to follow the device, not just the device itself.
    EXPECT_EQ(kv.state.kv4470Name, u"Rack B");
}

// A device that does not answer: the message once, the zero state, and the page is back
// within one read's time limits (nothing else is sent).
TEST(CKV4470_Ststus, SilentDeviceShowsTheZeroState) {
    sim::DeviceSetup setup;
    setup.name = "Hidden";
    setup.faults.silent = true;
    SimulatedKV4470 kv(setup);
    // Settings other than zero, and the name "Hidden" above, would show up in the fields if the
    // page displayed anything it had not read.
    kv.device->setSettings({0x81, 4, 1, 2, 1, 0, 0, 0});
    // The clock starts before the panel is built, because the failing read happens during opening.
    const auto start = std::chrono::steady_clock::now();
    OpenPanel p(kv);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    ASSERT_EQ(p.messages.shown().size(), 1u);
    EXPECT_EQ(p.messages.shown()[0].text, "Please set DIP switches to \"Controls-PC\".");
    EXPECT_EQ(p.messages.shown()[0].caption, "Err");
    // After the unanswered read the check stops: no name frame and no second read follow.
    EXPECT_EQ(kv.commands(), Commands{kKV4470ReadAll});
    EXPECT_EQ(p.shown("nameEdit"), "KV4470");
    // These are the texts for an all-zero record. Zero is a valid row in most tables, so the
    // fields show first entries such as "Follow Input" and "NTSC" and not blanks.
    EXPECT_EQ(p.shown("firmwareEdit"), "Ver 0.0.0.0");
    EXPECT_EQ(p.shown("inputEdit"), "No Signal");
    EXPECT_EQ(p.shown("outputEdit"), "Follow Input");
    EXPECT_EQ(p.shown("avOutputEdit"), "NTSC");
    EXPECT_EQ(p.shown("deEmbedEdit"), "SDI Channel 1-2 ");
    EXPECT_EQ(p.shown("embedEdit"), "SDI Channel 1-8");
    EXPECT_EQ(p.shown("colorSpaceEdit"), "RGB 4:4:4 ");
    EXPECT_EQ(kv.device->name(), "Hidden");
}

// DIP switches off PC control: the message, the device's own name shown, nothing renamed.
TEST(CKV4470_Ststus, DeviceThatIgnoresTheNameKeepsIt) {
    sim::DeviceSetup setup;
    setup.name = "Booth";
    // Reads are still answered in this state but a new name is not taken over, which separates
    // this case from the silent device above.
    setup.pcControl = false;
    SimulatedKV4470 kv(setup);
    OpenPanel p(kv);
    ASSERT_EQ(p.messages.shown().size(), 1u);
    EXPECT_EQ(p.messages.shown()[0].caption, "Err");
    EXPECT_EQ(p.shown("nameEdit"), "Booth");
    EXPECT_EQ(kv.device->name(), "Booth");
    // The page keeps the outcome of the check, so it can be asked for after the message is gone.
    EXPECT_EQ(p.status()->pcControl(), PcControl::Ignored);
}

}  // namespace
