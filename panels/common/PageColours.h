#pragma once
// The colours of the panel pages, set once per page with one palette per control kind:
// edit fields, drop-down lists and static texts (labels). Buttons keep their own colours.

#include <QColor>

class QWidget;

inline const QColor kPageBackColour(46, 49, 54);

struct PageColours {
    QColor editText, editBack;
    QColor listText, listBack;
    QColor labelText, labelBack;
};

// Most pages: edit fields and lists dark on white, labels grey on the page colour.
inline const PageColours kCommonPageColours{
    QColor(16, 16, 16), QColor(255, 255, 255), QColor(16, 16, 16), QColor(255, 255, 255),
    QColor(128, 128, 128), kPageBackColour,
};

// Pages of read-outs (the status pages and the KV6580 panel): light grey edit fields on dark grey.
inline const PageColours kReadOutPageColours{
    QColor(192, 192, 192), QColor(64, 64, 64), QColor(16, 16, 16), QColor(255, 255, 255),
    QColor(128, 128, 128), kPageBackColour,
};

// Gives every edit field, drop-down list and label among the page's descendants its colours.
void ApplyPageColours(QWidget& page, const PageColours& colours);
