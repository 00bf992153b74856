#include "upgrade/app/CUsbDlg.h"

#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/hid/ReportTrace.h"
#include "upgrade/app/CAboutDlg.h"
#include "upgrade/app/ElidedText.h"
#include "upgrade/app/FlashlaneIcon.h"
#include "upgrade/app/PackageFileDialog.h"
#include "upgrade/app/PathBytes.h"
#include "widgets/TypedLengthLimit.h"
#include "upgrade/app/UsbDlgLayout.h"
#include "upgrade/core/UpgradeTool.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QThread>
#include <QTime>
#include <QUrl>

namespace {

const QString kCaption = QStringLiteral("Flashlane");

// The size is passed on, so a zero byte inside the text does not end it early.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// 9-point "宋体" as the template asks; where it is missing, a CJK font of the system.
QFont TemplateFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
}

template <typename Widget>
Widget* Place(Widget* widget, UsbDlgControl id, const char* objectName) {
    // Positions are absolute pixels worked out from the template; no layout moves the controls,
    // which suits a window of fixed size. Returning the widget's own type lets creation, placing
    // and assignment stand in one expression.
    widget->setObjectName(QLatin1String(objectName));
    widget->setGeometry(UsbDlgRectToPixels(UsbDlgControlTemplate(id).rect));
    return widget;
}

QString TemplateText(UsbDlgControl id) { return QString::fromUtf8(UsbDlgControlTemplate(id).text); }

}  // namespace

CUsbDlg::CUsbDlg(platform::HidBackend& backend, flashlane::UpgradeTiming timing, QWidget* parent)
    : QDialog(parent) {
    // The dialog opens where the last file was chosen, first in the current directory.
    fileChooser_ = [folder = std::string()](QWidget* owner) mutable {
        PackageFileDialog dialog(folder, owner);
        const bool chosen = dialog.exec() == QDialog::Accepted;
        folder = dialog.directory();
        return chosen ? dialog.chosenPath() : std::string();
    };
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(TemplateFont());
    setFixedSize(UsbDlgSizeToPixels(kUsbDlgWidth, kUsbDlgHeight));
    setAcceptDrops(true);

    createVisibleControls();
    createHiddenControls();
    // Group boxes as the template draws them: the caption sits on the frame's top line, so
    // the frame fills the rectangle of the template.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.6em; }"
                                 "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                 " left: 6px; padding: 0 2px; }"));

    tool_ = std::make_unique<flashlane::UpgradeTool>(backend, *this, timing);

    // Dialog initialisation: icons, the progress bar at 0, the hidden "MCU" option checked.
    setWindowIcon(FlashlaneIcon());
    progress_->setValue(0);
    mcuOption_->setChecked(true);
}

CUsbDlg::~CUsbDlg() {
    // A handler still running (the program is being ended during an upgrade) is let finish:
    // its steps are bounded by their time limits, and a converter left half written is worse
    // than a late exit. What it shows meanwhile goes nowhere.
    if (worker_.joinable()) worker_.join();
    // The worker threads call into this window: stop them while it is still whole.
    tool_.reset();
}

void CUsbDlg::createVisibleControls() {
    using C = UsbDlgControl;
    usbGroup_ = Place(new QGroupBox(TemplateText(C::UsbSettingsGroup), this), C::UsbSettingsGroup, "usbSettings");
    connectButton_ = Place(new QPushButton(TemplateText(C::Connect), this), C::Connect, "connect");
    disconnectButton_ = Place(new QPushButton(TemplateText(C::Disconnect), this), C::Disconnect, "disconnect");
    statusLabel_ = Place(new QLabel(TemplateText(C::StatusLabel), this), C::StatusLabel, "statusLabel");
    statusText_ = Place(new QLabel(this), C::StatusText, "statusText");
    statusText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusText_->setWordWrap(true);
    setStatusText("Disconnected");

    loadGroup_ = Place(new QGroupBox(TemplateText(C::LoadFileGroup), this), C::LoadFileGroup, "loadUpgradeFile");
    packagePath_ = Place(new QLineEdit(this), C::PackagePath, "packagePath");
    browseButton_ = Place(new QPushButton(TemplateText(C::Browse), this), C::Browse, "browse");
    upgradeButton_ = Place(new QPushButton(TemplateText(C::Upgrade), this), C::Upgrade, "upgrade");
    progress_ = Place(new QProgressBar(this), C::Progress, "progress");
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);

    versionGroup_ = Place(new QGroupBox(TemplateText(C::VersionGroup), this), C::VersionGroup, "versionMessage");
    mcuVersionButton_ = Place(new QPushButton(TemplateText(C::McuVersionButton), this), C::McuVersionButton, "mcuVersion");
    mcuVersionText_ = Place(new QLabel(this), C::McuVersionText, "mcuVersionText");
    fpgaVersionButton_ =
        Place(new QPushButton(TemplateText(C::FpgaVersionButton), this), C::FpgaVersionButton, "fpgaVersion");
    fpgaVersionText_ = Place(new QLabel(this), C::FpgaVersionText, "fpgaVersionText");
    for (QLabel* text : {mcuVersionText_, fpgaVersionText_}) text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // What a screen reader says: the labels name their fields, and the controls whose text
    // says little get their purpose.
    statusLabel_->setBuddy(statusText_);
    statusText_->setAccessibleName(QStringLiteral("Status"));
    packagePath_->setAccessibleName(QStringLiteral("Upgrade file"));
    browseButton_->setAccessibleName(QStringLiteral("Choose the upgrade file"));
    progress_->setAccessibleName(QStringLiteral("Upgrade progress"));
    mcuVersionText_->setAccessibleName(QStringLiteral("Current MCU version"));
    fpgaVersionText_->setAccessibleName(QStringLiteral("Current FPGA version"));

    connect(connectButton_, &QPushButton::clicked, this, &CUsbDlg::OnConnect);
    connect(disconnectButton_, &QPushButton::clicked, this, &CUsbDlg::OnDisconnect);
    connect(browseButton_, &QPushButton::clicked, this, &CUsbDlg::OnBrowse);
    connect(upgradeButton_, &QPushButton::clicked, this, &CUsbDlg::OnUpgrade);
    connect(mcuVersionButton_, &QPushButton::clicked, this, &CUsbDlg::QueryMcuVersion);
    connect(fpgaVersionButton_, &QPushButton::clicked, this, &CUsbDlg::QueryFpgaVersion);
}

// These controls stay out of sight but still do their work: idFieldText() reads the ID fields, and
// AppendLog() writes to messageLog_.
void CUsbDlg::createHiddenControls() {
    exitButton_ = new QPushButton(QStringLiteral("退  出"), this);
    exitButton_->setObjectName(QStringLiteral("exit"));
    logGroup_ = new QGroupBox(QStringLiteral("接收信息"), this);
    logGroup_->setObjectName(QStringLiteral("logGroup"));
    messageLog_ = new QPlainTextEdit(this);
    messageLog_->setObjectName(QStringLiteral("messageLog"));
    messageLog_->setReadOnly(true);
    messageLog_->setAccessibleName(QStringLiteral("Message log"));
    messageLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    clearLogButton_ = new QPushButton(QStringLiteral("清  除"), this);
    clearLogButton_->setObjectName(QStringLiteral("clearLog"));

    // The table points at the members themselves, so that the loop can store each new edit in
    // vidField_, pidField_ or pvnField_. Object names follow from it too: "vid" names the edit and
    // "vidLabel" its label.
    const struct {
        QLineEdit** field;
        const char* name;
        const char* label;
    } idFields[] = {{&vidField_, "vid", "VID"}, {&pidField_, "pid", "PID"}, {&pvnField_, "pvn", "PVN"}};
    QList<QWidget*> hidden{exitButton_, logGroup_, messageLog_, clearLogButton_};
    for (const auto& id : idFields) {
        *id.field = new QLineEdit(this);
        (*id.field)->setObjectName(QLatin1String(id.name));
        auto* label = new QLabel(QLatin1String(id.label), this);
        label->setObjectName(QLatin1String(id.name) + QStringLiteral("Label"));
        label->setBuddy(*id.field);
        (*id.field)->setAccessibleName(QLatin1String(id.label));
        hidden << *id.field << label;
    }
    mcuOption_ = new QRadioButton(QStringLiteral("MCU"), this);
    mcuOption_->setObjectName(QStringLiteral("mcuOption"));
    fpgaOption_ = new QRadioButton(QStringLiteral("FPGA"), this);
    fpgaOption_->setObjectName(QStringLiteral("fpgaOption"));
    hidden << mcuOption_ << fpgaOption_;
    // A child hidden explicitly stays hidden when its window is shown; without this, showing the
    // dialog would show these as well.
    for (QWidget* widget : hidden) widget->setHidden(true);

    // accept() ends in done(), so this button too is held back while a handler runs.
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(clearLogButton_, &QPushButton::clicked, this, &CUsbDlg::OnClearLog);
    connect(mcuOption_, &QRadioButton::clicked, this, &CUsbDlg::OnSelectMcu);
    connect(fpgaOption_, &QRadioButton::clicked, this, &CUsbDlg::OnSelectFpga);
}

void CUsbDlg::setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

void CUsbDlg::setInitialPackagePath(const std::string& path) { showPackagePath(path); }

void CUsbDlg::showPackagePath(const std::string& bytes) {
    // Keeps the exact bytes next to the text shown, so that currentPackagePath() can give them
    // back. The limiter exists only from the first show on; a path from the command line arrives
    // earlier and goes straight into the field.
    packagePathBytes_ = bytes;
    packagePathShown_ = PathText(bytes);
    if (packagePathLimit_)
        packagePathLimit_->setText(packagePathShown_);
    else
        packagePath_->setText(packagePathShown_);
}

std::string CUsbDlg::currentPackagePath() const {
    const QString text = packagePath_->text();
    // While the field still shows the text made from the bytes, the bytes are returned unchanged,
    // even if that text could not be turned back into them. After an edit the text itself counts,
    // as UTF-8.
    return text == packagePathShown_ ? packagePathBytes_ : text.toStdString();
}

// --- window events -----------------------------------------------------------------------

void CUsbDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. The flag also covers a later hide and show, so the field defaults are set and the
    // link workers started only once.
    if (!event->spontaneous() && !shownOnce_) {
        shownOnce_ = true;
        OnShowWindow();
    }
}

void CUsbDlg::OnShowWindow() {
    // The user may type one character into the path; paths arrive through "..." or a drop.
    packagePathLimit_ = new TypedLengthLimit(*packagePath_, 1);
    vidField_->setText(QStringLiteral("0483"));
    pidField_->setText(QStringLiteral("5750"));
    pvnField_->setText(QStringLiteral("0200"));
    tool_->StartLinkWorkers();
}

void CUsbDlg::closeEvent(QCloseEvent* event) {
    if (isBusy()) {
        event->ignore();
        // After a version query the stored call comes back into this method with the window no
        // longer busy, so the link is disconnected and the window closed just as on a first try.
        deferEnd([this] { close(); });
        return;
    }
    OnDisconnect();
    QDialog::closeEvent(event);
}

void CUsbDlg::done(int result) {
    // Enter, Esc and the hidden exit button: the same answer as the close box while busy.
    if (isBusy()) {
        // The result is captured, so an accept or reject that was put off still ends with the code
        // it asked for.
        deferEnd([this, result] { done(result); });
        return;
    }
    QDialog::done(result);
}

QString CUsbDlg::BusyCloseText() {
    return QStringLiteral("An upgrade is running. Closing Flashlane now would leave the converter half written; "
                          "close it when the upgrade has ended.");
}

// During an upgrade the request is answered with a message and dropped, so the user has to close
// again later. During a version query it is kept without a word, and workerDone() runs it. One
// request is held at most: Esc followed by the close box leaves only the close() call.
void CUsbDlg::deferEnd(std::function<void()> end) {
    if (work_ == Work::Upgrade)
        platform::ShowMessage(this, BusyCloseText(), kCaption, QMessageBox::Information);
    else
        pendingEnd_ = std::move(end);
}

void CUsbDlg::keyPressEvent(QKeyEvent* event) {
    // Enter that no focused button took is the dialog's OK: the window ends without the
    // disconnect step, as Esc (Cancel, in QDialog) does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is masked out so that both Enter keys count,
    // while Ctrl+Enter goes on to QDialog. QDialog would answer a plain Enter by clicking its
    // default button instead of ending the window.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CUsbDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The window's menu: the place of the system menu's About item.
    QMenu menu(this);
    menu.addAction(QStringLiteral("&About Flashlane..."), this, &CUsbDlg::OnAbout);
    menu.exec(event->globalPos());
}

void CUsbDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (isBusy()) return;  // the path is in use
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is tested, since OnDropFiles() uses the first path. A drag that is not
    // accepted here brings no drop.
    if (!urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

void CUsbDlg::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(UrlPathBytes(url));
    OnDropFiles(paths);
    event->acceptProposedAction();
}

// --- handlers -----------------------------------------------------------------------------

void CUsbDlg::OnConnect() {
    if (isBusy()) return;
    tool_->OnConnect(idFieldTexts());
}

void CUsbDlg::OnDisconnect() {
    if (isBusy()) return;
    tool_->OnDisconnect();
}

void CUsbDlg::OnUpgrade() {
    runOnWorker(Work::Upgrade, [tool = tool_.get(), ids = idFieldTexts()] { tool->OnUpgrade(ids); });
}

void CUsbDlg::QueryMcuVersion() {
    runOnWorker(Work::VersionQuery, [tool = tool_.get()] { tool->QueryMcuVersion(); });
}

void CUsbDlg::QueryFpgaVersion() {
    runOnWorker(Work::VersionQuery, [tool = tool_.get()] { tool->QueryFpgaVersion(); });
}

// --- the worker thread ----------------------------------------------------------------------

void CUsbDlg::runOnWorker(Work work, std::function<void()> handler) {
    if (isBusy()) return;
    if (worker_.joinable()) worker_.join();  // the last one has returned already
    {
        std::lock_guard lock(copiesMutex_);
        packagePathCopy_ = currentPackagePath();
    }
    work_ = work;
    setBusy(true);
    worker_ = std::thread([this, handler = std::move(handler)] {
        handler();
        // Queued after everything the handler showed.
        QMetaObject::invokeMethod(this, [this] { workerDone(); }, Qt::QueuedConnection);
    });
}

void CUsbDlg::workerDone() {
    // The handler has returned by now, so the join waits only for the thread to finish. The busy
    // state must be cleared before the stored end runs, or close() and done() would put it off
    // again. exchange() empties pendingEnd_ first, so an end runs once.
    worker_.join();
    setBusy(false);
    if (auto end = std::exchange(pendingEnd_, {})) end();
}

void CUsbDlg::setBusy(bool busy) {
    busy_ = busy;
    updateControls();
}

void CUsbDlg::updateControls() {
    // The tool's wish and the busy state are kept apart. If the tool turns Connect off during a
    // query, connectWanted_ becomes false and the button stays off when the query ends.
    connectButton_->setEnabled(!busy_ && connectWanted_);
    disconnectButton_->setEnabled(!busy_ && disconnectWanted_);
    for (QPushButton* button : {browseButton_, upgradeButton_, mcuVersionButton_, fpgaVersionButton_})
        button->setEnabled(!busy_);
    packagePath_->setEnabled(!busy_);
}

bool CUsbDlg::onUiThread() const { return QThread::currentThread() == thread(); }

void CUsbDlg::onUi(std::function<void()> change) {
    // On the UI thread the change is done before onUi() returns; from another thread it runs
    // later, in the order posted. A change must therefore hold its data by value, because the
    // caller's variables may no longer exist when it runs.
    if (onUiThread())
        change();
    else
        QMetaObject::invokeMethod(this, [change = std::move(change)] { change(); }, Qt::QueuedConnection);
}

void CUsbDlg::OnBrowse() {
    const std::string chosen = fileChooser_ ? fileChooser_(this) : std::string();
    if (!chosen.empty()) showPackagePath(chosen);
    // The chosen file must open for reading (without waiting on a FIFO); a cancelled
    // dialog chose nothing.
    if (chosen.empty() || !platform::CanOpenRegularFile(chosen))
        platform::ShowMessage(this, QStringLiteral("Please chose a file！"), kCaption);
}

void CUsbDlg::OnDropFiles(const std::vector<std::string>& paths) {
    // The first file counts; a path is taken whole, however long.
    if (!paths.empty()) showPackagePath(paths.front());
}

void CUsbDlg::OnClearLog() { messageLog_->clear(); }

void CUsbDlg::OnSelectMcu() { setPackagePathText(" "); }

void CUsbDlg::OnSelectFpga() { setPackagePathText(" "); }

void CUsbDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

QString CUsbDlg::logText() const { return messageLog_->toPlainText(); }

// --- flashlane::UpgradeUi -----------------------------------------------------------------

void CUsbDlg::AppendLog(const std::string& text, bool withTime, bool withNewline) {
    QString message = FromUtf8(text);
    // The time is taken here and not when the line is added, so a queued line shows when it was
    // reported, as in "text (14:05:09)".
    if (withTime) message += QStringLiteral(" (") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + ')';
    if (withNewline) message += QStringLiteral("\r\n");
    if (QThread::currentThread() == thread()) {
        appendLogNow(message);
    } else {
        QMetaObject::invokeMethod(this, [this, message] { appendLogNow(message); }, Qt::QueuedConnection);
    }
}

void CUsbDlg::appendLogNow(const QString& text) {
    // The log is a plain text: "\r\n" ends a line.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // insertPlainText() writes at the cursor, which may stand elsewhere in the log, so it is moved
    // to the end first. A text logged without a newline is then continued by the next one on the
    // same line.
    messageLog_->moveCursor(QTextCursor::End);
    messageLog_->insertPlainText(lines);
    messageLog_->verticalScrollBar()->setValue(messageLog_->verticalScrollBar()->maximum());
}

void CUsbDlg::postToUiThread(std::function<void()> task) {
    // Unlike onUi(), this returns before the task has run, whichever thread calls it.
    QMetaObject::invokeMethod(this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void CUsbDlg::setStatusText(const std::string& text) {
    onUi([this, status = FromUtf8(text)] {
        // A long status (why a device cannot be opened) does not fit its box: it is cut with
        // "…", and hovering shows it whole.
        statusText_->setText(ElideToBox(status, statusText_->font(), statusText_->size()));
        // The tooltip doubles as the record of the full status: statusText() and
        // showReportLogFailure() read it back, because the label may hold a cut text.
        statusText_->setToolTip(status);
    });
}

void CUsbDlg::showReportLogFailure(const std::string& message) {
    // Queued even on the UI thread: a failure in the middle of a handler is added to the status
    // that handler ends with, not replaced by it.
    // Where the box is too small for all of it, the middle goes and the cause stays whole.
    const QString cause = FromUtf8(std::string(platform::ReportLogFailureCause(message)));
    postToUiThread([this, failure = FromUtf8(message), cause] {
        const QString status = statusText_->toolTip() + QLatin1Char('\n') + failure;
        statusText_->setText(ElideAroundToBox(status, cause, statusText_->font(), statusText_->size()));
        statusText_->setToolTip(status);
    });
}

QString CUsbDlg::statusText() const { return statusText_->toolTip(); }

void CUsbDlg::setMcuVersionText(const std::string& text) {
    onUi([this, text = FromUtf8(text)] { mcuVersionText_->setText(text); });
}

void CUsbDlg::setFpgaVersionText(const std::string& text) {
    onUi([this, text = FromUtf8(text)] { fpgaVersionText_->setText(text); });
}

std::string CUsbDlg::packagePathText() const {
    // On the UI thread the field itself is read. Elsewhere the answer is the path as it was when
    // the handler started, or as setPackagePathText() last set it from another thread.
    if (onUiThread()) return currentPackagePath();
    std::lock_guard lock(copiesMutex_);
    return packagePathCopy_;
}

void CUsbDlg::setPackagePathText(const std::string& text) {
    // The copy changes at once, the field only when the posted change runs, so a worker that sets
    // the path and reads it back gets its new text.
    if (!onUiThread()) {
        std::lock_guard lock(copiesMutex_);
        packagePathCopy_ = text;
    }
    onUi([this, text] { showPackagePath(text); });
}

void CUsbDlg::setProgressRange(int minimum, int maximum) {
    onUi([this, minimum, maximum] { progress_->setRange(minimum, maximum); });
}

void CUsbDlg::setProgressPosition(int position) {
    onUi([this, position] { progress_->setValue(position); });
}

void CUsbDlg::setButtonEnabled(flashlane::LinkButton button, bool enabled) {
    // Only the wish is recorded here, and updateControls() weighs it against the busy state. A
    // Connect button turned on during an upgrade lights up once workerDone() clears that state.
    onUi([this, button, enabled] {
        (button == flashlane::LinkButton::Connect ? connectWanted_ : disconnectWanted_) = enabled;
        updateControls();
    });
}

void CUsbDlg::showMessage(const flashlane::UiMessage& message) {
    // From the worker it is shown when its turn comes; the worker does not wait for the
    // answer, which nothing uses.
    onUi([this, message] {
        // An empty caption falls back to the program's name.
        const QString caption = message.caption.empty() ? kCaption : FromUtf8(message.caption);
        const auto buttons = message.okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
        platform::ShowMessage(message.withoutOwner ? nullptr : this, FromUtf8(message.text), caption,
                              QMessageBox::NoIcon, buttons);
    });
}

QLineEdit* CUsbDlg::idField(flashlane::IdField field) const {
    switch (field) {
    case flashlane::IdField::Vid: return vidField_;
    case flashlane::IdField::Pid: return pidField_;
    case flashlane::IdField::Pvn: return pvnField_;
    }
    // Reached only by a value that is none of the three cases above.
    return vidField_;
}

flashlane::IdFieldTexts CUsbDlg::idFieldTexts() const {
    flashlane::IdFieldTexts texts;
    for (const auto field : {flashlane::IdField::Vid, flashlane::IdField::Pid, flashlane::IdField::Pvn})
        texts[field] = idField(field)->text().toStdString();
    return texts;
}

void CUsbDlg::setIdFieldText(flashlane::IdField field, const std::string& text) {
    onUi([this, field, text = FromUtf8(text)] { idField(field)->setText(text); });
}

void CUsbDlg::focusAndSelectIdField(flashlane::IdField field) {
    // Called from a worker after setIdFieldText(), this is queued behind it, so the selection
    // covers the new text.
    onUi([this, field] {
        QLineEdit* edit = idField(field);
        edit->setFocus();
        edit->selectAll();
    });
}
