/*
 * Paints a dark panel with a thin light line near the top and the model's name in the centre.
 */
#include "panels/factory/PlaceholderPanel.h"

#include <QPainter>

CPlaceholderPanel::CPlaceholderPanel(const QString& model, QWidget* parent) : QWidget(parent), model_(model) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("modelPanel"));
}

void CPlaceholderPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(46, 49, 54));
    // The light line across row 9 of the page background.
    QLinearGradient line(0, 0, width(), 0);
    line.setColorAt(0, QColor(46, 49, 54));
    line.setColorAt(0.5, QColor(236, 236, 236));
    line.setColorAt(1, QColor(46, 49, 54));
    // The line's place scales with the height: y is 9 at 500 pixels and 18 at 1000, always one
    // unit thick.
    painter.fillRect(QRectF(0, 9 * height() / 500.0, width(), 1), line);
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(rect(), Qt::AlignCenter, model_ + QStringLiteral(" panel"));
}
