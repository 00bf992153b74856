/*
 * Walks a page's descendants and gives edit fields, lists and labels a palette derived from their
 * current one, with the text and background roles replaced. Other kinds are skipped. The controls
 * must exist before the call, because children added later are not visited.
 */
#include "panels/common/PageColours.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {

QPalette WithColours(QPalette palette, const QColor& text, const QColor& back) {
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) palette.setColor(role, text);
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) palette.setColor(role, back);
    return palette;
}

}  // namespace

void ApplyPageColours(QWidget& page, const PageColours& colours) {
    for (QWidget* child : page.findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;  // a list's own editor
            edit->setPalette(WithColours(edit->palette(), colours.editText, colours.editBack));
        } else if (auto* list = qobject_cast<QComboBox*>(child)) {
            const QPalette palette = WithColours(list->palette(), colours.listText, colours.listBack);
            list->setPalette(palette);
            // The drop-down view is a widget of its own, so it is given the palette explicitly.
            list->view()->setPalette(palette);
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            label->setPalette(WithColours(label->palette(), colours.labelText, colours.labelBack));
            // A label does not fill its background by default, so labelBack would not show without
            // this.
            label->setAutoFillBackground(true);
        }
    }
}
