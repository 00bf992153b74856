/*
 * Runs a row of picture tabs over one page area from a table that is not copied, so the table and
 * the trace name must outlive the panel. The constructor only makes the widgets; OnInitDialog then
 * sizes them and opens page 1. A click ends in selectPage, which moves the chosen flag, redraws
 * the tabs concerned, closes the old page and builds the new one. Table, buttons and flags share
 * one index from 0, while tab numbers count from 1.
 */
#include "panels/common/CTabbedPanel.h"

#include "platform/Trace.h"
#include "widgets/CButtonST.h"
#include "widgets/ChildSwap.h"
#include "widgets/Scale.h"
#include "widgets/SkinButtonSetups.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

using platform::Trace;

namespace {

// Design sizes of the panel and its page area on a 96-dpi screen.
constexpr int kPanelWidth = 590;
constexpr int kPanelHeight = 500;
// Reaches the panel's lower edge (140 + 360 = 500) and leaves 30 pixels at its right (60 + 500 =
// 560 of 590).
constexpr QRect kPageArea(60, 140, 500, 360);

}  // namespace

CTabbedPanel::CTabbedPanel(QWidget* parent, ControlPanelState& state, const char* traceName,
                           std::span<const TabSpec> tabs)
    : QWidget(parent), state_(state), traceName_(traceName), tabs_(tabs), chosen_(tabs.size(), false) {
    // The panel frees itself when it is closed; its owner only closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    installEventFilter(this);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        // The picture is the whole button: the template's text ("A1") is never drawn, the
        // caption serves those who cannot see the picture.
        auto* button = new CButtonST(this);
        button->setObjectName(QStringLiteral("tab%1").arg(i + 1));
        button->setAccessibleName(QString::fromLatin1(tabs_[i].caption));
        button->installEventFilter(this);
        // Captured by value below, because the loop's variables are gone when a click comes.
        const int n = static_cast<int>(i) + 1;
        connect(button, &QAbstractButton::clicked, this, [this, n] { selectPage(n); });
        buttons_.push_back(button);
    }
    pageFrame_ = new QWidget(this);
    pageFrame_->hide();
}

CTabbedPanel::~CTabbedPanel() { Trace("%s panel destroyed\n", traceName_); }

void CTabbedPanel::OnInitDialog() {
    const int dpiX = state_.dpiX;
    const int dpiY = state_.dpiY;
    resize(Scale(kPanelWidth, dpiX), Scale(kPanelHeight, dpiY));
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const TabSpec& tab = tabs_[i];
        SetUpBitmapTabButton(*buttons_[i], tabImage(tab, false));
        buttons_[i]->setGeometry(QRect(QPoint(Scale(tab.position.x(), dpiX), Scale(tab.position.y(), dpiY)),
                                       TabButtonSize(tab.imageSize, devicePixelRatioF())));
    }
    pageFrame_->setGeometry(ScaleRect(kPageArea.x(), kPageArea.y(), kPageArea.width(), kPageArea.height(), dpiX, dpiY));
    pageRect_ = pageFrame_->geometry();
    // Comes last: the page is placed by `pageRect_`, which is set just above.
    selectPage(1);
}

QImage CTabbedPanel::tabImage(const TabSpec& tab, bool chosen) const {
    QImage image = TabImage(tab.glyph, tab.caption, tab.imageSize, chosen);
    // Only labels the pixels, without resampling: 90 pixels at ratio 1.5 count as 60 units.
    image.setDevicePixelRatio(devicePixelRatioF());
    return image;
}

int CTabbedPanel::chosenTab() const {
    // The flags {false, true, false} give 2; with none set the result is 0.
    const auto it = std::find(chosen_.begin(), chosen_.end(), true);
    return it == chosen_.end() ? 0 : static_cast<int>(it - chosen_.begin()) + 1;
}

CButtonST* CTabbedPanel::tabButton(int n) const {
    // Checked before the cast, since 0 - 1 as size_t would be a huge index.
    if (n < 1 || n > static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<size_t>(n - 1)];
}

void CTabbedPanel::selectPage(int n) {
    if (n < 1 || n > static_cast<int>(tabs_.size())) return;
    const int old = chosenTab();
    Trace("%s page %d -> %d\n", traceName_, old, n);
    // The first call has `old` 0, which no valid n equals, so it gets past this test and builds a
    // page.
    if (old == n) return;
    if (old != 0) chosen_[static_cast<size_t>(old - 1)] = false;
    chosen_[static_cast<size_t>(n - 1)] = true;
    if (old != 0) {
        const TabSpec& previous = tabs_[static_cast<size_t>(old - 1)];
        SetUpBitmapTabButton(*buttons_[static_cast<size_t>(old - 1)], tabImage(previous, false));
    }
    // The old page is closed before createPage runs below. `currentPage_` is a QPointer, so it
    // turns null by itself once the page is deleted.
    CloseChild(currentPage_);
    const TabSpec& tab = tabs_[static_cast<size_t>(n - 1)];
    SetUpBitmapTabButton(*buttons_[static_cast<size_t>(n - 1)], tabImage(tab, true));
    ShowChild(currentPage_, tab.createPage(this, state_), pageRect_);
}

void CTabbedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces the pixels, alpha included, instead of blending the picture over what
    // is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect(), TabbedPanelBackground());
}

// Esc aimed at the panel or at one of its tabs stops here, so it never closes anything.
bool CTabbedPanel::eventFilter(QObject* watched, QEvent* event) {
    // The constructor puts this filter on the panel and its tabs. Returning true ends the
    // delivery, so the watched widget does not see the key.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Trace("%s panel: Esc ignored\n", traceName_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CTabbedPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // An accepted key is not passed on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
