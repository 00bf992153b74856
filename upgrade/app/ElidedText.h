#pragma once
// A text fitted into a fixed box, word-wrapped to the box's width.

#include <QFont>
#include <QSize>
#include <QString>

// Whether `text`, wrapped to the box's width, needs no more lines than the box holds.
bool FitsBox(const QString& text, const QFont& font, const QSize& box);

// When the text needs more lines than the box holds, it is cut after the last whole line
// with "…".
QString ElideToBox(const QString& text, const QFont& font, const QSize& box);

// The same, but `keep` (a part of the text: the cause of a failure) is shown whole when it
// fits: the text is elided in the middle, before `keep`, and after it when need be
// ("Connected\ncannot…No space left on device…"). Without `keep` in the text, ElideToBox.
QString ElideAroundToBox(const QString& text, const QString& keep, const QFont& font, const QSize& box);
