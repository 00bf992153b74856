#include "panels/common/CPanelPage.h"

#include "panels/common/LabelBuddy.h"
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
#include <vector>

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
    linkLabelsToFields(controls);
}

// A field's label is the label on its line nearest to its left. A screen reader then names
// the field by it, and the label's buddy is the field. Nothing visible changes.
void CPanelPage::linkLabelsToFields(std::span<const PageControl> controls) {
    const auto isField = [](const PageControl& c) {
        switch (c.kind) {
        case ControlKind::Edit:
        case ControlKind::ReadOnly:
        case ControlKind::List:
        case ControlKind::Slider: return true;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: return *c.text == '\0';  // one without a text of its own
        default: return false;
        }
    };
    std::vector<const PageControl*> fields;
    for (const PageControl& c : controls)
        if (isField(c)) fields.push_back(&c);
    // Nearest first, so that a label's buddy is the field right beside it (the edit before
    // its slider).
    std::stable_sort(fields.begin(), fields.end(), [](const PageControl* a, const PageControl* b) { return a->rect.x < b->rect.x; });
    for (const PageControl* field : fields) {
        const PageControl* nearest = nullptr;
        for (const PageControl& c : controls) {
            if ((c.kind != ControlKind::Label && c.kind != ControlKind::Text) || *c.text == '\0') continue;
            const DialogRect& l = c.rect;
            const DialogRect& f = field->rect;
            const bool sameLine = l.y < f.y + std::max(f.height, 1) && f.y < l.y + std::max(l.height, 1);
            if (!sameLine || l.x + l.width > f.x + 2) continue;
            if (!nearest || l.x + l.width > nearest->rect.x + nearest->rect.width) nearest = &c;
        }
        if (!nearest) continue;
        auto* label = control<QLabel>(nearest->name);
        QWidget* widget = control(field->name);
        if (!label || !widget) continue;
        QString name = QString::fromUtf8(nearest->text).trimmed();
        while (name.endsWith(QLatin1Char(':'))) name.chop(1);
        widget->setAccessibleName(name);
        LinkLabelToField(*label, *widget);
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
