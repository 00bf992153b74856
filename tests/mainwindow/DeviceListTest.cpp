/*
 * Drives the main window's device list through scans, picks and failed opens, and checks both what
 * the user sees and the handles and panels behind it. A test plugs simulated converters, clicks
 * scan to fill the list, then clicks device buttons, which count from 1. The mark and colour of a
 * button tell whether its device is merely found, opened or could not be opened. The fixture's
 * events give the order in which panels come and go, and openHandles() shows whether an earlier
 * device was let go.
 */
#include "MainWindowFixture.h"

#include "widgets/ColorRef.h"

#include <QPointer>

namespace {

// Marks in front of the model name: U+00A4 for a device that is listed and U+221A for the one
// picked. A failed open shows "!" instead.
const QString kFound = QString(QChar(0x00A4)) + QLatin1Char(' ');
const QString kOpened = QString(QChar(0x221A)) + QLatin1Char(' ');

// The status counts all converters while the buttons stop at ten, so 12 converters give "12" in
// the text but only 10 buttons.
struct ScanCase {
    int converters;
    const char* status;
    int buttons;
};

// GoogleTest finds this by the argument's type and prints it for the parameter instead of the raw
// bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.converters << " converters"; }

// MainWindowTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScanTest : public MainWindowTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTest, ListsTheConvertersFoundAndCountsAllOfThem) {
    const ScanCase c = GetParam();
    const char* models[] = {"kv4470", "kv6581", "kv6580"};
    // The models repeat in threes, so button k shows models[(k - 1) % 3]: button 4 is a kv4470
    // again.
    for (int i = 0; i < c.converters; ++i) addConverters({models[i % 3]});

    click(window().scanButton());
    EXPECT_EQ(window().statusLabel()->text().toStdString(), c.status);
    // Goes on to 10 even when fewer are expected, to prove that the remaining buttons are hidden.
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(buttonShown(k), k <= c.buttons) << "button " << k;
        if (k > c.buttons) continue;
        const QString model = QString::fromLatin1(models[(k - 1) % 3]).toUpper();
        EXPECT_EQ(buttonText(k), kFound + model + QStringLiteral(" >>"));
        EXPECT_EQ(buttonColour(k), kSkinGrey);
    }
    // Listing leaves nothing open: a handle and a panel come only with a pick.
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(window().currentPanel, nullptr);
}

// The generated names must be unique and hold only letters, digits or underscores, hence
// "Converters12" from the count.
INSTANTIATE_TEST_SUITE_P(Counts, ScanTest,
                         ::testing::Values(ScanCase{0, "    No device online", 0},
                                           ScanCase{3, "    have connected - 3", 3},
                                           ScanCase{12, "    have connected - 12", 10}),
                         [](const auto& info) { return "Converters" + std::to_string(info.param.converters); });

TEST_F(MainWindowTest, ScanThatEndsEarlyLeavesEveryButtonHiddenAndTheStatusAlone) {
    addConverters({"kv4470", "kv6580"});
    // This good scan gives the failing one something to hide, two buttons, and a status text to
    // leave alone.
    click(window().scanButton());
    simulation.backend().setEnumerationFails(true);
    click(window().scanButton());
    EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("    have connected - 2"));
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(buttonShown(k)) << k;
}

TEST_F(MainWindowTest, ScanZeroesOnlyTheKV4470Record) {
    window().kv4470Status.outputFormat = 7;
    window().kv6581Status = KV6581Status{};
    // Single bytes are set through the raw record; each would read 0 afterwards if the scan
    // cleared its record too.
    reinterpret_cast<uint8_t*>(&window().kv6581Status)[2] = 9;
    reinterpret_cast<uint8_t*>(&window().kv6580Status)[3] = 5;
    click(window().scanButton());
    EXPECT_EQ(window().kv4470Status.outputFormat, 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&window().kv6581Status)[2], 9);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&window().kv6580Status)[3], 5);
}

TEST_F(MainWindowTest, PickingAnotherDeviceHandsThePanelOverInOrder) {
    addConverters({"kv4470", "kv6580"});
    click(window().scanButton());
    click(window().deviceButton(2));
    // A QPointer turns null when its widget is deleted, so the check after the second pick proves
    // that the old panel is gone and not just hidden.
    QPointer<QWidget> first = window().currentPanel;
    ASSERT_TRUE(first);

    click(window().deviceButton(1));
    // Panels are numbered by creation, not by device: panel 1 belongs to button 2. The old one has
    // to be gone before its successor is made.
    EXPECT_EQ(events, (std::vector<std::string>{"create panel 1", "destroy panel 1", "create panel 2"}));
    EXPECT_FALSE(first);
    EXPECT_EQ(buttonText(2), kFound + QStringLiteral("KV6580 >>"));
    EXPECT_EQ(buttonColour(2), kSkinGrey);
    EXPECT_EQ(buttonText(1), kOpened + QStringLiteral("KV4470 >>"));
    EXPECT_EQ(buttonColour(1), kSkinGreen);

    ASSERT_TRUE(window().currentPanel);
    EXPECT_EQ(window().currentPanel->geometry(), window().panelRect);
    EXPECT_TRUE(window().currentPanel->isVisible());
    EXPECT_EQ(window().selectedDevice, 1);
    EXPECT_EQ(window().previousDevice, 1);
    // One handle, not two: the KV6580's was closed during the change.
    EXPECT_EQ(openHandles(), 1);
    EXPECT_NE(window().selectedHandle(), nullptr);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, PickingTheOpenDeviceAgainRecreatesItsPanel) {
    addConverters({"kv6581"});
    click(window().scanButton());
    click(window().deviceButton(1));
    click(window().deviceButton(1));
    // A second click is not ignored; the panel is torn down and built anew, still with a single
    // open handle.
    EXPECT_EQ(events, (std::vector<std::string>{"create panel 1", "destroy panel 1", "create panel 2"}));
    EXPECT_EQ(buttonText(1), kOpened + QStringLiteral("KV6581 >>"));
    EXPECT_EQ(buttonColour(1), kSkinGreen);
    EXPECT_EQ(openHandles(), 1);
}

TEST_F(MainWindowTest, ScanWhileAPanelIsOpenDestroysItAndRebuildsTheList) {
    addConverters({"kv4470", "kv6581", "kv6580"});
    click(window().scanButton());
    click(window().deviceButton(3));
    // converters() counts from 0 in plugging order, so index 2 is the kv6580 behind button 3.
    simulation.converters()[2]->unplugNow();
    click(window().scanButton());

    EXPECT_EQ(events, (std::vector<std::string>{"create panel 1", "destroy panel 1"}));
    EXPECT_EQ(window().currentPanel, nullptr);
    EXPECT_EQ(openHandles(), 0);
    EXPECT_FALSE(buttonShown(3)) << "the unplugged converter's button went with the old list";
    EXPECT_EQ(buttonText(1), kFound + QStringLiteral("KV4470 >>"));
    EXPECT_EQ(buttonText(2), kFound + QStringLiteral("KV6581 >>"));
    EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("    have connected - 2"));
}

TEST_F(MainWindowTest, ConverterGoneSinceTheScanStillOpensItsPanelWithoutAHandle) {
    addConverters({"kv4470"});
    click(window().scanButton());
    // The row from the scan outlives the device. A device that is absent does not count as a
    // failed open: the button gets the opened mark and the panel appears, only without a handle.
    simulation.converters()[0]->unplugNow();
    click(window().deviceButton(1));
    EXPECT_EQ(buttonText(1), kOpened + QStringLiteral("KV4470 >>"));
    EXPECT_TRUE(window().currentPanel);
    EXPECT_EQ(openHandles(), 0);
    // No open failure: only the panel's own word that the converter does not answer.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Err");
}

TEST_F(MainWindowTest, ConverterThatCannotBeOpenedIsMarkedAndTheUserToldWhy) {
    addConverters({"kv4470"});
    // addConverters() takes model names only, so a device that refuses to be opened is set up
    // directly.
    sim::DeviceSetup denied;
    denied.model = "kv6580";
    denied.permissionDenied = true;
    simulation.addConverter(denied);
    click(window().scanButton());
    EXPECT_TRUE(buttonShown(2)) << "listed although it cannot be opened";

    click(window().deviceButton(1));
    // Opened first so that the failed pick has a panel to leave in place. Its device is let go all
    // the same: the handle is closed and button 1 falls back to the found mark, while the
    // selection moves to 2.
    QPointer<QWidget> panel = window().currentPanel;
    click(window().deviceButton(2));

    EXPECT_EQ(buttonText(2), QStringLiteral("! KV6580 >>"));
    EXPECT_EQ(buttonColour(2), kSkinGrey);
    EXPECT_EQ(buttonText(1), kFound + QStringLiteral("KV4470 >>"));
    ASSERT_EQ(messages.shown().size(), 1u);
    const QString text = messages.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("open USB fail"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/etc/udev/rules.d/70-korventa.rules"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/lib/udev/rules.d/70-korventa.rules"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("permission denied"), Qt::CaseInsensitive)) << text.toStdString();
    // As with any failed open: the panel that was open stays, and no handle is open.
    EXPECT_TRUE(panel);
    EXPECT_EQ(window().currentPanel, panel);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(window().selectedDevice, 2);
}

TEST_F(MainWindowTest, OpenWithoutAnInterfaceSetShowsOpenUsbFail) {
    addConverters({"kv4470"});
    click(window().scanButton());
    // Fails only after the scan, so the button exists when the open goes wrong. The message is
    // then the bare text, without the udev rule paths that a denied permission adds.
    simulation.backend().setEnumerationFails(true);
    click(window().deviceButton(1));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("open USB fail"));
    EXPECT_EQ(buttonText(1), QStringLiteral("! KV4470 >>"));
    EXPECT_EQ(buttonColour(1), kSkinGrey);
    EXPECT_EQ(window().currentPanel, nullptr);
}

TEST_F(MainWindowTest, ClosingTheWindowFreesItsOpenPanel) {
    addConverters({"kv4470"});
    click(window().scanButton());
    click(window().deviceButton(1));
    QPointer<QWidget> panel = window().currentPanel;
    // Calling window() after this would build a new dialog, so the checks use the saved pointer
    // and the global instead.
    dialog.reset();
    EXPECT_FALSE(panel);
    EXPECT_EQ(g_pMainDlg, nullptr);
}

}  // namespace
