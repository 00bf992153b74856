/*
 * Builds the frameless main window, paints its skin and does by hand what a caption would
 * otherwise give: moving, minimising, closing and a system menu. The constructor creates the
 * controls first and then runs OnInitDialog, which reads the dpi, sizes the window and places
 * those controls, so neither step can move ahead of the other. Positions are written in design
 * units and scaled by the dpi before they reach Qt. Clicks on the scan and device buttons go to
 * OnScan and OnDeviceButton, which work on the ControlPanelState this class inherits.
 */
#include "mainwindow/CTaviselDlg.h"

#include "mainwindow/CAboutDlg.h"
#include "panels/factory/PanelFactory.h"
#include "mainwindow/SkinArtwork.h"
#include "widgets/CColorButton.h"
#include "widgets/ColorRef.h"
#include "widgets/Scale.h"
#include "platform/Trace.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

using platform::Trace;

namespace {
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 611;
constexpr int kTitleStripHeight = 40;
}  // namespace

ControlPanelState* g_pMainDlg = nullptr;

CTaviselDlg::CTaviselDlg(platform::HidBackend& backend, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), backend_(backend), panelFactory_(CreateModelPanel) {
    createControls();
    OnInitDialog();
}

// Qt would delete the panel as a child too, but only in the QDialog base destructor, which runs
// after this class's members and the ControlPanelState base are gone.
CTaviselDlg::~CTaviselDlg() {
    // The open panel goes first, while the state it may look at still exists.
    delete currentPanel.data();
    // Cleared only while it still points here, so that a dialog created later keeps its own entry.
    if (g_pMainDlg == this) g_pMainDlg = nullptr;
}

void CTaviselDlg::setPanelFactory(PanelFactory factory) { panelFactory_ = std::move(factory); }

void CTaviselDlg::showReportLogFailure(const QString& message) {
    statusLabel_->setText(QStringLiteral("    Report log failed"));
    statusLabel_->setToolTip(message);
}

// Device numbers count from 1 and the array from 0, so device 3 is deviceButtons_[2]; a number
// outside 1 to kDeviceButtons gives null.
CColorButton* CTaviselDlg::deviceButton(int deviceNumber) const {
    if (deviceNumber < 1 || deviceNumber > kDeviceButtons) return nullptr;
    return deviceButtons_[static_cast<size_t>(deviceNumber - 1)];
}

int CTaviselDlg::scaleX(int value) const { return Scale(value, dpiX); }
int CTaviselDlg::scaleY(int value) const { return Scale(value, dpiY); }

void CTaviselDlg::createControls() {
    minimiseButton_ = new CColorButton(QStringLiteral(" -"), this);
    closeButton_ = new CColorButton(QStringLiteral("x"), this);
    scanButton_ = new CColorButton(QStringLiteral("SCANNING"), this);
    // The skin's " -" and "x" say nothing to a screen reader.
    minimiseButton_->setAccessibleName(QStringLiteral("Minimise"));
    closeButton_->setAccessibleName(QStringLiteral("Close"));
    scanButton_->setAccessibleName(QStringLiteral("Scan for devices"));
    versionLabel_ = new QLabel(QStringLiteral("Version: 1.0.4.0"), this);
    statusLabel_ = new QLabel(QStringLiteral("    No device online"), this);
    panelFrame_ = new QWidget(this);
    for (int k = 1; k <= kDeviceButtons; ++k) {
        auto* button = new CColorButton(QStringLiteral(" "), this);
        button->setObjectName(QStringLiteral("deviceButton%1").arg(k));
        button->setAccessibleName(QStringLiteral("Device %1").arg(k));
        // k is captured by value, so each button keeps its own number after the loop has moved on.
        connect(button, &QAbstractButton::clicked, this, [this, k] { OnDeviceButton(k); });
        deviceButtons_[static_cast<size_t>(k - 1)] = button;
    }
    connect(minimiseButton_, &QAbstractButton::clicked, this, &CTaviselDlg::OnMinimise);
    connect(closeButton_, &QAbstractButton::clicked, this, &CTaviselDlg::OnCloseButton);
    connect(scanButton_, &QAbstractButton::clicked, this, &CTaviselDlg::OnScan);
}

void CTaviselDlg::OnInitDialog() {
    addSystemMenuShortcut();

    // Qt scales for the screen by the device pixel ratio; the logical dpi is what the
    // design values are turned into pixels with (96 unless the system asks for more).
    dpiX = logicalDpiX();
    dpiY = logicalDpiY();
    g_pMainDlg = this;

    const QScreen* screen = QGuiApplication::primaryScreen();
    move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
    setFixedSize(scaleX(kDesignWidth), scaleY(kDesignHeight));
    setWindowTitle(QStringLiteral("KORVENTA USB Control"));
    placeControls();
    // The frame stays hidden and serves as a measure: its scaled geometry is the area a model
    // panel is shown in.
    panelRect = panelFrame_->geometry();
}

void CTaviselDlg::placeControls() {
    const auto place = [this](QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(ScaleRect(x, y, width, height, dpiX, dpiY));
        control->raise();
    };
    place(minimiseButton_, 720, 0, 40, 25);
    minimiseButton_->setTextColor(kSkinGreen);
    place(closeButton_, 760, 0, 40, 25);
    closeButton_->setTextColor(kSkinGreen);
    place(scanButton_, 0, 60, 195, 75);
    scanButton_->setTextColor(kSkinGrey);

    // Static texts: black on the green of the label strip.
    for (QLabel* label : {versionLabel_, statusLabel_}) {
        label->setTextFormat(Qt::PlainText);
        // A label fills itself with its palette's Window colour only when this is on; otherwise
        // the skin would show through.
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Qt::black);
        colours.setColor(QPalette::Window, FromColorRef(kSkinLabelGreen));
        label->setPalette(colours);
    }
    place(versionLabel_, 700, 40, 100, 20);
    place(statusLabel_, 5, 40, 140, 20);

    for (int k = 1; k <= kDeviceButtons; ++k) {
        CColorButton* button = deviceButton(k);
        // Rows are 45 units high from y 150, so button 1 starts at 150 and button 10 at 555,
        // ending at 600 within the design height of 611.
        place(button, 0, 150 + 45 * (k - 1), 195, 45);
        button->setTextColor(kSkinGrey);
        // Hidden until a scan finds a converter for the row.
        button->hide();
    }
    place(panelFrame_, 200, 90, 590, 500);
    panelFrame_->hide();
}

// Nobody needs the menu before the window shows, and building it holds up the start.
QMenu* CTaviselDlg::systemMenu() {
    if (!systemMenu_) {
        systemMenu_ = new QMenu(this);
        systemMenu_->addAction(QStringLiteral("Minimize"), this, [this] { showMinimized(); });
        systemMenu_->addAction(QStringLiteral("Close"), this, [this] { close(); });
        systemMenu_->addSeparator();
        QAction* about = systemMenu_->addAction(QStringLiteral("关于 Tavisel(&A)..."), this, &CTaviselDlg::OnAbout);
        about->setObjectName(QStringLiteral("aboutItem"));
    }
    return systemMenu_;
}

// The keyboard road to the menu, as with a window that has a caption.
void CTaviselDlg::addSystemMenuShortcut() {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(shortcut, &QShortcut::activated, this,
            [this] { showSystemMenu(mapToGlobal(QPoint(0, scaleY(kTitleStripHeight)))); });
}

void CTaviselDlg::showSystemMenu(const QPoint& globalPos) { systemMenu()->popup(globalPos); }

void CTaviselDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The event's own position is relative to the window and decides whether the strip was hit;
    // the menu needs the global one. Below the strip the default handling applies.
    if (event->pos().y() < scaleY(kTitleStripHeight)) {
        showSystemMenu(event->globalPos());
        event->accept();
        return;
    }
    QDialog::contextMenuEvent(event);
}

void CTaviselDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CTaviselDlg::OnMinimise() {
    Trace("min size \n");
    showMinimized();
}

void CTaviselDlg::OnCloseButton() {
    Trace("exit window\n");
    // Ends the exec() that InitInstance waits in; the dialog's result is not looked at there.
    accept();
}

void CTaviselDlg::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The skin is rendered again only when there is none yet, or when the window's size or pixel
    // ratio has changed, as on a screen with another scale. The pixmap counts device pixels, so
    // its size is compared after division by its ratio: 1600 by 1222 at ratio 2 matches a window
    // of 800 by 611.
    if (skin_.isNull() || skin_.deviceIndependentSize().toSize() != size() || skin_.devicePixelRatio() != ratio)
        skin_ = RenderMainSkin(size(), ratio);
    QPainter painter(this);
    painter.drawPixmap(rect(), skin_);
}

// Pressing on the background (not on a button, which takes the press itself) moves the window.
void CTaviselDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QWindow* window = windowHandle();
        // The window system moves the window if it can. If it refuses, or there is no window
        // handle, the mouse handlers below do the moving.
        if (!window || !window->startSystemMove()) {
            dragging_ = true;
            // The pointer's distance from the window's corner stays fixed during the drag: a press
            // at 130,90 with the window at 100,50 keeps 30,40, and a pointer at 150,100 then puts
            // the window at 120,60.
            dragOffset_ = event->globalPosition().toPoint() - pos();
        }
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CTaviselDlg::mouseMoveEvent(QMouseEvent* event) {
    // The button is tested as well as the flag, so a release that never reached this window does
    // not leave it following the pointer.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CTaviselDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}
