#include "panels/kv6580/CMyKV6580.h"

#include "devicelink/Transactions.h"
#include "mainwindow/skin/CButtonST.h"
#include "mainwindow/skin/Scale.h"
#include "mainwindow/skin/SkinButtonSetups.h"
#include "panels/common/PageBackground.h"
#include "panels/common/PageColours.h"
#include "panels/common/TypedLengthLimit.h"
#include "panels/kv6580/KV6580Commands.h"
#include "panels/kv6580/KV6580ScalingCodes.h"
#include "panels/kv6580/KV6580Texts.h"
#include "panels/kv6580/KV6580Transactions.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

using platform::Trace;

namespace {

struct DesignRect {
    int x, y, width, height;
};

// Design positions on a 96-dpi screen.
constexpr int kPanelWidth = 500;
constexpr int kPanelHeight = 360;
constexpr const char* kLabelTexts[7] = {"Custom", "Firmware Version", "Input Status", "Scaling",
                                        "Source", "Audio", "Aspect Ratio"};
constexpr DesignRect kLabelRects[7] = {{80, 82, 100, 20},  {80, 122, 100, 20}, {80, 162, 100, 20},
                                       {80, 202, 100, 20}, {80, 242, 100, 20}, {80, 282, 100, 20},
                                       {80, 322, 100, 20}};
constexpr DesignRect kNameRect{190, 80, 120, 20};
constexpr DesignRect kSaveRect{320, 80, 40, 20};
constexpr DesignRect kFirmwareRect{190, 120, 120, 20};
constexpr DesignRect kInputRect{190, 160, 120, 20};
constexpr DesignRect kScalingRect{190, 200, 120, 20};
constexpr DesignRect kSourceRect{190, 240, 120, 20};
constexpr DesignRect kAudioRect{190, 280, 120, 20};
constexpr DesignRect kAspectRect{190, 320, 120, 20};

// A row of a two-entry list: the stored value when it is one, else the first row.
int TwoEntryRow(uint8_t value) { return value < 2 ? value : 0; }

template <size_t N>
void FillList(QComboBox& list, const std::array<const char*, N>& entries, int selected) {
    for (size_t row = 0; row < N; ++row) list.insertItem(static_cast<int>(row), QString::fromLatin1(entries[row]));
    list.setCurrentIndex(selected);
}

ControlPanelState& StateOrEmpty(ControlPanelState* state) {
    // Without a main dialog there is no device to reach: an empty state sends nothing.
    static ControlPanelState empty;
    return state ? *state : empty;
}

}  // namespace

CMyKV6580::CMyKV6580(QWidget* parent, ControlPanelState* state) : QWidget(parent), state_(StateOrEmpty(state)) {
    // The panel frees itself when it is closed; its owner only closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    OnInitDialog();
}

CMyKV6580::~CMyKV6580() { Trace("CMyKV6580 destroyed\n"); }

void CMyKV6580::OnInitDialog() {
    createControls();
    placeControls();

    RefreshKV6580(state_);
    const KV6580Status& status = state_.kv6580Status;
    if (status.dipState == 1)
        platform::ShowMessage(nullptr, QStringLiteral("Please set DIP switches to \"Controls-PC\"."),
                              QStringLiteral("Err"));

    showState();
    fillLists();
    ApplyPageColours(*this, kReadOutPageColours);
    SetUpSkinColourButton(*saveButton_);
    connectLists();
    nameEdit_->setFocus();
}

void CMyKV6580::createControls() {
    for (int i = 0; i < 7; ++i) {
        labels_[i] = new QLabel(QString::fromLatin1(kLabelTexts[i]), this);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    nameLimit_ = new TypedLengthLimit(*nameEdit_, kNameTypedLimit);
    saveButton_ = new CButtonST(QStringLiteral("Save"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    firmwareEdit_ = new QLineEdit(this);
    firmwareEdit_->setObjectName(QStringLiteral("firmwareEdit"));
    firmwareEdit_->setReadOnly(true);
    inputStatusEdit_ = new QLineEdit(this);
    inputStatusEdit_->setObjectName(QStringLiteral("inputStatusEdit"));
    inputStatusEdit_->setReadOnly(true);
    scalingList_ = new QComboBox(this);
    scalingList_->setObjectName(QStringLiteral("scalingList"));
    sourceList_ = new QComboBox(this);
    sourceList_->setObjectName(QStringLiteral("sourceList"));
    audioList_ = new QComboBox(this);
    audioList_->setObjectName(QStringLiteral("audioList"));
    aspectList_ = new QComboBox(this);
    aspectList_->setObjectName(QStringLiteral("aspectList"));

    // Enter is swallowed wherever the focus is on this page.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    connect(saveButton_, &QAbstractButton::clicked, this, &CMyKV6580::OnSave);
}

void CMyKV6580::placeControls() {
    const int dpiX = state_.dpiX;
    const int dpiY = state_.dpiY;
    auto place = [&](QWidget* control, const DesignRect& r) {
        control->setGeometry(ScaleRect(r.x, r.y, r.width, r.height, dpiX, dpiY));
    };
    resize(Scale(kPanelWidth, dpiX), Scale(kPanelHeight, dpiY));
    for (int i = 0; i < 7; ++i) {
        // A right-aligned label whose text is wider than its place in this font grows to the
        // left rather than losing the start of its text.
        QRect r = ScaleRect(kLabelRects[i].x, kLabelRects[i].y, kLabelRects[i].width, kLabelRects[i].height, dpiX, dpiY);
        const int needed = labels_[i]->sizeHint().width();
        if (needed > r.width()) r.setLeft(std::max(0, r.right() + 1 - needed));
        labels_[i]->setGeometry(r);
    }
    place(nameEdit_, kNameRect);
    place(saveButton_, kSaveRect);
    place(firmwareEdit_, kFirmwareRect);
    place(inputStatusEdit_, kInputRect);
    place(scalingList_, kScalingRect);
    place(sourceList_, kSourceRect);
    place(audioList_, kAudioRect);
    place(aspectList_, kAspectRect);
}

void CMyKV6580::showState() {
    const KV6580Status& status = state_.kv6580Status;
    if (state_.kv6580Name.size() > 1)
        Trace("kv6580 name from the device: %s\n", QString::fromStdU16String(state_.kv6580Name).toUtf8().constData());
    else
        Trace("kv6580 has no name of its own; showing the model\n");
    nameLimit_->setText(QString::fromStdU16String(KV6580ShownName(state_.kv6580Name)));
    nameEdit_->setCursorPosition(0);
    firmwareEdit_->setText(QString::fromStdString(KV6580FirmwareText(status)));
    inputStatusEdit_->setText(QString::fromLatin1(KV6580InputStatusText(status.inputStatus)));
}

void CMyKV6580::fillLists() {
    const KV6580Status& status = state_.kv6580Status;
    FillList(*scalingList_, kKV6580ScalingEntries, KV6580ScalingRow(status.scalingCode));
    FillList(*sourceList_, kKV6580SourceEntries, TwoEntryRow(status.source));
    FillList(*audioList_, kKV6580AudioEntries, TwoEntryRow(status.audio));
    FillList(*aspectList_, kKV6580AspectEntries, TwoEntryRow(status.aspectRatio));
}

// Connected once the lists show the device's state, so that only the user's choices send.
void CMyKV6580::connectLists() {
    connect(scalingList_, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0 && row < kKV6580ScalingRows)
            OnListChanged("scaling", kKV6580SetScaling, KV6580ScalingCodes[static_cast<size_t>(row)]);
    });
    auto twoEntry = [this](QComboBox* list, const char* what, uint8_t command) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, what, command](int row) {
            if (row >= 0) OnListChanged(what, command, static_cast<uint8_t>(row));
        });
    };
    twoEntry(sourceList_, "source", kKV6580SetSource);
    twoEntry(audioList_, "audio", kKV6580SetAudio);
    twoEntry(aspectList_, "aspect ratio", kKV6580SetAspect);
}

// The list only sends: the record changes when the device's reply comes back.
void CMyKV6580::OnListChanged(const char* what, uint8_t command, uint8_t value) {
    Trace("kv6580 %s: command %02x value %02x\n", what, command, value);
    SendCommand(state_, value, command);
}

void CMyKV6580::OnSave() {
    state_.kv6580Name = nameEdit_->text().toStdU16String();
    Trace("kv6580 save name: %s\n", nameEdit_->text().toUtf8().constData());
    SendKV6580Name(state_);
}

void CMyKV6580::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPageBackground(painter, rect());
}

bool CMyKV6580::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (nameEdit_ && nameEdit_->hasFocus()) Trace("kv6580 Enter in the name field ignored\n");
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Esc stops at the page: it must not reach the main window and close the program.
void CMyKV6580::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
