#include "upgrade/app/CUsbDlg.h"

#include "platform/MessageBox.h"
#include "upgrade/app/CAboutDlg.h"
#include "upgrade/app/ElidedText.h"
#include "upgrade/app/TypingLimit.h"
#include "upgrade/app/UsbDlgLayout.h"
#include "upgrade/app/UserInputBlocker.h"
#include "upgrade/core/UpgradeTool.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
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

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// 9-point "宋体" as the template asks; where it is missing, a CJK font of the system.
QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
}

QString DefaultFileChooser(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), QStringLiteral("All files (*)"));
}

template <typename Widget>
Widget* Place(Widget* widget, UsbDlgControl id, const char* objectName) {
    widget->setObjectName(QLatin1String(objectName));
    widget->setGeometry(DialogRectToPixels(UsbDlgControlTemplate(id).rect));
    return widget;
}

QString TemplateText(UsbDlgControl id) { return QString::fromUtf8(UsbDlgControlTemplate(id).text); }

}  // namespace

class CUsbDlg::BusyScope {
public:
    explicit BusyScope(CUsbDlg& dialog) : dialog_(dialog) {
        if (dialog_.busyDepth_++ == 0) dialog_.inputBlocker_->setActive(true);
    }
    ~BusyScope() {
        if (--dialog_.busyDepth_ == 0) {
            // Input that reached the window while it was busy is dropped, not replayed.
            QCoreApplication::processEvents();
            dialog_.inputBlocker_->setActive(false);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CUsbDlg& dialog_;
};

CUsbDlg::CUsbDlg(platform::HidBackend& backend, flashlane::UpgradeTiming timing, QWidget* parent)
    : QDialog(parent), fileChooser_(DefaultFileChooser), inputBlocker_(std::make_unique<UserInputBlocker>(this)) {
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(DialogSizeToPixels(kUsbDlgWidth, kUsbDlgHeight));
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
    const QIcon icon(QStringLiteral(":/flashlane/flashlane.png"));
    setWindowIcon(icon);
    progress_->setValue(0);
    mcuOption_->setChecked(true);
}

CUsbDlg::~CUsbDlg() {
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

    connect(connectButton_, &QPushButton::clicked, this, &CUsbDlg::OnConnect);
    connect(disconnectButton_, &QPushButton::clicked, this, &CUsbDlg::OnDisconnect);
    connect(browseButton_, &QPushButton::clicked, this, &CUsbDlg::OnBrowse);
    connect(upgradeButton_, &QPushButton::clicked, this, &CUsbDlg::OnUpgrade);
    connect(mcuVersionButton_, &QPushButton::clicked, this, &CUsbDlg::QueryMcuVersion);
    connect(fpgaVersionButton_, &QPushButton::clicked, this, &CUsbDlg::QueryFpgaVersion);
}

void CUsbDlg::createHiddenControls() {
    exitButton_ = new QPushButton(QStringLiteral("退  出"), this);
    exitButton_->setObjectName(QStringLiteral("exit"));
    logGroup_ = new QGroupBox(QStringLiteral("接收信息"), this);
    logGroup_->setObjectName(QStringLiteral("logGroup"));
    messageLog_ = new QPlainTextEdit(this);
    messageLog_->setObjectName(QStringLiteral("messageLog"));
    messageLog_->setReadOnly(true);
    messageLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    clearLogButton_ = new QPushButton(QStringLiteral("清  除"), this);
    clearLogButton_->setObjectName(QStringLiteral("clearLog"));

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
        hidden << *id.field << label;
    }
    mcuOption_ = new QRadioButton(QStringLiteral("MCU"), this);
    mcuOption_->setObjectName(QStringLiteral("mcuOption"));
    fpgaOption_ = new QRadioButton(QStringLiteral("FPGA"), this);
    fpgaOption_->setObjectName(QStringLiteral("fpgaOption"));
    hidden << mcuOption_ << fpgaOption_;
    for (QWidget* widget : hidden) widget->setHidden(true);

    connect(exitButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(clearLogButton_, &QPushButton::clicked, this, &CUsbDlg::OnClearLog);
    connect(mcuOption_, &QRadioButton::clicked, this, &CUsbDlg::OnSelectMcu);
    connect(fpgaOption_, &QRadioButton::clicked, this, &CUsbDlg::OnSelectFpga);
}

void CUsbDlg::setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

void CUsbDlg::setInitialPackagePath(const QString& path) { setPackagePathText(path.toStdString()); }

// --- window events -----------------------------------------------------------------------

void CUsbDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous() && !shownOnce_) {
        shownOnce_ = true;
        OnShowWindow();
    }
}

void CUsbDlg::OnShowWindow() {
    // The user may type one character into the path; paths arrive through "..." or a drop.
    packagePathLimit_ = new TypingLimit(packagePath_, 1);
    vidField_->setText(QStringLiteral("0483"));
    pidField_->setText(QStringLiteral("5750"));
    pvnField_->setText(QStringLiteral("0200"));
    tool_->StartLinkWorkers();
}

void CUsbDlg::closeEvent(QCloseEvent* event) {
    // Closing in the middle of an upgrade would leave the converter half written.
    if (isBusy()) {
        event->ignore();
        return;
    }
    OnDisconnect();
    QDialog::closeEvent(event);
}

void CUsbDlg::keyPressEvent(QKeyEvent* event) {
    // Enter that no focused button took is the dialog's OK: the window ends without the
    // disconnect step, as Esc (Cancel, in QDialog) does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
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
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

void CUsbDlg::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    OnDropFiles(paths);
    event->acceptProposedAction();
}

// --- handlers -----------------------------------------------------------------------------

void CUsbDlg::OnConnect() {
    BusyScope busy(*this);
    tool_->OnConnect();
}

void CUsbDlg::OnDisconnect() { tool_->OnDisconnect(); }

void CUsbDlg::OnUpgrade() {
    BusyScope busy(*this);
    tool_->OnUpgrade();
}

void CUsbDlg::QueryMcuVersion() {
    BusyScope busy(*this);
    tool_->QueryMcuVersion();
}

void CUsbDlg::QueryFpgaVersion() {
    BusyScope busy(*this);
    tool_->QueryFpgaVersion();
}

void CUsbDlg::OnBrowse() {
    const QString chosen = fileChooser_ ? fileChooser_(this) : QString();
    if (!chosen.isEmpty()) setPackagePathText(chosen.toStdString());
    // The chosen file must open for reading; a cancelled dialog chose nothing.
    QFile file(chosen);
    if (chosen.isEmpty() || !file.open(QIODevice::ReadOnly)) platform::ShowMessage(this, QStringLiteral("Please chose a file！"), kCaption);
}

void CUsbDlg::OnDropFiles(const QStringList& paths) {
    // The first file counts; a path is taken whole, however long.
    if (!paths.isEmpty()) setPackagePathText(paths.front().toStdString());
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

void CUsbDlg::appendLog(const std::string& text, bool withTime, bool withNewline) {
    QString message = FromUtf8(text);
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
    messageLog_->moveCursor(QTextCursor::End);
    messageLog_->insertPlainText(lines);
    messageLog_->verticalScrollBar()->setValue(messageLog_->verticalScrollBar()->maximum());
}

void CUsbDlg::postToUiThread(std::function<void()> task) {
    QMetaObject::invokeMethod(this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void CUsbDlg::setStatusText(const std::string& text) {
    // A long status (why a device cannot be opened) does not fit its box: it is cut with
    // "…", and hovering shows it whole.
    const QString status = FromUtf8(text);
    statusText_->setText(ElideToBox(status, statusText_->font(), statusText_->size()));
    statusText_->setToolTip(status);
}

QString CUsbDlg::statusText() const { return statusText_->toolTip(); }

void CUsbDlg::setMcuVersionText(const std::string& text) { mcuVersionText_->setText(FromUtf8(text)); }

void CUsbDlg::setFpgaVersionText(const std::string& text) { fpgaVersionText_->setText(FromUtf8(text)); }

std::string CUsbDlg::packagePathText() const { return packagePath_->text().toStdString(); }

void CUsbDlg::setPackagePathText(const std::string& text) {
    if (packagePathLimit_)
        packagePathLimit_->setText(FromUtf8(text));
    else
        packagePath_->setText(FromUtf8(text));
}

void CUsbDlg::setProgressRange(int minimum, int maximum) { progress_->setRange(minimum, maximum); }

void CUsbDlg::setProgressPosition(int position) { progress_->setValue(position); }

void CUsbDlg::setButtonEnabled(flashlane::LinkButton button, bool enabled) {
    (button == flashlane::LinkButton::Connect ? connectButton_ : disconnectButton_)->setEnabled(enabled);
}

void CUsbDlg::showMessage(const flashlane::UiMessage& message) {
    const QString caption = message.caption.empty() ? kCaption : FromUtf8(message.caption);
    const auto buttons = message.okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    platform::ShowMessage(message.withoutOwner ? nullptr : this, FromUtf8(message.text), caption,
                          QMessageBox::NoIcon, buttons);
}

QLineEdit* CUsbDlg::idField(flashlane::IdField field) const {
    switch (field) {
    case flashlane::IdField::Vid: return vidField_;
    case flashlane::IdField::Pid: return pidField_;
    case flashlane::IdField::Pvn: return pvnField_;
    }
    return vidField_;
}

std::string CUsbDlg::idFieldText(flashlane::IdField field) const { return idField(field)->text().toStdString(); }

void CUsbDlg::setIdFieldText(flashlane::IdField field, const std::string& text) { idField(field)->setText(FromUtf8(text)); }

void CUsbDlg::focusAndSelectIdField(flashlane::IdField field) {
    QLineEdit* edit = idField(field);
    edit->setFocus();
    edit->selectAll();
}

void CUsbDlg::keepAlive() {
    // Paint and deliver queued calls; user input is dropped while busy and left queued
    // otherwise.
    QCoreApplication::processEvents(isBusy() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
