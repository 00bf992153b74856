#include "platform/MessageBox.h"
#include "platform/hid/TracingBackend.h"
#include "simulator/LoaderSimulation.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/FpkWriter.h"
#include "upgrade/app/CUsbDlg.h"
#include "upgrade/app/PackageFileDialog.h"
#include "upgrade/app/UsbDlgLayout.h"
#include "upgrade/core/UpgradeTool.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Short limits keep the tests quick but must stay above the simulated delays: the rescan waits 100
// ms for a loader that is back after about 50, and a reply may take 150 ms where one test delays
// it by 80.
flashlane::UpgradeTiming FastTiming() {
    flashlane::UpgradeTiming timing;
    timing.rescanWait = 100ms;
    timing.writeLimit = 200ms;
    timing.replyLimit = 150ms;
    timing.slowReplyLimit = 250ms;
    timing.monitorSlice = 5ms;
    return timing;
}

// Returned by value, so a test can change its own copy, for example to deny access or to delay
// replies, before it adds the device.
sim::BootloaderSetup FastLoader() {
    sim::BootloaderSetup setup;
    // Leaves the bus 25 ms after acknowledging the enter command, well after the tool has
    // read the acknowledgement, and is back 25 ms later, well before the rescan.
    setup.restartDelay = 25ms;
    return setup;
}

// The window on simulated converters, shown (which starts the link's worker threads).
class UsbDlgTest : public ::testing::Test {
protected:
    // The chooser stands in for the file dialog, which would wait for a user: Browse gets
    // chosenFile at once, and the calls are counted.
    void makeWindow() {
        dialog = std::make_unique<CUsbDlg>(simulation.backend(), FastTiming());
        dialog->setFileChooser([this](QWidget*) {
            ++chooserCalls;
            return chosenFile;
        });
        dialog->show();
    }
    // The window goes first. Left to the members' own order, the message recorder, declared after
    // it, would be destroyed while the window still exists.
    void TearDown() override { dialog.reset(); }

    template <typename Widget>
    Widget* child(const char* name) {
        // The search is by class as well as name, so a widget of another class counts as not
        // found. The null is still returned after the failure is recorded.
        auto* widget = dialog->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The whole status, which the label may show cut short.
    QString status() { return dialog->statusText(); }
    bool connectEnabled() { return child<QPushButton>("connect")->isEnabled(); }
    bool disconnectEnabled() { return child<QPushButton>("disconnect")->isEnabled(); }
    QLineEdit* path() { return child<QLineEdit>("packagePath"); }
    // Sends a mouse press and release to the button, so a disabled one does not react.
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Waits until the worker's handler (a version query, an upgrade) has ended.
    void waitIdle() { ASSERT_TRUE(eventually([&] { return !dialog->isBusy(); })); }

    // Pumps the UI thread until `done` holds; false after ten seconds.
    template <typename Pred>
    bool eventually(Pred done) {
        // The condition is tested before the first event is handled: if it holds already, nothing
        // is processed. Handling events is what delivers the calls that worker threads queue for
        // the window.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    void drop(const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        drop(urls);
    }
    void drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &dropped);
    }

    sim::LoaderSimulation simulation;
    std::unique_ptr<CUsbDlg> dialog;
    platform::ScopedMessageRecorder messages;
    std::string chosenFile;
    int chooserCalls = 0;
};

TEST_F(UsbDlgTest, EveryControlOfTheTemplateSitsAtItsPlaceWithItsText) {
    makeWindow();
    EXPECT_EQ(dialog->windowTitle(), "Flashlane");
    EXPECT_EQ(dialog->size(), QSize(660, 256));  // 440 x 171 dialog units of 9-point 宋体

    // Spot checks in pixels, worked out by hand from the template.
    EXPECT_EQ(child<QPushButton>("connect")->geometry(), QRect(28, 39, 90, 40));
    EXPECT_EQ(child<QLineEdit>("packagePath")->geometry(), QRect(211, 39, 367, 22));
    EXPECT_EQ(child<QProgressBar>("progress")->geometry(), QRect(285, 79, 327, 24));
    EXPECT_EQ(child<QLabel>("fpgaVersionText")->geometry(), QRect(339, 202, 282, 15));

    // Every control of the template: shown, at its rectangle, with its text.
    const std::map<UsbDlgControl, const char*> names{
        {UsbDlgControl::UsbSettingsGroup, "usbSettings"}, {UsbDlgControl::Connect, "connect"},
        {UsbDlgControl::Disconnect, "disconnect"},        {UsbDlgControl::StatusLabel, "statusLabel"},
        {UsbDlgControl::StatusText, "statusText"},        {UsbDlgControl::LoadFileGroup, "loadUpgradeFile"},
        {UsbDlgControl::PackagePath, "packagePath"},      {UsbDlgControl::Browse, "browse"},
        {UsbDlgControl::Upgrade, "upgrade"},              {UsbDlgControl::Progress, "progress"},
        {UsbDlgControl::VersionGroup, "versionMessage"},  {UsbDlgControl::McuVersionButton, "mcuVersion"},
        {UsbDlgControl::McuVersionText, "mcuVersionText"}, {UsbDlgControl::FpgaVersionButton, "fpgaVersion"},
        {UsbDlgControl::FpgaVersionText, "fpgaVersionText"}};
    // A control added to the template without a name in the map fails here, before names.at()
    // would throw for it.
    ASSERT_EQ(names.size(), UsbDlgTemplate().size());
    for (const auto& control : UsbDlgTemplate()) {
        // Looked up as a plain QWidget, since the template mixes classes; the casts below then
        // pick the text property that fits.
        auto* widget = child<QWidget>(names.at(control.id));
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(names.at(control.id));
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(widget->geometry(), UsbDlgRectToPixels(control.rect));
        const QString text = QString::fromUtf8(control.text);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), text);
        }
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_EQ(group->title(), text);
        }
    }
    // The loop compares the texts of buttons and groups alone, so this label is checked by itself.
    EXPECT_EQ(child<QLabel>("statusLabel")->text(), "Status:");

    // The hidden controls are there and stay hidden.
    for (const char* name : {"exit", "logGroup", "messageLog", "clearLog", "vid", "pid", "pvn", "vidLabel", "pidLabel",
                             "pvnLabel", "mcuOption", "fpgaOption"}) {
        auto* widget = child<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        // isHidden() asks whether the widget itself was hidden. A test of isVisible() would also
        // pass for one that is merely inside a hidden parent.
        EXPECT_TRUE(widget->isHidden()) << name;
    }
    EXPECT_EQ(child<QPushButton>("exit")->text(), "退  出");
    EXPECT_EQ(child<QPushButton>("clearLog")->text(), "清  除");
    EXPECT_EQ(child<QGroupBox>("logGroup")->title(), "接收信息");
}

// The title bar's and task bar's icon: the window system gets all its sizes in one request,
// which holds at most 65535 four-byte words (a 256-pixel picture alone is more: no icon).
TEST_F(UsbDlgTest, TheWindowIconHasTheSizesTitleBarsUseInOneRequest) {
    makeWindow();
    const QIcon icon = dialog->windowIcon();
    const QList<QSize> expected{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    EXPECT_EQ(icon.availableSizes(), expected);
    qint64 words = 0;
    for (const QSize& size : icon.availableSizes()) {
        const QImage picture = icon.pixmap(size).toImage();
        EXPECT_EQ(picture.size(), size);
        EXPECT_TRUE(picture.hasAlphaChannel());
        words += 2 + qint64(size.width()) * size.height();
    }
    EXPECT_LT(words, 65535);
}

TEST_F(UsbDlgTest, OpensDisconnectedWithBothButtonsEnabledAndTheIdFieldsSet) {
    makeWindow();
    EXPECT_EQ(status(), "Disconnected");
    EXPECT_TRUE(connectEnabled());
    // Disconnect is enabled at the start though nothing is connected; from the first use of either
    // button on, one of the two is disabled.
    EXPECT_TRUE(disconnectEnabled());
    EXPECT_EQ(path()->text(), "");
    EXPECT_EQ(child<QProgressBar>("progress")->value(), 0);
    EXPECT_EQ(child<QLabel>("mcuVersionText")->text(), "");
    EXPECT_EQ(child<QLabel>("fpgaVersionText")->text(), "");
    EXPECT_TRUE(child<QRadioButton>("mcuOption")->isChecked());
    EXPECT_EQ(child<QLineEdit>("vid")->text(), "0483");
    EXPECT_EQ(child<QLineEdit>("pid")->text(), "5750");
    EXPECT_EQ(child<QLineEdit>("pvn")->text(), "0200");
}

TEST_F(UsbDlgTest, ConnectDisconnectAndRemovalDriveStatusAndButtons) {
    auto device = simulation.addBootloader(FastLoader());
    makeWindow();

    // Disconnect before any Connect.
    click("disconnect");
    EXPECT_EQ(status(), "Disconnected");
    EXPECT_TRUE(connectEnabled());
    // Disconnecting with nothing connected still sets the buttons, which disables Disconnect.
    EXPECT_FALSE(disconnectEnabled());

    click("connect");
    EXPECT_EQ(status(), "Connected");
    EXPECT_FALSE(connectEnabled());
    EXPECT_TRUE(disconnectEnabled());
    EXPECT_TRUE(dialog->logText().contains("读访问打开设备成功"));
    EXPECT_TRUE(dialog->logText().contains("写访问打开设备成功"));

    // The query runs on a worker, so its text can be read only after waitIdle(); the connection
    // above was complete when the click returned.
    click("mcuVersion");
    waitIdle();
    EXPECT_EQ(child<QLabel>("mcuVersionText")->text(), "MCU current version:V2.3");
    click("fpgaVersion");
    waitIdle();
    // The space at the end belongs to the text.
    EXPECT_EQ(child<QLabel>("fpgaVersionText")->text(), "FPGA current version:V1.2 ");

    click("disconnect");
    EXPECT_EQ(status(), "Disconnected");
    EXPECT_TRUE(connectEnabled());
    EXPECT_FALSE(disconnectEnabled());

    // The device goes away while connected.
    click("connect");
    ASSERT_EQ(status(), "Connected");
    // No click follows: the window has to learn of the removal by itself, which needs events to be
    // handled.
    device->unplugNow();
    EXPECT_TRUE(eventually([&] { return status() == "Disconnected"; }));
    EXPECT_TRUE(connectEnabled());
    EXPECT_FALSE(disconnectEnabled());

    // Nothing left to find: the buttons keep their state.
    click("connect");
    EXPECT_EQ(status(), "Device not found");
    EXPECT_TRUE(connectEnabled());
    EXPECT_FALSE(disconnectEnabled());
    // Neither the removal nor the failed search opens a message box; the status line says it.
    EXPECT_TRUE(messages.shown().empty());
}

// The hidden ID fields as the window holds them when a handler starts are what every scan
// checks: Connect's, and the rescan of an MCU image during the upgrade on the worker.
TEST_F(UsbDlgTest, EveryScanChecksTheHiddenIdFieldsAndWritesBackTheirNormalisedTexts) {
    auto device = simulation.addBootloader(FastLoader());
    makeWindow();
    child<QLineEdit>("vid")->setText("483");
    child<QLineEdit>("pvn")->setText("zz");
    const QString pvnMessage = QString::fromUtf8("产品版本号(PVN)输入格式错误。请重新输入。");

    click("connect");
    EXPECT_EQ(status(), "Connected");  // the outcome does not stop the scan
    EXPECT_EQ(child<QLineEdit>("vid")->text(), "0483");
    EXPECT_EQ(child<QLineEdit>("pvn")->text(), "zz");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().back().text, pvnMessage);

    child<QLineEdit>("pid")->setText("5750 ");  // five characters: rejected from now on
    drop(QStringList{QString::fromStdString(
        fpk::Write(fpk::TempPath("id-fields.fpk"), {.images = {{"Mcu_main", 1, {}, 0, fpk::Pattern(600, 1)}}}))});
    click("upgrade");
    waitIdle();
    QCoreApplication::processEvents();
    QStringList shown;
    for (const auto& message : messages.shown()) shown << message.text;
    EXPECT_EQ(shown, (QStringList{pvnMessage, QString::fromUtf8("产品ID(PID)输入格式错误。请重新输入。"), pvnMessage,
                                  "Upgrade success, please restart device"}));
}

// A report log that can no longer be written (a full disk) is said in the status, after what
// the handler in progress says, and the window goes on.
TEST_F(UsbDlgTest, AReportLogThatFailsIsAddedToTheStatusOnce) {
    simulation.addBootloader(FastLoader());
    std::string error;
    auto trace = platform::ReportTrace::Open("/dev/full", error);
    ASSERT_TRUE(trace) << error;
    platform::TracingBackend traced(simulation.backend(), trace);
    dialog = std::make_unique<CUsbDlg>(traced, FastTiming());
    dialog->show();
    trace->setFailureHandler([this](const std::string& message) { dialog->showReportLogFailure(message); });
    testing::internal::CaptureStderr();
    click("connect");  // the enumeration's DEV lines fail on the UI thread
    const QString failed = "Connected\ncannot write the report log /dev/full: No space left on device; no more "
                           "reports are logged";
    EXPECT_TRUE(eventually([&] { return status() == failed; })) << status().toStdString();
    click("mcuVersion");  // its reports fail to be logged on the worker threads: said no more
    waitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>("mcuVersionText")->text(), "MCU current version:V2.3");  // it went on
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(program_invocation_short_name) +
                  ": cannot write the report log /dev/full: No space left on device; no more reports are logged\n");
    // The box is too small for all of it: it shows the status and the failure's cause whole,
    // eliding what lies around it, each line within the box; the tooltip has it all.
    auto* label = child<QLabel>("statusText");
    EXPECT_EQ(label->toolTip(), failed);
    const QString shown = label->text();
    EXPECT_TRUE(shown.startsWith("Connected\n")) << shown.toStdString();
    EXPECT_TRUE(QString(shown).replace('\n', ' ').contains("No space left on device")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    const QFontMetrics metrics(label->font());
    const QStringList lines = shown.split('\n');
    EXPECT_LE(lines.size() * metrics.lineSpacing(), label->height()) << shown.toStdString();
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), label->width()) << line.toStdString();
    trace->setFailureHandler(nullptr);
}

TEST_F(UsbDlgTest, ALongStatusIsCutToItsBoxAndShownWholeOnHover) {
    auto setup = FastLoader();
    // The converter is found but cannot be opened, which gives a status too long for its box.
    setup.permissionDenied = true;
    simulation.addBootloader(setup);
    makeWindow();
    click("connect");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(status(), messages.shown().front().text);
    EXPECT_TRUE(status().startsWith("Device found but cannot be opened"));

    auto* label = child<QLabel>("statusText");
    // The tool tip holds the whole text, while the label's own text ends in an ellipsis (U+2026)
    // where it was cut.
    EXPECT_EQ(label->toolTip(), status());
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // Every line it shows fits the box.
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split('\n');
    // Height is checked through the number of lines times their spacing, then width line by line
    // in the label's own font.
    EXPECT_LE(lines.size() * metrics.lineSpacing(), label->height());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), label->width()) << line.toStdString();
}

TEST_F(UsbDlgTest, TheCloseBoxDisconnectsButEnterAndEscEndWithoutIt) {
    simulation.addBootloader(FastLoader());
    makeWindow();
    click("connect");
    // The link's own flag is read as well as the status text, because the text alone would not
    // show whether the converter was released.
    ASSERT_EQ(dialog->tool().link().connected.load(), 1);
    EXPECT_TRUE(dialog->close());
    EXPECT_EQ(dialog->tool().link().connected.load(), 0);
    EXPECT_EQ(status(), "Disconnected");

    // Both keys take the window away with the connection still open, unlike the close box above.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        dialog->show();
        click("connect");
        ASSERT_EQ(status(), "Connected");
        QTest::keyClick(path(), key);
        EXPECT_FALSE(dialog->isVisible()) << key;
        EXPECT_EQ(dialog->tool().link().connected.load(), 1) << key;
        // Called directly, as the window is hidden by now. It releases the converter so that the
        // next key starts with Connect enabled.
        dialog->OnDisconnect();
    }
}

TEST_F(UsbDlgTest, BrowseTakesTheChosenPathAndComplainsWhenItDoesNotOpen) {
    makeWindow();
    const std::string package = fpk::Write(fpk::TempPath("browse.fpk"), fpk::Package{});
    const std::string fifo = fpk::TempPath("browse-fifo.fpk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string temp = QDir::tempPath().toStdString();
    const struct {
        std::string chosen;
        std::string pathAfter;
        bool complains;
    } cases[] = {
        {package, package, false},
        {"", package, true},  // cancelled: the path stays
        {package + ".missing", package + ".missing", true},
        {temp, temp, true},  // a directory is no file
        {fifo, fifo, true},                          // nor is a FIFO, which is not waited on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const size_t before = messages.shown().size();
        chosenFile = c.chosen;
        click("browse");
        EXPECT_EQ(path()->text(), QString::fromStdString(c.pathAfter));
        if (c.complains) {
            ASSERT_EQ(messages.shown().size(), before + 1);
            EXPECT_EQ(messages.shown().back().text, "Please chose a file！");
            EXPECT_EQ(messages.shown().back().caption, "Flashlane");
        } else {
            EXPECT_EQ(messages.shown().size(), before);
        }
    }
    EXPECT_EQ(chooserCalls, 5);
}

// A file name that is not valid UTF-8 is opened as the bytes it is, whichever way it came:
// the command line, the file dialog or a drop (file:///.../caf%E9.fpk). Beside it lies the
// file whose name is the same text in UTF-8 ("caf\uFFFD.fpk"), which is no package: taking
// the name as text would write, or here fail on, that one.
TEST_F(UsbDlgTest, PackageWhoseNameIsNotUtf8IsTheOneOpened) {
    simulation.addBootloader(FastLoader());
    makeWindow();
    click("connect");
    const std::string directory = fpk::TempPath("odd-names");
    std::filesystem::create_directory(directory);
    const std::string bytes = directory + "/caf\xe9.fpk";
    fpk::Write(bytes, {.images = {{"Fpga_main", 3, {}, 0, fpk::Pattern(600, 1)}}});
    const std::string lookalike = directory + "/caf\xef\xbf\xbd.fpk";
    std::ofstream(lookalike) << "not a package";
    const QString shown = QFile::decodeName(QByteArray::fromStdString(bytes));
    ASSERT_EQ(shown, QFile::decodeName(QByteArray::fromStdString(lookalike)));
    const QUrl url = QUrl::fromEncoded("file://" + QByteArray::fromStdString(bytes).toPercentEncoding("/"));
    ASSERT_TRUE(url.toEncoded().endsWith("/caf%E9.fpk")) << url.toEncoded().toStdString();
    const std::function<void()> ways[] = {
        [&] { dialog->setInitialPackagePath(bytes); },
        [&] {
            chosenFile = bytes;
            click("browse");
        },
        [&] { drop(QList<QUrl>{url, QUrl::fromLocalFile(QString::fromStdString(lookalike))}); },
    };
    for (const auto& way : ways) {
        const size_t before = messages.shown().size();
        way();
        EXPECT_EQ(path()->text(), shown);
        click("upgrade");
        waitIdle();
        ASSERT_EQ(messages.shown().size(), before + 1);
        EXPECT_EQ(messages.shown().back().text, "Upgrade success, please restart device");
    }
}

// "..." opens the dialog that lists names as bytes: the package it chooses is the one opened.
TEST_F(UsbDlgTest, TheFileDialogChoosesANameThatIsNotUtf8AsItsBytes) {
    simulation.addBootloader(FastLoader());
    dialog = std::make_unique<CUsbDlg>(simulation.backend(), FastTiming());
    dialog->show();
    click("connect");
    const std::string directory = fpk::TempPath("odd-names-dialog");
    std::filesystem::create_directory(directory);
    const std::string bytes = directory + "/caf\xe9.fpk";
    fpk::Write(bytes, {.images = {{"Fpga_main", 3, {}, 0, fpk::Pattern(600, 1)}}});
    std::ofstream(directory + "/caf\xef\xbf\xbd.fpk") << "not a package";

    int listed = -1;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<PackageFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(chooser->openDirectory(directory));
        auto* entries = chooser->findChild<QListWidget*>("entries");
        listed = entries->count();
        for (int row = 0; row < entries->count(); ++row)
            if (entries->item(row)->data(Qt::UserRole).toByteArray() == "caf\xe9.fpk") entries->setCurrentRow(row);
        QTest::mouseClick(chooser->findChild<QPushButton*>("open"), Qt::LeftButton);
    });
    click("browse");
    EXPECT_EQ(listed, 3);  // "..", and both names
    EXPECT_EQ(path()->text(), QFile::decodeName(QByteArray::fromStdString(bytes)));
    EXPECT_TRUE(messages.shown().empty());
    click("upgrade");
    waitIdle();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().back().text, "Upgrade success, please restart device");
}

TEST_F(UsbDlgTest, TypingIsLimitedToOneCharacterButDroppedPathsAreTakenWhole) {
    makeWindow();
    path()->setFocus();
    QTest::keyClicks(path(), "abc");
    // Of the three letters typed, the first fills the field and the others are refused.
    EXPECT_EQ(path()->text(), "a");

    // The first of three dropped files, however long its path.
    const QString longPath = "/tmp/" + QString(300, 'x') + "/first.fpk";
    drop({longPath, "/tmp/second.fpk", "/tmp/third.fpk"});
    // The limit applies to typing: a path of over 300 characters arrives complete when dropped.
    EXPECT_EQ(path()->text(), longPath);

    // The user cannot lengthen it, but can shorten it.
    path()->end(false);
    QTest::keyClicks(path(), "z");
    EXPECT_EQ(path()->text(), longPath);
    QTest::keyClick(path(), Qt::Key_Backspace);
    // Backspace removes one character and the rest stays, so the limit is not applied to the old
    // text again.
    EXPECT_EQ(path()->text(), longPath.chopped(1));

    // Something that is no local file is not taken.
    QMimeData web;
    // A web address is refused when the drag enters the window, before a drop could happen.
    web.setUrls({QUrl("https://example.org/fw.fpk")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(UsbDlgTest, HiddenOptionsClearThePathAndClearEmptiesTheLog) {
    makeWindow();
    for (const char* option : {"mcuOption", "fpgaOption"}) {
        dialog->OnDropFiles({"/tmp/fw.fpk"});
        // The option is hidden, so click() is called on the button itself rather than sending
        // mouse events to a place on the screen.
        child<QRadioButton>(option)->click();
        // The field then holds a single space, not an empty text.
        EXPECT_EQ(path()->text(), " ") << option;
    }

    dialog->AppendLog("first", false, true);
    dialog->AppendLog("second", true, false);
    // The second argument of AppendLog() adds the time, the third a line break: "first" is
    // followed by a break and no time, "second" by a time and no break.
    EXPECT_TRUE(QRegularExpression("^first\nsecond \\(\\d\\d:\\d\\d:\\d\\d\\)$").match(dialog->logText()).hasMatch())
        << dialog->logText().toStdString();
    child<QPushButton>("clearLog")->click();
    EXPECT_EQ(dialog->logText(), "");
    dialog->AppendLog("fresh", false, false);
    EXPECT_EQ(dialog->logText(), "fresh");

    // A line from another thread arrives through the UI thread's queue.
    std::thread([this] { dialog->AppendLog(" 00 A5 6C ", false, true); }).join();
    // The join above shows that the call has returned, not that the text is there: it appears once
    // this thread handles its events. The line continues "fresh", which was added without a break.
    EXPECT_TRUE(eventually([&] { return dialog->logText() == "fresh 00 A5 6C \n"; }));
}

TEST_F(UsbDlgTest, UpgradeRefusesPathsWithoutThePackageExtension) {
    simulation.addBootloader(FastLoader());
    makeWindow();
    click("connect");
    // The extension is looked for in the file's name, with its letter case, and need not end it.
    // So fw.fpkx passes and fails on opening, with a message and its path kept, while .fpk in a
    // directory's name does not count. A refused path is replaced by a space without a message.
    const struct {
        const char* path;
        const char* pathAfter;
        const char* message;
    } cases[] = {
        {"/tmp/fw.FPK", " ", nullptr},  // letter case counts
        {"/tmp/fw", " ", nullptr},
        {"/tmp/dir.fpk/fw", " ", nullptr},
        {"/tmp/missing-package.fpkx", "/tmp/missing-package.fpkx", "Open file failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Called directly, without drag events, as the path alone matters here.
        dialog->OnDropFiles({c.path});
        const size_t before = messages.shown().size();
        click("upgrade");
        waitIdle();
        EXPECT_EQ(path()->text(), c.pathAfter);
        if (c.message) {
            ASSERT_EQ(messages.shown().size(), before + 1);
            EXPECT_EQ(messages.shown().back().text, c.message);
        } else {
            EXPECT_EQ(messages.shown().size(), before);
        }
        // The refusal leaves the version buttons working.
        dialog->setMcuVersionText("");
        // The label was emptied just before, so the version found in it below comes from this
        // query and not from an earlier round.
        click("mcuVersion");
        waitIdle();
        EXPECT_EQ(child<QLabel>("mcuVersionText")->text(), "MCU current version:V2.3");
    }
}

TEST_F(UsbDlgTest, DuringAnUpgradeTheWindowRepaintsAndAnswersWithItsButtonsDisabled) {
    auto device = simulation.addBootloader(FastLoader());
    makeWindow();
    click("connect");
    fpk::Package package;
    package.images = {{"Fpga_main", 3, {}, 0, fpk::Pattern(20 * 512, 1)}, {"mcu_app", 2, {}, 0x08004000, fpk::Pattern(3000, 2)}};
    dialog->OnDropFiles({fpk::Write(fpk::TempPath("window.fpk"), package)});

    // Expose events that reach the window (which then puts its painted image back on the
    // screen) while the converter has not yet got the whole package.
    struct ExposeRecorder : QObject {
        sim::BootloaderDevice* device = nullptr;
        int exposedDuringTheUpgrade = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Expose && device->images().size() < 2) ++exposedDuringTheUpgrade;
            return false;
        }
    } recorder;
    recorder.device = device.get();
    dialog->windowHandle()->installEventFilter(&recorder);

    // At the fifth data block: another window uncovers this one, the user presses the close
    // box, and a look at the buttons, all as queued events, as the window system sends them.
    // The upgrade waits at that block until the window has handled them (or two seconds).
    const char* buttons[] = {"connect", "disconnect", "browse", "upgrade", "mcuVersion", "fpgaVersion"};
    std::vector<bool> enabledWhileBusy;
    bool busyWhenLooked = false;
    size_t imagesWhenLooked = 0;
    std::atomic<bool> looked{false};
    std::atomic<int> blocks{0};
    device->setFrameObserver([&](uint8_t command) {
        if (command != 0x41 || ++blocks != 5) return;
        QCoreApplication::postEvent(dialog->windowHandle(), new QExposeEvent(QRegion(dialog->rect())));
        QCoreApplication::postEvent(dialog.get(), new QCloseEvent);
        QMetaObject::invokeMethod(dialog.get(), [&] {
            busyWhenLooked = dialog->isBusy();
            imagesWhenLooked = device->images().size();
            for (const char* name : buttons) enabledWhileBusy.push_back(child<QPushButton>(name)->isEnabled());
            EXPECT_FALSE(path()->isEnabled());
            looked = true;
        }, Qt::QueuedConnection);
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!looked && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    });

    click("upgrade");
    EXPECT_TRUE(dialog->isBusy());
    waitIdle();

    EXPECT_GE(recorder.exposedDuringTheUpgrade, 1);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(busyWhenLooked);
    EXPECT_LT(imagesWhenLooked, 2u);
    EXPECT_EQ(enabledWhileBusy, std::vector<bool>(std::size(buttons), false));
    // The close request was answered while the upgrade ran, and refused.
    ASSERT_GE(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown().front().text, CUsbDlg::BusyCloseText());
    EXPECT_TRUE(dialog->isVisible());

    // The upgrade went on to its end.
    EXPECT_EQ(child<QProgressBar>("progress")->value(), 100);
    ASSERT_EQ(device->images().size(), 2u);
    EXPECT_EQ(device->images()[1].bytes, package.images[1].data);
    EXPECT_EQ(messages.shown().back().text, "Upgrade success, please restart device");
    EXPECT_EQ(messages.shown().back().caption, "Upgrade success");
    // Still connected, through the rescan of the MCU image, and the buttons work again.
    EXPECT_EQ(dialog->tool().link().connected.load(), 1);
    EXPECT_EQ(status(), "Upgrading...");
    EXPECT_TRUE(dialog->logText().contains("升级成功"));
    EXPECT_FALSE(connectEnabled());
    EXPECT_TRUE(disconnectEnabled());
    EXPECT_TRUE(child<QPushButton>("upgrade")->isEnabled());
    EXPECT_TRUE(path()->isEnabled());
}

TEST_F(UsbDlgTest, ACloseRequestDuringAVersionQueryIsCarriedOutWhenItHasEnded) {
    auto setup = FastLoader();
    // Long enough for the close request to arrive while the query runs, and below the reply limit
    // of 150 ms, so that the query still succeeds.
    setup.replyDelay = 80ms;
    simulation.addBootloader(setup);
    makeWindow();
    click("connect");
    click("mcuVersion");
    ASSERT_TRUE(dialog->isBusy());
    // close() returns false because the window does not close now, but the request is remembered.
    EXPECT_FALSE(dialog->close());
    EXPECT_TRUE(dialog->isVisible());

    EXPECT_TRUE(eventually([&] { return !dialog->isVisible(); }));
    // The query was allowed to finish: its answer reached the label before the window closed.
    EXPECT_EQ(child<QLabel>("mcuVersionText")->text(), "MCU current version:V2.3");
    EXPECT_EQ(dialog->tool().link().connected.load(), 0);  // the close box's disconnect step
    // No message box here, unlike a close request during an upgrade, which is refused with one.
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace

TEST_F(UsbDlgTest, EveryControlHasAnAccessibleNameAndLabelsNameTheirFields) {
    makeWindow();
    // Comparing with an empty list, rather than testing for emptiness, prints the names of the
    // offending controls on failure.
    EXPECT_EQ(ControlsWithoutName(dialog.get()), std::vector<std::string>{});
    EXPECT_EQ(AccessibleName(child<QPushButton>("browse")), "Choose the upgrade file");
    // This field is hidden and so is skipped by the search above; its name is checked by itself.
    EXPECT_EQ(AccessibleName(child<QLineEdit>("vid")), "VID");
    // The buddy ties the label to the text it describes, which lets a screen reader announce them
    // together.
    EXPECT_EQ(child<QLabel>("statusLabel")->buddy(), child<QLabel>("statusText"));
}
