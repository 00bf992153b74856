#pragma once
// The main window of Flashlane: connection buttons and status, the package path with "...",
// the Upgrade button and its progress bar, the two version queries, and the controls that
// the program keeps hidden (message log, ID fields, MCU/FPGA options). It implements what
// the upgrade core needs from a window and hands the button presses to the core.
//
// The handlers that wait for the converter (the version queries and the upgrade) run on a
// worker thread, one at a time, while the window goes on painting and answering the window
// manager with its buttons disabled. What they show reaches the window as queued calls, in
// the order they made them; what they read (the package path, the ID fields) comes from
// copies taken when they started. A close request meanwhile is answered: during an upgrade
// it is refused with a message, during a version query it is carried out when the query
// has ended.

#include "platform/hid/HidBackend.h"
#include "upgrade/core/IdField.h"
#include "upgrade/core/UpgradeTiming.h"
#include "upgrade/core/UpgradeUi.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TypedLengthLimit;

namespace flashlane {
class UpgradeTool;
}

class CUsbDlg : public QDialog, public flashlane::UpgradeUi {
    Q_OBJECT
public:
    // `backend` must outlive the window.
    explicit CUsbDlg(platform::HidBackend& backend, flashlane::UpgradeTiming timing = {},
                     QWidget* parent = nullptr);
    ~CUsbDlg() override;

    // Asks for the file of "..."; returns the chosen path as its bytes, or nothing when the
    // user cancelled. Tests replace it.
    using FileChooser = std::function<std::string(QWidget* owner)>;
    void setFileChooser(FileChooser chooser);

    // A path given on the command line (a package opened from the desktop), as its bytes.
    void setInitialPackagePath(const std::string& path);

    // Handlers of the controls.
    void OnConnect();
    void OnDisconnect();
    void OnBrowse();
    // The dropped files' paths, as bytes.
    void OnDropFiles(const std::vector<std::string>& paths);
    void OnUpgrade();
    void QueryMcuVersion();
    void QueryFpgaVersion();
    void OnClearLog();
    void OnSelectMcu();
    void OnSelectFpga();
    void OnAbout();

    // True while a version query or an upgrade runs on the worker thread.
    bool isBusy() const { return busy_; }
    // The whole status text (the window may show it shortened).
    QString statusText() const;
    // The message log's text, lines ended by "\n".
    QString logText() const;
    flashlane::UpgradeTool& tool() { return *tool_; }

    // flashlane::UpgradeUi
    void AppendLog(const std::string& text, bool withTime, bool withNewline) override;
    void postToUiThread(std::function<void()> task) override;
    void setStatusText(const std::string& text) override;
    // Adds to the status, on a line of its own, why the report log (--trace) is no longer
    // written, once the handler in progress has set its status; the next status replaces both.
    // Any thread.
    void showReportLogFailure(const std::string& message);
    void setMcuVersionText(const std::string& text) override;
    void setFpgaVersionText(const std::string& text) override;
    // The path to open: the bytes of the file chosen, dropped or given on the command line
    // while the field shows it, else the field's text in UTF-8.
    std::string packagePathText() const override;
    void setPackagePathText(const std::string& text) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressPosition(int position) override;
    void setButtonEnabled(flashlane::LinkButton button, bool enabled) override;
    void showMessage(const flashlane::UiMessage& message) override;
    void setIdFieldText(flashlane::IdField field, const std::string& text) override;
    void focusAndSelectIdField(flashlane::IdField field) override;

    // The text of the message that refuses to close the window during an upgrade.
    static QString BusyCloseText();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Work { VersionQuery, Upgrade };
    // Runs `handler` on the worker thread, unless one runs already.
    void runOnWorker(Work work, std::function<void()> handler);
    // UI thread, when the worker's handler has returned (after everything it showed).
    void workerDone();
    void setBusy(bool busy);
    // The buttons and the path field as busy_ and the core's wishes say.
    void updateControls();
    // A request to end the window while busy: refused with a message during an upgrade,
    // carried out by `end` afterwards during a version query.
    void deferEnd(std::function<void()> end);

    bool onUiThread() const;
    // Runs `change` now on the UI thread, or queues it there from the worker.
    void onUi(std::function<void()> change);

    void createVisibleControls();
    void createHiddenControls();
    void OnShowWindow();
    void appendLogNow(const QString& text);
    QLineEdit* idField(flashlane::IdField field) const;
    // The hidden ID fields' texts, for the scan a handler starts (UI thread).
    flashlane::IdFieldTexts idFieldTexts() const;
    // UI thread: the field shows `bytes` as text and the path keeps them.
    void showPackagePath(const std::string& bytes);
    std::string currentPackagePath() const;

    QGroupBox* usbGroup_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QPushButton* disconnectButton_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* statusText_ = nullptr;
    QGroupBox* loadGroup_ = nullptr;
    QLineEdit* packagePath_ = nullptr;
    TypedLengthLimit* packagePathLimit_ = nullptr;
    std::string packagePathBytes_;  // what the field shows as packagePathShown_
    QString packagePathShown_;
    QPushButton* browseButton_ = nullptr;
    QPushButton* upgradeButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QGroupBox* versionGroup_ = nullptr;
    QPushButton* mcuVersionButton_ = nullptr;
    QLabel* mcuVersionText_ = nullptr;
    QPushButton* fpgaVersionButton_ = nullptr;
    QLabel* fpgaVersionText_ = nullptr;

    // Present, never shown.
    QPushButton* exitButton_ = nullptr;
    QGroupBox* logGroup_ = nullptr;
    QPlainTextEdit* messageLog_ = nullptr;
    QPushButton* clearLogButton_ = nullptr;
    QLineEdit* vidField_ = nullptr;
    QLineEdit* pidField_ = nullptr;
    QLineEdit* pvnField_ = nullptr;
    QRadioButton* mcuOption_ = nullptr;
    QRadioButton* fpgaOption_ = nullptr;

    std::unique_ptr<flashlane::UpgradeTool> tool_;
    FileChooser fileChooser_;
    bool shownOnce_ = false;

    // "Connect" and "Disconnect" as the core wants them; shown so when not busy.
    bool connectWanted_ = true;
    bool disconnectWanted_ = true;

    bool busy_ = false;
    Work work_ = Work::VersionQuery;
    std::thread worker_;
    std::function<void()> pendingEnd_;  // a close put off until the worker is done

    // What the worker reads, copied when it starts and kept current by its own changes.
    mutable std::mutex copiesMutex_;
    std::string packagePathCopy_;
};
