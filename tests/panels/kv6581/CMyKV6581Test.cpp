/*
 * Drives the tabbed panel over a simulated device and checks which page is open, which tab image
 * is lit and which frames reach the device. Choosing a tab destroys the current page and builds
 * another over the same state record, so settings made on one page survive in the record and not
 * in its widgets. Opening the status page reads the device twice and returns the record to Auto
 * Apply, so a test of Manual Apply must stay away from tab 1. Frame counts are compared with a
 * baseline taken after the panel opens.
 */
#include "panels/common/TabArtwork.h"
#include "panels/kv6581/CKV6581_Status.h"
#include "panels/kv6581/CMyKV6581.h"
#include "platform/MessageBox.h"
#include "tests/converters/kv6581/SimulatedKV6581.h"
#include "tests/panels/kv6581/SliderDrag.h"
#include "widgets/CButtonST.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Keeps the recorder above the panel for the same reason as the status tests: the panel builds its
// status page at once, and that page may raise a message.
struct OpenPanel {
    SimulatedKV6581& kv;
    platform::ScopedMessageRecorder messages;
    std::unique_ptr<CMyKV6581> panel;

    explicit OpenPanel(SimulatedKV6581& device) : kv(device), panel(std::make_unique<CMyKV6581>(nullptr, kv.state)) {
        panel->show();
    }
    size_t frames() const { return kv.device->acceptedFrames().size(); }
    // Counts the frames carrying 0x80, the read request; one opening of the status page accounts
    // for two.
    size_t reads() const { return kv.framesWith(0x80).size(); }
    void click(int tab) const { QTest::mouseClick(panel->tabButton(tab), Qt::LeftButton); }
};

// Only the chosen tab shows the chosen image.
void ExpectChosenImage(const CMyKV6581& panel, int chosen) {
    // Tabs are numbered from 1, so tab n is row n - 1.
    const struct {
        TabGlyph glyph;
        const char* caption;
        QSize size;
    } tabs[] = {{TabGlyph::Status, "STATUS", {50, 75}},
                {TabGlyph::Plug, "SCALING / OUTPUT", {100, 75}},
                {TabGlyph::LetterT, "TEXT OVERLAYS", {85, 75}},
                {TabGlyph::Sliders, "FUNC", {55, 75}}};
    for (int n = 1; n <= 4; ++n) {
        const auto& t = tabs[n - 1];
        // QImage equality takes the format into account, so both sides are brought to RGB32 before
        // their pixels are compared.
        const QImage expected = TabImage(t.glyph, t.caption, t.size, n == chosen).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(panel.tabButton(n)->picture().toImage().convertToFormat(QImage::Format_RGB32), expected)
            << "tab " << n << (n == chosen ? " chosen" : " at rest");
        // The button shows its image alone, in its place.
        EXPECT_EQ(panel.tabButton(n)->grab().toImage().convertToFormat(QImage::Format_RGB32), expected) << "tab " << n;
    }
}

TEST(CMyKV6581, OpensOnTheStatusPageWhichReadsTheDevice) {
    SimulatedKV6581 kv(SimulatedKV6581::Named("Van 1"));
    OpenPanel p(kv);
    EXPECT_EQ(p.panel->chosenTab(), 1);
    auto* status = qobject_cast<CKV6581_Status*>(p.panel->currentPage());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->geometry(), p.panel->pageRect());
    EXPECT_TRUE(status->isVisible());
    // One read fetches the state, and the other belongs to the check that the device accepts a
    // name.
    EXPECT_EQ(p.reads(), 2u);
    EXPECT_EQ(kv.device->name(), "Van 1");
    ExpectChosenImage(*p.panel, 1);
}

// Tab 1 again does nothing; another tab replaces the page; back to tab 1 reads the device
// again and returns to Auto Apply.
TEST(CMyKV6581, TabLifeCycle) {
    SimulatedKV6581 kv;
    OpenPanel p(kv);
    // A QPointer turns null when its widget is deleted, so these tests can ask whether a page is
    // gone without touching freed memory.
    QPointer<QWidget> first = p.panel->currentPage();
    const size_t framesAtOpening = p.frames();

    p.click(1);
    EXPECT_EQ(p.panel->currentPage(), first);
    EXPECT_EQ(p.frames(), framesAtOpening);

    const struct {
        int tab;
        const char* className;
    } pages[] = {{2, "CKV6581_Output"}, {3, "CKV6581_Overlay"}, {4, "CKV6581_Func"}};
    for (const auto& t : pages) {
        QPointer<QWidget> before = p.panel->currentPage();
        p.click(t.tab);
        EXPECT_FALSE(before) << "the old page is gone";
        QWidget* page = p.panel->currentPage();
        ASSERT_TRUE(page) << t.tab;
        EXPECT_STREQ(page->metaObject()->className(), t.className);
        EXPECT_EQ(page->geometry(), p.panel->pageRect());
        EXPECT_EQ(p.panel->chosenTab(), t.tab);
        ExpectChosenImage(*p.panel, t.tab);
        EXPECT_EQ(p.frames(), framesAtOpening) << "only the status page talks to the device";
    }

    // Leaves the status page closed and the record in Manual Apply, so that the direct call below
    // has both a page to build and a mode to reset.
    p.click(3);
    kv.state.kv6581Status.applyMode = 1;
    p.panel->SelectKV6581Page(1);
    EXPECT_TRUE(qobject_cast<CKV6581_Status*>(p.panel->currentPage()));
    // Two reads from the first opening and two from this one; the three other pages added none.
    EXPECT_EQ(p.reads(), 4u);
    EXPECT_EQ(kv.state.kv6581Status.applyMode, 0);
    ExpectChosenImage(*p.panel, 1);
    EXPECT_TRUE(p.messages.shown().empty());
}

// Manual Apply across the pages: the output and overlays pages only write the record; Apply
// on the function page sends all eight settings in one long frame, and the device takes them.
TEST(CMyKV6581, ManualApplyHoldsTheChangesUntilApply) {
    SimulatedKV6581 kv;
    OpenPanel p(kv);
    const size_t framesAtOpening = p.frames();
    // Looked up anew on each call, because every tab click destroys the page and the widgets found
    // on it.
    auto page = [&] { return p.panel->currentPage(); };
    auto list = [&](const char* name) { return page()->findChild<QComboBox*>(name); };

    p.click(4);
    auto* apply = page()->findChild<CButtonST*>("applyButton");
    // isHidden() reports the button's own flag, whereas isVisible() would also depend on its
    // parents being shown.
    EXPECT_TRUE(apply->isHidden());
    // Row 1 is Manual Apply; it reveals the Apply button and makes later changes stay in the
    // record.
    list("settingList")->setCurrentIndex(1);
    EXPECT_FALSE(apply->isHidden());

    p.click(2);
    list("outputFormatList")->setCurrentIndex(19);  // 720p23.98
    list("sdiOutputSourceList")->setCurrentIndex(1);
    list("sdiAudioSourceList")->setCurrentIndex(2);
    p.click(3);
    list("overlaysList")->setCurrentIndex(2);
    Drag(*page()->findChild<QSlider*>("verticalMarginSlider"), 42);
    Drag(*page()->findChild<QSlider*>("horizontalMarginSlider"), 9);
    list("imageFlipList")->setCurrentIndex(1);
    EXPECT_EQ(p.frames(), framesAtOpening) << "Manual Apply holds every change";

    p.click(4);
    EXPECT_EQ(list("settingList")->currentText(), "Manual Apply");
    // The button found earlier went away with its page, so it is looked up again on the new one.
    page()->findChild<CButtonST*>("applyButton")->click();
    // The bytes follow the choices above: 0x8C for 720p23.98, SDI output 1, SDI audio 2, overlays
    // 2, vertical margin 42, horizontal margin 9, flip 1. The final 0 is the one setting this test
    // leaves alone.
    EXPECT_EQ(kv.settingsFrames(), (std::vector<std::vector<uint8_t>>{{0x8C, 1, 2, 2, 42, 9, 1, 0}}));
    EXPECT_EQ(p.frames(), framesAtOpening + 1);
    const sim::KV6581Settings held = kv.device->settings();
    EXPECT_EQ(held.outputCode, 0x8C);
    EXPECT_EQ(held.verticalMargin, 42);
    EXPECT_EQ(held.imageFlip, 1);
    EXPECT_EQ(kv.state.kv6581Status.applyMode, 1);
}

TEST(CMyKV6581, ClosingThePanelFreesItsPage) {
    SimulatedKV6581 kv;
    platform::ScopedMessageRecorder messages;
    // Held by a QPointer, not a unique_ptr, because the panel deletes itself when closed and a
    // second owner would free it twice.
    QPointer<CMyKV6581> panel = new CMyKV6581(nullptr, kv.state);
    QPointer<QWidget> page = panel->currentPage();
    panel->close();
    // No event loop runs here, so pending deferred deletions have to be delivered by hand before
    // the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(page);
}

TEST(CMyKV6581, EscOnATabChangesNothing) {
    SimulatedKV6581 kv;
    platform::ScopedMessageRecorder messages;
    QDialog dialog;
    auto* cancel = new QPushButton("Cancel", &dialog);
    int rejected = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&] { ++rejected; });
    auto* panel = new CMyKV6581(&dialog, kv.state);
    dialog.show();
    QPointer<QWidget> page = panel->currentPage();
    // Focus alone must not choose a tab; the final check still expects tab 1.
    panel->tabButton(2)->setFocus();
    QTest::keyClick(panel->tabButton(2), Qt::Key_Escape);
    // Sent to the panel directly as well, since an Esc passed up from either widget would make the
    // dialog reject itself.
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_EQ(rejected, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(panel->currentPage(), page);
    EXPECT_EQ(panel->chosenTab(), 1);
    (void)cancel;
}

// Positions scale with the dpi; the tab images keep their size.
TEST(CMyKV6581, GeometryAtTheScreensDpi) {
    const struct {
        int dpi;
        QSize panel;
        QRect tabs[4];
        QRect page;
    } cases[] = {
        {96, {590, 500}, {{76, 34, 50, 75}, {152, 32, 100, 75}, {275, 34, 85, 75}, {380, 30, 55, 75}}, {60, 140, 500, 360}},
        {144, {885, 750}, {{114, 51, 50, 75}, {228, 48, 100, 75}, {412, 51, 85, 75}, {570, 45, 55, 75}}, {90, 210, 750, 540}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        SimulatedKV6581 kv;
        // Set before the panel is built, as its positions are computed from the record at that
        // point.
        kv.state.dpiX = kv.state.dpiY = c.dpi;
        OpenPanel p(kv);
        EXPECT_EQ(p.panel->size(), c.panel);
        // At 144 dpi positions grow by 1.5 and fractions are dropped: the third tab moves from x
        // 275 to 412, not 413, while its image stays 85 by 75.
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(p.panel->tabButton(n)->geometry(), c.tabs[n - 1]) << "tab " << n;
        EXPECT_EQ(p.panel->pageRect(), c.page);
        EXPECT_EQ(p.panel->currentPage()->geometry(), c.page);
    }
}

}  // namespace
