// The control panel and a converter that another program talks to: its button opens no
// panel and says who holds it; the converter whose panel is open is held until the panel goes.

#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/LockHolderProcess.h"

#include "platform/hid/LockingBackend.h"
#include "widgets/ColorRef.h"

#include <QPointer>

#include <filesystem>
#include <unistd.h>

namespace {

class PanelLockTest : public MainWindowTest {
protected:
    PanelLockTest() {
        char pattern[] = "/tmp/korventa-panel-lock-XXXXXX";
        dir = ::mkdtemp(pattern) ? pattern : "";
        locked = std::make_unique<platform::LockingBackend>(simulation.backend(), dir, "korventa-usb-control");
        backend = locked.get();
    }
    ~PanelLockTest() override {
        dialog.reset();
        std::filesystem::remove_all(dir);
    }
    std::string heldBy(const std::string& port) { return LockHolderProcess::Try(dir, "usb-" + port, "korventa"); }

    std::string dir;
    std::unique_ptr<platform::LockingBackend> locked;
    const std::string us = "busy " + std::to_string(::getpid()) + " korventa-usb-control";
};

TEST_F(PanelLockTest, ALockedConvertersButtonNamesTheHolderAndOpensNoPanel) {
    ASSERT_FALSE(dir.empty());
    addConverters({"kv4470", "kv6581"});  // USB ports 1-1 and 1-2
    auto flashlane = std::make_unique<LockHolderProcess>(dir, "usb-1-2", "flashlane");
    ASSERT_GT(flashlane->pid(), 0);
    click(window().scanButton());

    click(window().deviceButton(1));
    QPointer<QWidget> first = window().currentPanel;
    ASSERT_TRUE(first);
    EXPECT_EQ(heldBy("1-1"), us);  // while its panel is open

    click(window().deviceButton(2));
    ASSERT_EQ(messages.shown().size(), 1u);
    const QString text = messages.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("open USB fail"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("KV6581 converter is in use by flashlane (pid %1)").arg(flashlane->pid())))
        << text.toStdString();
    EXPECT_EQ(buttonText(2), QStringLiteral("! KV6581 >>"));
    EXPECT_EQ(buttonColour(2), kSkinGrey);
    EXPECT_EQ(events, (std::vector<std::string>{"create panel 1"}));  // no panel for it
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(heldBy("1-1"), "held");  // its handle closed with the press, as any open does

    // The holder gone (killed: nothing cleaned up), the same button opens the converter.
    flashlane.reset();
    click(window().deviceButton(2));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(buttonText(2), QStringLiteral("\u221A KV6581 >>"));
    ASSERT_NE(window().currentPanel, nullptr);
    EXPECT_EQ(heldBy("1-2"), us);

    click(window().scanButton());  // the panel goes, and with it the lock
    EXPECT_EQ(heldBy("1-2"), "held");
}

}  // namespace
