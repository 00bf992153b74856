#include "panels/common/CPanelPage.h"

#include "panels/common/PageBackground.h"
#include "widgets/CButtonST.h"
#include "widgets/CMyGroupBox.h"
#include "widgets/Scale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace {

QWidget* MakeControl(const PageControl& c, QWidget* parent) {
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return label;
    }
    case ControlKind::Text: return new QLabel(text, parent);
    case ControlKind::Edit: return new QLineEdit(text, parent);
    case ControlKind::ReadOnly: {
        auto* edit = new QLineEdit(text, parent);
        edit->setReadOnly(true);
        return edit;
    }
    case ControlKind::List: return new QComboBox(parent);
    case ControlKind::PushButton: return new CButtonST(text, parent);
    case ControlKind::CheckBox: return new QCheckBox(text, parent);
    case ControlKind::RadioButton: return new QRadioButton(text, parent);
    case ControlKind::Slider: return new QSlider(Qt::Horizontal, parent);
    case ControlKind::GroupBox: return new CMyGroupBox(text, parent);
    case ControlKind::Frame: return new QWidget(parent);
    }
    return nullptr;
}

}  // namespace

CPanelPage::CPanelPage(QWidget* parent, ControlPanelState& state) : QWidget(parent), state_(state) {
    // A page frees itself when it is closed; its owner only closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    installEventFilter(this);
}

void CPanelPage::createFromTemplate(std::span<const PageControl> controls, const DialogFont& font) {
    // A dialog unit is a share of the template font, which grows with the dpi the layout
    // uses (96 where the toolkit scales the whole window itself).
    const DialogFont atDpi{font.xNumerator * state_.dpiX, font.xDenominator * 96, font.yNumerator * state_.dpiY,
                           font.yDenominator * 96};
    createControls(controls, [atDpi](const DialogRect& r) { return DialogRectToPixels(r, atDpi); }, true);
}

void CPanelPage::createFromDesign(std::span<const PageControl> controls) {
    const int dpiX = state_.dpiX;
    const int dpiY = state_.dpiY;
    createControls(
        controls, [dpiX, dpiY](const DialogRect& r) { return ScaleRect(r.x, r.y, r.width, r.height, dpiX, dpiY); }, false);
}

void CPanelPage::createControls(std::span<const PageControl> controls,
                                const std::function<QRect(const DialogRect&)>& place, bool droppedListHeights) {
    for (const PageControl& c : controls) {
        QWidget* widget = MakeControl(c, this);
        widget->setObjectName(QString::fromLatin1(c.name));
        QRect r = place(c.rect);
        // A template gives a drop-down list the height it has when dropped down; closed, it
        // is as high as its one line needs.
        if (c.kind == ControlKind::List && droppedListHeights) r.setHeight(std::min(r.height(), widget->sizeHint().height()));
        const QSize needed = widget->sizeHint();
        if (c.kind == ControlKind::Label) {
            // A right-aligned label whose text is wider than its place in this font grows to
            // the left rather than losing the start of its text.
            if (needed.width() > r.width()) r.setLeft(std::max(0, r.right() + 1 - needed.width()));
        }
        if (c.kind == ControlKind::Label || c.kind == ControlKind::Text) {
            // A font taller than the template's keeps its descenders: the text grows downwards.
            if (needed.height() > r.height()) r.setHeight(needed.height());
        }
        if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::RadioButton) {
            // A box or button smaller than its indicator grows to the right and around its
            // middle line, so that the indicator stays whole and beside its label.
            if (needed.width() > r.width()) r.setWidth(needed.width());
            if (needed.height() > r.height()) {
                const int top = r.top() - (needed.height() - r.height()) / 2;
                r = QRect(r.left(), top, r.width(), needed.height());
            }
        }
        widget->setGeometry(r);
        widget->setVisible(c.visible);
    }
}

void CPanelPage::finishPage(const PageColours& colours) {
    ApplyPageColours(*this, colours);
    for (QWidget* child : findChildren<QWidget*>())
        if (!child->isWindow()) child->installEventFilter(this);
}

void CPanelPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPageBackground(painter, rect());
}

bool CPanelPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (onEnterConsumed) onEnterConsumed(focusWidget());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Esc stops at the page: it must not reach the main window and close the program.
void CPanelPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
