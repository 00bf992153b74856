/*
 * Makes a field its label's buddy; a second call returns early, so ampersands are doubled only
 * once.
 */
#include "panels/common/LabelBuddy.h"

#include <QLabel>

void LinkLabelToField(QLabel& label, QWidget& field) {
    if (label.buddy()) return;
    QString text = label.text();
    if (text.contains(QLatin1Char('&'))) label.setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    label.setBuddy(&field);
}
