#include "upgrade/app/ElidedText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr QChar kEllipsis(0x2026);

int MaxLines(const QFont& font, const QSize& box) {
    return std::max(1, box.height() / std::max(1, QFontMetrics(font).lineSpacing()));
}

// The text's lines wrapped to `width` (each paragraph of its own), and where each begins.
QStringList WrappedLines(const QString& text, const QFont& font, int width, std::vector<qsizetype>* starts = nullptr) {
    QStringList lines;
    qsizetype offset = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (starts) starts->push_back(offset + line.textStart());
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty()) {
            if (starts) starts->push_back(offset);
            lines << QString();
        }
        offset += paragraph.size() + 1;
    }
    return lines;
}

}  // namespace

bool FitsBox(const QString& text, const QFont& font, const QSize& box) {
    return WrappedLines(text, font, box.width()).size() <= MaxLines(font, box);
}

QString ElideToBox(const QString& text, const QFont& font, const QSize& box) {
    const int maxLines = MaxLines(font, box);
    std::vector<qsizetype> starts;
    QStringList lines = WrappedLines(text, font, box.width(), &starts);
    if (lines.size() <= maxLines) return text;

    const qsizetype lastStart = starts[static_cast<size_t>(maxLines - 1)];
    lines = lines.mid(0, maxLines - 1);
    lines << QFontMetrics(font).elidedText(text.mid(lastStart).simplified(), Qt::ElideRight, box.width());
    return lines.join(QLatin1Char('\n'));
}

QString ElideAroundToBox(const QString& text, const QString& keep, const QFont& font, const QSize& box) {
    const qsizetype at = keep.isEmpty() ? -1 : text.lastIndexOf(keep);
    if (at < 0 || FitsBox(text, font, box)) return ElideToBox(text, font, box);
    const QString before = text.left(at);
    const QString after = text.mid(at + keep.size());
    const QString tail = keep + (after.trimmed().isEmpty() ? after : QString(kEllipsis));
    // As much of the text before `keep` as fits, shortened from its end by whole words.
    for (qsizetype length = before.size(); length >= 0; --length) {
        if (length > 0 && length < before.size() && !before.at(length).isSpace()) continue;
        const QString head = before.left(length);
        // A cut at a line's end keeps the line break, so the "…" starts the next line.
        const bool whole = length == before.size();
        const bool atLineEnd = !whole && before.at(length) == QLatin1Char('\n');
        const QString shown = whole ? head + tail : head.trimmed() + (atLineEnd ? "\n" : "") + kEllipsis + tail;
        // In the lines the box will show, so that the label breaks them where they were measured.
        if (FitsBox(shown, font, box)) return WrappedLines(shown, font, box.width()).join(QLatin1Char('\n'));
    }
    return ElideToBox(keep, font, box);  // not even `keep` fits: its start
}
