/*
 * Wraps the text with QTextLayout at the box's width, counts the lines, and builds a shortened
 * text only when there are too many.
 */
#include "upgrade/app/ElidedText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

QString ElideToBox(const QString& text, const QFont& font, const QSize& box) {
    const QFontMetrics metrics(font);
    // At least one line, even when the box is lower than a line.
    const int maxLines = std::max(1, box.height() / std::max(1, metrics.lineSpacing()));

    QTextLayout layout(text, font);
    QStringList lines;
    int lastStart = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        // Start of the last line that fits; the eliding below takes all the text from here, so the
        // ellipsis stands for everything cut.
        if (lines.size() == maxLines - 1) lastStart = line.textStart();
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.size() <= maxLines) return text;

    lines = lines.mid(0, maxLines - 1);
    lines << metrics.elidedText(text.mid(lastStart).simplified(), Qt::ElideRight, box.width());
    return lines.join(QLatin1Char('\n'));
}
