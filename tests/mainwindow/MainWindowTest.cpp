/*
 * Checks the main window itself: its starting state, dragging, the skin buttons, the system menu
 * with its about box, and the names that a screen reader gets, panels included. Input is given as
 * clicks, key presses and mouse or context-menu events, and the outcome is read from the window's
 * public state. The window is built on first use, and a test that wants its own panel factory has
 * to set it before a device button is clicked.
 */
#include "MainWindowFixture.h"

#include "mainwindow/CAboutDlg.h"
#include "panels/common/CTabbedPanel.h"
#include "tests/support/AccessibleNames.h"
#include "widgets/CButtonST.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace {

TEST_F(MainWindowTest, StartsBorderlessAtTheTopLeftWithAnEmptyList) {
    CTaviselDlg& w = window();
    // The window is both a dialog and a ControlPanelState; the cast yields the address of that
    // base, which is what the global holds.
    EXPECT_EQ(g_pMainDlg, static_cast<ControlPanelState*>(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KORVENTA USB Control"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // The pixel rectangles below hold at 96 dpi, so the test stops here at another resolution
    // instead of reporting wrong sizes.
    ASSERT_EQ(w.dpiX, 96) << "the offscreen screen has 96 logical dpi";
    EXPECT_EQ(w.geometry(), QRect(0, 0, 800, 611));
    EXPECT_EQ(w.panelRect, QRect(200, 90, 590, 500));
    EXPECT_EQ(w.statusLabel()->text(), QStringLiteral("    No device online"));
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(w.deviceButton(k)->isHidden()) << k;
    EXPECT_EQ(w.selectedDevice, 0);
    // Devices count from 1, so 0 means none selected; the previous device starts at -1, apart from
    // that value.
    EXPECT_EQ(w.previousDevice, -1);
    EXPECT_EQ(w.currentPanel, nullptr);
}

TEST_F(MainWindowTest, PanelsAreHandedTheMainWindowsState) {
    addConverters({"kv6580"});
    // Replaces the fixture's logging factory, so this test adds nothing to events.
    window().setPanelFactory([this](uint16_t versionNum, QWidget* parent, ControlPanelState& state) {
        EXPECT_EQ(&state, static_cast<ControlPanelState*>(dialog.get()));
        EXPECT_EQ(g_pMainDlg, static_cast<ControlPanelState*>(dialog.get()));
        // The selection is already in place when the factory runs, so a panel can look up its
        // device while it is being built.
        EXPECT_EQ(state.selectedDevice, 1);
        return CreateModelPanel(versionNum, parent, state);
    });
    window().scanButton()->click();
    window().deviceButton(1)->click();
    EXPECT_TRUE(window().currentPanel);
}

struct DragCase {
    const char* name;
    const char* what;
    QPoint designPoint;  // where the left button goes down
    bool drags;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class DragTest : public MainWindowTest, public ::testing::WithParamInterface<DragCase> {};

// Presses where the user would and moves the pointer 30 pixels right and 20 down.
TEST_P(DragTest, OnlyTheBackgroundMovesTheWindow) {
    const DragCase c = GetParam();
    addConverters({"kv4470"});
    CTaviselDlg& w = window();
    // Makes device button 1 visible; childAt() passes over hidden widgets, and the DeviceButton
    // case would otherwise press the background.
    w.scanButton()->click();
    const QPoint start = w.pos();

    QWidget* target = w.childAt(c.designPoint);
    // Over bare background there is no child, and the window itself receives the events.
    if (!target) target = &w;
    const QPoint local = target->mapFrom(&w, c.designPoint);
    const QPoint global = w.mapToGlobal(c.designPoint);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    const QPoint moved = global + QPoint(30, 20);
    // A move has no causing button but lists the left one as held, which is how Qt reports a drag;
    // the release has it the other way round.
    QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(moved), moved, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    // Mapped again because the window may have moved. For a press at (450, 300) in a window at (0,
    // 0), the pointer ends at (480, 320); after the move to (30, 20) that is (450, 300) inside the
    // window again.
    QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(moved), moved, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);

    EXPECT_EQ(w.pos(), c.drags ? start + QPoint(30, 20) : start) << c.what;
}

// Being a child widget does not by itself stop a drag: the status label moves the window, while
// the buttons keep their presses.
INSTANTIATE_TEST_SUITE_P(
    PressPoints, DragTest,
    ::testing::Values(DragCase{"Background", "skin background", QPoint(450, 300), true},
                      DragCase{"TitleStrip", "title strip", QPoint(300, 20), true},
                      DragCase{"StatusLabel", "status label", QPoint(50, 50), true},
                      DragCase{"ScanButton", "scan button", QPoint(100, 100), false},
                      DragCase{"DeviceButton", "device button", QPoint(100, 170), false},
                      DragCase{"MinimiseButton", "minimise button", QPoint(740, 10), false},
                      DragCase{"CloseButton", "close button", QPoint(780, 10), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, SkinButtonsMinimiseAndClose) {
    CTaviselDlg& w = window();
    w.minimiseButton()->click();
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    w.showNormal();
    w.closeButton()->click();
    EXPECT_FALSE(w.isVisible());
    // The skin button ends the dialog as accepted, where Qt's own close would give Rejected.
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(MainWindowTest, AboutItemShowsTheAboutBoxAndReturnsUnchanged) {
    CTaviselDlg& w = window();
    QAction* about = w.systemMenu()->findChild<QAction*>(QStringLiteral("aboutItem"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("关于 Tavisel(&A)..."));

    QString shownTitle;
    // Queued before trigger(), which returns only after the modal box has closed; the timer fires
    // inside the box's event loop. Should no about box be up by then, shownTitle keeps its initial
    // value and the title check fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            shownTitle = box->windowTitle();
            // Ends the modal loop; without it trigger() would not return.
            box->accept();
        }
    });
    about->trigger();
    EXPECT_EQ(shownTitle, QStringLiteral("关于 Tavisel"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), QRect(0, 0, 800, 611));
}

TEST_F(MainWindowTest, AltSpaceAndTheTitleStripOpenTheSystemMenu) {
    CTaviselDlg& w = window();
    w.activateWindow();
    // Activation is asynchronous, and the key press needs the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(w.systemMenu()->isVisible());
    // Closed again so that the next check does not see the menu opened by the keyboard.
    w.systemMenu()->hide();

    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(400, 300), w.mapToGlobal(QPoint(400, 300)));
    QApplication::sendEvent(&w, &below);
    EXPECT_FALSE(w.systemMenu()->isVisible()) << "only the title strip has the menu";
    QContextMenuEvent onTitle(QContextMenuEvent::Mouse, QPoint(400, 20), w.mapToGlobal(QPoint(400, 20)));
    QApplication::sendEvent(&w, &onTitle);
    EXPECT_TRUE(w.systemMenu()->isVisible());
    w.systemMenu()->hide();
}

}  // namespace

// Every control of the main window and of every page of every model's panel has a name a
// screen reader can say; a label names its field.
TEST_F(MainWindowTest, EveryControlHasAnAccessibleName) {
    addConverters({"kv4470", "kv6581", "kv6580"});
    click(window().scanButton());
    // Comparing with an empty list rather than a count makes a failure print the controls
    // concerned.
    EXPECT_EQ(ControlsWithoutName(&window()), std::vector<std::string>{});
    for (int k = 1; k <= 3; ++k) {
        // A panel exists only while its device is picked, so the models are visited one after
        // another.
        click(window().deviceButton(k));
        ASSERT_TRUE(window().currentPanel);
        EXPECT_TRUE(AccessibleName(window().deviceButton(k)).startsWith(QStringLiteral("Device %1: ").arg(k)));
        // Null for a panel without tabs, which then skips the loop and is checked as a whole
        // below.
        auto* panel = qobject_cast<CTabbedPanel*>(window().currentPanel.data());
        // Tabs count from 1, and a null button marks the end.
        for (int tab = 1; panel && panel->tabButton(tab); ++tab) {
            panel->tabButton(tab)->click();
            SCOPED_TRACE(testing::Message() << "device " << k << " tab " << tab);
            EXPECT_EQ(ControlsWithoutName(panel), std::vector<std::string>{});
        }
        if (!panel) { EXPECT_EQ(ControlsWithoutName(window().currentPanel), std::vector<std::string>{}); }
    }
}
