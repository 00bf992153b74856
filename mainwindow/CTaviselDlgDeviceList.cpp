// The main window's device list: SCANNING, the ten device buttons, opening the picked
// converter and handing the panel area over to its model panel.

#include "mainwindow/CTaviselDlg.h"

#include "devicelink/DeviceDiscovery.h"
#include "mainwindow/DeviceButtonText.h"
#include "mainwindow/OpenFailureMessage.h"
#include "mainwindow/skin/CColorButton.h"
#include "mainwindow/skin/ColorRef.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"

#include <QCoreApplication>
#include <QLabel>

using platform::Trace;

namespace {

void ShowDeviceButton(CColorButton* button, DeviceMark mark, const DeviceEntry& row) {
    button->setText(DeviceButtonText(mark, row.versionNum));
    button->setTextColor(mark == DeviceMark::Opened ? kSkinGreen : kSkinGrey);
    button->update();
}

}  // namespace

void CTaviselDlg::closeCurrentPanel() {
    if (!currentPanel) return;
    QPointer<QWidget> panel = currentPanel;
    currentPanel = nullptr;
    panel->hide();
    panel->close();
    // A panel frees itself when closed; it is gone before anything else takes its place.
    if (panel) QCoreApplication::sendPostedEvents(panel, QEvent::DeferredDelete);
}

void CTaviselDlg::OnScan() {
    kv4470Status = KV4470Status{};
    closeCurrentPanel();
    for (CColorButton* button : deviceButtons_) button->hide();

    bool endedEarly = false;
    const int found = ScanDevices(backend_, deviceTable, &endedEarly);
    if (endedEarly) return;

    statusLabel_->setText(found == 0 ? QStringLiteral("    No device online")
                                     : QStringLiteral("    have connected - %1").arg(found));
    for (int k = 1; k <= kDeviceButtons; ++k) {
        const DeviceEntry& row = deviceTable[static_cast<size_t>(k - 1)];
        if (!HoldsConverter(row)) continue;
        ShowDeviceButton(deviceButton(k), DeviceMark::Found, row);
        deviceButton(k)->show();
    }
}

void CTaviselDlg::OnDeviceButton(int deviceNumber) {
    selectedDevice = deviceNumber;
    const int result = SelectDevice(deviceNumber);
    UpdateDeviceLabel(deviceNumber, result);
    previousDevice = deviceNumber;
}

int CTaviselDlg::SelectDevice(int deviceNumber) {
    if (previousDevice >= 1 && previousDevice != deviceNumber) {
        const DeviceEntry* previous = DeviceRow(deviceTable, previousDevice);
        if (previous && HoldsConverter(*previous) && deviceButton(previousDevice))
            ShowDeviceButton(deviceButton(previousDevice), DeviceMark::Found, *previous);
    }
    for (DeviceEntry& row : deviceTable) row.handle.reset();

    DeviceEntry* row = DeviceRow(deviceTable, deviceNumber);
    if (!row) return -1;
    OpenFailure failure;
    if (OpenDevice(backend_, *row, &failure) != 0) {
        platform::ShowMessage(this, QStringLiteral("open USB fail"), windowTitle());
        return -1;
    }
    if (failure.found) {
        // The converter is there but refuses to be opened (usually no access rights): say
        // so, rather than show it as open with nothing behind it.
        platform::ShowMessage(this, OpenFailureMessage(failure, row->versionNum), windowTitle(),
                              QMessageBox::Warning);
        return -1;
    }

    closeCurrentPanel();
    if (HoldsConverter(*row)) {
        QWidget* panel = panelFactory_ ? panelFactory_(row->versionNum, this) : nullptr;
        if (panel) {
            panel->setAttribute(Qt::WA_DeleteOnClose);
            currentPanel = panel;
            panel->setGeometry(panelRect);
            panel->show();
        }
    }
    return 0;
}

void CTaviselDlg::UpdateDeviceLabel(int deviceNumber, int result) {
    Trace("select device %d: %d\n", deviceNumber, result);
    const DeviceEntry* row = DeviceRow(deviceTable, deviceNumber);
    CColorButton* button = deviceButton(deviceNumber);
    if (!row || !button || !HoldsConverter(*row)) return;
    ShowDeviceButton(button, result == 0 ? DeviceMark::Opened : DeviceMark::Failed, *row);
}
