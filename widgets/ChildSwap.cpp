#include "widgets/ChildSwap.h"

#include <QCoreApplication>
#include <QEvent>

void CloseChild(QPointer<QWidget>& slot) {
    if (!slot) return;
    QPointer<QWidget> child = slot;
    slot = nullptr;
    child->hide();
    child->close();
    // A child frees itself when closed (deleteLater); it is gone before anything takes its place.
    if (child) QCoreApplication::sendPostedEvents(child, QEvent::DeferredDelete);
}

void ShowChild(QPointer<QWidget>& slot, QWidget* child, const QRect& area) {
    slot = child;
    if (!child) return;
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setGeometry(area);
    child->show();
}
