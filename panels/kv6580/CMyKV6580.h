#pragma once
// The KV6580 panel: one page that reads the device when it opens, warns when the DIP
// switches do not allow PC control, shows the name, firmware version and input status, and
// sends every change of its four lists to the device at once. "Save" sends the name.

#include "devicelink/ControlPanelState.h"

#include <QWidget>

class CButtonST;
class QComboBox;
class QLabel;
class QLineEdit;
class TypedLengthLimit;

class CMyKV6580 : public QWidget {
    Q_OBJECT
public:
    // Reads and writes the main dialog's KV6580 record and name (`state`).
    explicit CMyKV6580(QWidget* parent = nullptr, ControlPanelState* state = g_pMainDlg);
    ~CMyKV6580() override;

    static constexpr int kNameTypedLimit = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void createControls();
    void placeControls();
    void showState();
    void fillLists();
    void connectLists();
    void OnSave();
    void OnListChanged(const char* what, uint8_t command, uint8_t value);

    ControlPanelState& state_;
    QLineEdit* nameEdit_ = nullptr;
    TypedLengthLimit* nameLimit_ = nullptr;
    CButtonST* saveButton_ = nullptr;
    QLineEdit* firmwareEdit_ = nullptr;
    QLineEdit* inputStatusEdit_ = nullptr;
    QComboBox* scalingList_ = nullptr;
    QComboBox* sourceList_ = nullptr;
    QComboBox* audioList_ = nullptr;
    QComboBox* aspectList_ = nullptr;
    QLabel* labels_[7] = {};
};
