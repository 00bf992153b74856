// The main window's device list: SCANNING, the ten device buttons, opening the picked
// converter and handing the panel area over to its model panel.

#include "mainwindow/CTaviselDlg.h"

#include "devicelink/DeviceDiscovery.h"
#include "mainwindow/DeviceButtonText.h"
#include "mainwindow/OpenFailureMessage.h"
#include "widgets/CColorButton.h"
#include "widgets/ColorRef.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "widgets/ChildSwap.h"

#include <QLabel>

using platform::Trace;

bool CTaviselDlg::holdsConverter(const DeviceEntry& row) const { return row.isFilled() && knowsModel(row.versionNum); }

// Refreshes text, accessible name and colour for one row, but does not make a hidden button
// visible; OnScan does that.
void CTaviselDlg::showDeviceButton(int deviceNumber, DeviceMark mark) {
    const DeviceEntry* row = DeviceRow(deviceTable, deviceNumber);
    CColorButton* button = deviceButton(deviceNumber);
    if (!row || !button) return;
    button->setText(DeviceButtonText(mark, ModelName(row->versionNum, models)));
    // The mark is a picture to the eye; a screen reader says what it means.
    const char* state = mark == DeviceMark::Opened ? "opened" : mark == DeviceMark::Failed ? "cannot be opened" : "found";
    button->setAccessibleName(QStringLiteral("Device %1: %2, %3")
                                  .arg(deviceNumber)
                                  .arg(QString::fromLatin1(ModelName(row->versionNum, models)), QLatin1String(state)));
    button->setTextColor(mark == DeviceMark::Opened ? kSkinGreen : kSkinGrey);
    button->update();
}

void CTaviselDlg::closeCurrentPanel() { CloseChild(currentPanel); }

void CTaviselDlg::OnScan() {
    kv4470Status = KV4470Status{};
    // The panel and the buttons go before ScanDevices works on the table, so neither stands for a
    // row of the previous scan meanwhile.
    closeCurrentPanel();
    for (CColorButton* button : deviceButtons_) button->hide();

    bool endedEarly = false;
    const int found = ScanDevices(
        backend_, deviceTable, [this](uint16_t versionNumber) { return knowsModel(versionNumber); }, &endedEarly);
    // A scan that ended early leaves the status text as it was and all device buttons hidden.
    if (endedEarly) return;

    statusLabel_->setText(found == 0 ? QStringLiteral("    No device online")
                                     : QStringLiteral("    have connected - %1").arg(found));
    for (int k = 1; k <= kDeviceButtons; ++k) {
        // Button numbers follow table rows, so gaps stay: with converters in rows 1 and 3 only,
        // buttons 1 and 3 show and button 2 does not.
        if (!holdsConverter(deviceTable[static_cast<size_t>(k - 1)])) continue;
        showDeviceButton(k, DeviceMark::Found);
        deviceButton(k)->show();
    }
}

void CTaviselDlg::OnDeviceButton(int deviceNumber) {
    selectedDevice = deviceNumber;
    const int result = SelectDevice(deviceNumber);
    UpdateDeviceLabel(deviceNumber, result);
    // Set last, because SelectDevice needs the earlier number to put that button's mark back to
    // Found.
    previousDevice = deviceNumber;
}

int CTaviselDlg::SelectDevice(int deviceNumber) {
    if (previousDevice >= 1 && previousDevice != deviceNumber) {
        const DeviceEntry* previous = DeviceRow(deviceTable, previousDevice);
        if (previous && holdsConverter(*previous)) showDeviceButton(previousDevice, DeviceMark::Found);
    }
    // Every row lets go of its handle before the new open, so picking the same device again opens
    // it afresh.
    for (DeviceEntry& row : deviceTable) row.handle.reset();

    DeviceEntry* row = DeviceRow(deviceTable, deviceNumber);
    if (!row) return -1;
    OpenFailure failure;
    if (OpenDevice(backend_, *row, &failure) != 0) {
        platform::ShowMessage(this, QStringLiteral("open USB fail"), windowTitle());
        return -1;
    }
    // OpenDevice can return 0 and still report a converter it could not open, so a pick succeeds
    // only when both tests pass.
    if (failure.found) {
        // The converter is there but refuses to be opened (usually no access rights): say
        // so, rather than show it as open with nothing behind it.
        platform::ShowMessage(this, OpenFailureMessage(failure, ModelName(row->versionNum, models)), windowTitle(),
                              QMessageBox::Warning);
        return -1;
    }

    closeCurrentPanel();
    // A row without a known model still returns 0 but gets no panel. The factory is tested first
    // because calling an empty std::function throws.
    if (holdsConverter(*row)) ShowChild(currentPanel, panelFactory_ ? panelFactory_(row->versionNum, this, *this) : nullptr, panelRect);
    return 0;
}

void CTaviselDlg::UpdateDeviceLabel(int deviceNumber, int result) {
    Trace("select device %d: %d\n", deviceNumber, result);
    const DeviceEntry* row = DeviceRow(deviceTable, deviceNumber);
    // Rows without a known converter have no visible button to mark. For the others, any result
    // but 0 gives the Failed mark.
    if (!row || !holdsConverter(*row)) return;
    showDeviceButton(deviceNumber, result == 0 ? DeviceMark::Opened : DeviceMark::Failed);
}
