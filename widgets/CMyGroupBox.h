#pragma once
// A group frame that keeps the skin visible: a rounded grey outline, a grey caption, and
// behind the start of the caption a copy of the parent's background taken the first time
// the frame is painted.

#include <QPixmap>
#include <QWidget>

class CMyGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit CMyGroupBox(QWidget* parent = nullptr);
    CMyGroupBox(const QString& caption, QWidget* parent);

    void setText(const QString& caption);
    QString text() const { return caption_; }

    bool hasSnapshot() const { return !snapshot_.isNull(); }

    // The font in which the caption is measured for the background copy: the drawing
    // surface's initial font, bold and larger than the dialog font.
    static QFont MeasuringFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ensureSnapshot();

    QString caption_;
    QPixmap snapshot_;  // the parent's background under the frame, kept for the frame's life
};
