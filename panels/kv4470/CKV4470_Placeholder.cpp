/*
 * Paints a page that has no controls, with its caption followed by "page" in grey at the centre.
 */
#include "panels/kv4470/CKV4470_Placeholder.h"

#include "platform/Trace.h"

#include <QPainter>

CKV4470_Placeholder::CKV4470_Placeholder(const char* caption, QWidget* parent, ControlPanelState* state)
    : CPanelPage(parent, state), caption_(QString::fromLatin1(caption)) {
    setObjectName(QStringLiteral("placeholderPage"));
    finishPage(kCommonPageColours);
}

CKV4470_Placeholder::~CKV4470_Placeholder() { platform::Trace("kv4470 %s page destroyed\n", caption_.toLatin1().constData()); }

void CKV4470_Placeholder::paintEvent(QPaintEvent* event) {
    // The base paints first; in the other order its background could cover the caption.
    CPanelPage::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(rect(), Qt::AlignCenter, caption_ + QStringLiteral(" page"));
}
