/*
 * Shows a centred title where a page's controls would be, and keeps the title so that the
 * destructor can still name the page in the trace.
 */
#include "panels/kv6581/CKV6581_PendingPage.h"

#include "platform/Trace.h"

#include <QLabel>
#include <QVBoxLayout>

CKV6581_PendingPage::CKV6581_PendingPage(const char* title, QWidget* parent, ControlPanelState* state)
    : CPanelPage(parent, state), title_(QString::fromLatin1(title)) {
    // The page is the Qt parent of label and layout and deletes both.
    auto* label = new QLabel(title_, this);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    finishPage(kCommonPageColours);
    platform::Trace("kv6581 page %s: not built yet\n", title);
}

CKV6581_PendingPage::~CKV6581_PendingPage() {
    platform::Trace("CKV6581_PendingPage %s destroyed\n", title_.toLatin1().constData());
}
