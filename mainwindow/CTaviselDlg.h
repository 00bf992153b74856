#pragma once
// The control panel's main window: a borderless skinned window that lists the converters of
// the last scan and shows the model panel of the one the user picked. It holds the state
// that the transactions, panels and pages share (ControlPanelState), and hands it to the
// panel it opens.

#include "mainwindow/DeviceButtonText.h"
#include "converters/models/ControlPanelState.h"
#include "platform/hid/HidBackend.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>

class CColorButton;
class QLabel;
class QMenu;

// The one main dialog of the control panel, set when it initialises. Panels and pages never
// read it: they are handed the state they work on.
extern ControlPanelState* g_pMainDlg;

class CTaviselDlg : public QDialog, public ControlPanelState {
    Q_OBJECT
public:
    using PanelFactory = std::function<QWidget*(uint16_t versionNum, QWidget* parent, ControlPanelState& state)>;

    explicit CTaviselDlg(platform::HidBackend& backend, QWidget* parent = nullptr);
    ~CTaviselDlg() override;

    // Replaces the model panels (CreateModelPanel unless set).
    void setPanelFactory(PanelFactory factory);

    // The device list (SCANNING, the device buttons and what they call).
    void OnScan();
    void OnDeviceButton(int deviceNumber);
    int SelectDevice(int deviceNumber);
    void UpdateDeviceLabel(int deviceNumber, int result);

    void OnMinimise();
    void OnCloseButton();
    void OnAbout();

    // The window's system menu (Minimize, Close, About), which the title strip's context
    // menu and Alt+Space show; made the first time it is asked for.
    QMenu* systemMenu();

    QRect panelRect;
    QPointer<QWidget> currentPanel;

    CColorButton* minimiseButton() const { return minimiseButton_; }
    CColorButton* closeButton() const { return closeButton_; }
    CColorButton* scanButton() const { return scanButton_; }
    CColorButton* deviceButton(int deviceNumber) const;  // 1 to 10
    QLabel* statusLabel() const { return statusLabel_; }
    // The status line says that the report log (--trace) could not be written; its tool tip
    // holds `message`. The next scan writes over it.
    void showReportLogFailure(const QString& message);
    QLabel* versionLabel() const { return versionLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnInitDialog();
    void createControls();
    void placeControls();
    void addSystemMenuShortcut();
    void showSystemMenu(const QPoint& globalPos);
    void closeCurrentPanel();
    // Whether the row holds a converter of a model this window knows (such a row gets a button).
    bool holdsConverter(const DeviceEntry& row) const;
    void showDeviceButton(int deviceNumber, DeviceMark mark);
    int scaleX(int value) const;
    int scaleY(int value) const;

    platform::HidBackend& backend_;
    PanelFactory panelFactory_;

    CColorButton* minimiseButton_ = nullptr;
    CColorButton* closeButton_ = nullptr;
    CColorButton* scanButton_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QWidget* panelFrame_ = nullptr;
    std::array<CColorButton*, kDeviceButtons> deviceButtons_{};
    QMenu* systemMenu_ = nullptr;

    QPixmap skin_;  // the skin at the window's size and pixel ratio
    bool dragging_ = false;  // moving the window by hand where the window system cannot
    QPoint dragOffset_;
};
