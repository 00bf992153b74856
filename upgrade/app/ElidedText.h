#pragma once
// A text fitted into a fixed box: word-wrapped to the box's width, and when it needs more
// lines than the box holds, cut after the last whole line with "…".

#include <QFont>
#include <QSize>
#include <QString>

QString ElideToBox(const QString& text, const QFont& font, const QSize& box);
