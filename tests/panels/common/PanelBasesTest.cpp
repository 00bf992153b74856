// The page base and the tabbed panel base, on small test pages that use them as the model
// pages do.

#include "devicelink/DeviceDiscovery.h"
#include "devicelink/Transactions.h"
#include "panels/common/CPanelPage.h"
#include "panels/common/CTabbedPanel.h"
#include "panels/common/PageLists.h"
#include "simulator/KV6580Device.h"
#include "simulator/Simulation.h"
#include "widgets/CButtonST.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// A state with one simulated converter scanned, selected and opened.
struct LinkedState {
    sim::Simulation sim;
    // Member initialisers run before the constructor body, so the device is already present when
    // the scan looks for it. The simulation must stay declared first.
    std::shared_ptr<sim::KV6580Device> device = sim.add<sim::KV6580Device>();
    ControlPanelState state;
    LinkedState() {
        ScanDevices(sim.backend(), state.deviceTable, IsConverterModel);
        state.selectedDevice = 1;
        OpenDevice(sim.backend(), state.deviceTable[0]);
    }
};

constexpr std::array<PageControl, 4> kTestTemplate{{
    {"label", ControlKind::Label, "Setting", {10, 10, 40, 8}},
    {"edit", ControlKind::Edit, "", {60, 8, 80, 12}},
    {"list", ControlKind::List, "", {60, 28, 80, 12}},
    {"hidden", ControlKind::List, "", {60, 48, 80, 12}, false},
}};
constexpr std::array<const char*, 3> kEntries = {"zero", "one", "two"};

// A page as the model pages are written: lists filled from the state, then connected; a
// choice stores the row and sends it.
class TestPage : public CPanelPage {
public:
    TestPage(QWidget* parent, ControlPanelState& state, uint8_t* stored) : CPanelPage(parent, state), stored_(stored) {
        createFromTemplate(kTestTemplate);
        auto* list = control<QComboBox>("list");
        FillList(*list, kEntries, *stored_);
        finishPage(kCommonPageColours);
        // Connected after FillList has set the opening row; connected earlier, opening the page
        // could store and send that row as if the user had chosen it.
        ConnectList(*list, this, [this](int row) {
            *stored_ = static_cast<uint8_t>(row);
            // The constructor's parameter hides the state() method, hence the explicit this.
            SendCommand(this->state(), static_cast<uint8_t>(row), 0xA5);
        });
    }

private:
    // Belongs to the caller and must outlive the page, since each choice writes through it.
    uint8_t* stored_;
};

TEST(CPanelPage, OpeningSendsNothingAndOnlyAChoiceSends) {
    for (uint8_t stored : {uint8_t{1}, uint8_t{200}}) {  // a row of the list, and one beyond it
        LinkedState link;
        // Created with new and never deleted here, because the page deletes itself on close.
        auto* page = new TestPage(nullptr, link.state, &stored);
        page->show();
        auto* list = page->control<QComboBox>("list");
        // The stored 200 matches no row, so the list opens with nothing selected instead of
        // falling back to a wrong row.
        EXPECT_EQ(list->currentIndex(), stored < 3 ? stored : -1);
        EXPECT_EQ(link.device->reportsReceived(), 0);
        list->setCurrentIndex(-1);  // an empty selection is no value
        // In the round that starts at row 1 the selection really changes to -1. Stored as a byte
        // that would become 255, so it must be neither stored nor sent.
        EXPECT_EQ(link.device->reportsReceived(), 0);
        list->setCurrentIndex(2);
        EXPECT_EQ(stored, 2);
        EXPECT_EQ(link.device->reportsReceived(), 1);
        // The device took over the row as its own setting, so the value arrived and not just some
        // report.
        EXPECT_EQ(link.device->settings().aspectRatio, 2);
        page->close();
    }
}

TEST(CPanelPage, TemplateGivesEachControlItsPlaceAndVisibility) {
    uint8_t stored = 0;
    ControlPanelState state;
    TestPage page(nullptr, state, &stored);
    // At 96 dpi the template's 60, 8, 80, 12 become 90, 13, 120 and 19.5, which rounds to 20.
    EXPECT_EQ(page.control<QLineEdit>("edit")->geometry(), QRect(90, 13, 120, 20));
    EXPECT_TRUE(page.control("hidden")->isHidden());
    EXPECT_FALSE(page.control("list")->isHidden());
    // This page lives on the stack, so the test only reads the attribute and must not close the
    // page.
    EXPECT_TRUE(page.testAttribute(Qt::WA_DeleteOnClose));
}

// Enter is consumed wherever the focus is; Esc never reaches the window the page sits in.
TEST(CPanelPage, EnterAndEscStopAtThePage) {
    QDialog window;
    QPushButton defaultButton("OK", &window);
    defaultButton.setDefault(true);
    int accepted = 0, rejected = 0;
    QObject::connect(&window, &QDialog::accepted, [&] { ++accepted; });
    // A dialog answers an Esc that nobody handled by rejecting itself, so this count rises if the
    // key gets past the page.
    QObject::connect(&window, &QDialog::rejected, [&] { ++rejected; });
    uint8_t stored = 0;
    ControlPanelState state;
    auto* page = new TestPage(&window, state, &stored);
    std::vector<QWidget*> consumedIn;
    page->onEnterConsumed = [&](QWidget* focus) { consumedIn.push_back(focus); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* edit = page->control<QLineEdit>("edit");
    auto* list = page->control<QComboBox>("list");
    // The edit, the list and the page itself each get the focus in turn, since each could treat
    // these keys differently.
    for (QWidget* target : {static_cast<QWidget*>(edit), static_cast<QWidget*>(list), static_cast<QWidget*>(page)}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(rejected, 0);
    EXPECT_TRUE(window.isVisible());
    // Three targets times two Enter keys make six; Esc is not reported through this callback.
    ASSERT_EQ(consumedIn.size(), 6u);
    EXPECT_EQ(consumedIn[0], edit);
    QTest::keyClicks(edit, "typed");
    EXPECT_EQ(edit->text(), "typed");  // other keys reach the controls
}

// Two tabs whose pages record their life: what the container builds and frees, in order.
std::vector<std::string> g_events;

// Writes its tab number to the shared list when built and when destroyed, so one sequence shows
// both lifetimes and their order.
class RecordingPage : public CPanelPage {
public:
    RecordingPage(QWidget* parent, ControlPanelState& state, int tab) : CPanelPage(parent, state), tab_(tab) {
        g_events.push_back("build " + std::to_string(tab_));
    }
    ~RecordingPage() override { g_events.push_back("free " + std::to_string(tab_)); }

private:
    int tab_;
};

// Tabs are numbered from 1 in the order of this table, and each builder passes its own number on
// to its page.
constexpr std::array<TabSpec, 2> kTestTabs{{
    {"T1", "STATUS", TabGlyph::Status, {76, 34}, {50, 75},
     [](QWidget* panel, ControlPanelState& state) -> QWidget* { return new RecordingPage(panel, state, 1); }},
    {"T2", "FUNC", TabGlyph::Sliders, {152, 32}, {55, 75},
     [](QWidget* panel, ControlPanelState& state) -> QWidget* { return new RecordingPage(panel, state, 2); }},
}};

class TestPanel : public CTabbedPanel {
public:
    TestPanel(QWidget* parent, ControlPanelState& state) : CTabbedPanel(parent, state, "test", kTestTabs) {
        // Called here so that each test gets a panel that is already set up.
        OnInitDialog();
    }
};

TEST(CTabbedPanel, ChoosingTheShownTabDoesNothingAnyOtherBuildsAFreshPage) {
    // The list is shared by all recording pages in the program, so events left by another test
    // must go first.
    g_events.clear();
    ControlPanelState state;
    TestPanel panel(nullptr, state);
    panel.show();
    EXPECT_EQ(g_events, (std::vector<std::string>{"build 1"}));
    EXPECT_EQ(panel.chosenTab(), 1);
    // A QPointer turns null when its widget is destroyed, which lets the test ask later whether
    // the first page is gone.
    QPointer<QWidget> first = panel.currentPage();
    EXPECT_EQ(first->geometry(), panel.pageRect());
    EXPECT_TRUE(first->isVisible());

    panel.tabButton(1)->click();
    EXPECT_EQ(panel.currentPage(), first.data());
    // Still only "build 1": the click on the shown tab neither freed nor rebuilt its page.
    EXPECT_EQ(g_events.size(), 1u);

    // Going to tab 2 and back frees and builds twice. Tab 1 gets a new page, not the one it had
    // before.
    panel.tabButton(2)->click();
    panel.tabButton(1)->click();
    // The old page is gone before its successor is built.
    EXPECT_EQ(g_events, (std::vector<std::string>{"build 1", "free 1", "build 2", "free 2", "build 1"}));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(panel.chosenTab(), 1);
}

TEST(CTabbedPanel, TabImagesShowWhichTabIsChosen) {
    ControlPanelState state;
    TestPanel panel(nullptr, state);
    const QImage restImage = TabImage(TabGlyph::Sliders, "FUNC", {55, 75}, false);
    const QImage chosenImage = TabImage(TabGlyph::Sliders, "FUNC", {55, 75}, true);
    // If both images were equal, the comparisons below could not tell a chosen tab from one at
    // rest.
    EXPECT_NE(restImage, chosenImage);
    // A pixmap may return its image in another pixel format, so it is converted before the
    // comparison.
    EXPECT_EQ(panel.tabButton(2)->picture().toImage().convertToFormat(QImage::Format_RGB32), restImage);
    panel.selectPage(2);
    EXPECT_EQ(panel.tabButton(2)->picture().toImage().convertToFormat(QImage::Format_RGB32), chosenImage);
    EXPECT_EQ(panel.tabButton(1)->picture().toImage().convertToFormat(QImage::Format_RGB32),
              TabImage(TabGlyph::Status, "STATUS", {50, 75}, false));
    // Tab images keep their pixel size; positions and the page area follow the dpi.
    EXPECT_EQ(panel.tabButton(2)->geometry(), QRect(152, 32, 55, 75));
    EXPECT_EQ(panel.pageRect(), QRect(60, 140, 500, 360));
    state.dpiX = state.dpiY = 144;
    // A new panel is built because the dpi in the state changed after the first one was laid out.
    TestPanel large(nullptr, state);
    EXPECT_EQ(large.size(), QSize(885, 750));
    // The position grows by 144/96 = 1.5, from 152, 32 to 228, 48, while the size stays 55 by 75.
    EXPECT_EQ(large.tabButton(2)->geometry(), QRect(228, 48, 55, 75));
    EXPECT_EQ(large.pageRect(), QRect(90, 210, 750, 540));
}

TEST(CTabbedPanel, EscAtTheTabsNeverClosesTheWindow) {
    QDialog window;
    int rejected = 0;
    QObject::connect(&window, &QDialog::rejected, [&] { ++rejected; });
    ControlPanelState state;
    // The window is the parent and deletes the panel, so the test does not.
    auto* panel = new TestPanel(&window, state);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Both places are tried because Esc goes to whichever widget has the focus: a tab button or
    // the panel itself.
    for (QWidget* target : {static_cast<QWidget*>(panel->tabButton(1)), static_cast<QWidget*>(panel)}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
    }
    EXPECT_EQ(rejected, 0);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
