/*
 * Lays out the About box from rectangles in dialog units, scaled to pixels by the 8-point shell
 * font, so 170 x 62 units become a fixed 255 x 101 pixels.
 */
#include "upgrade/app/CAboutDlg.h"

#include "upgrade/app/FlashlaneIcon.h"
#include "widgets/DialogTemplate.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr DialogRect kIcon{14, 14, 21, 20};
constexpr DialogRect kNameLine{42, 14, 114, 10};  // room for the descenders of a wider font
constexpr DialogRect kCopyrightLine{42, 26, 114, 10};
constexpr DialogRect kOkButton{113, 41, 50, 14};
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Flashlane"));
    setFixedSize(DialogSizeToPixels(170, 62, kShellDlg8));
    // A dialog is a window and does not inherit its parent's font, so it is copied; the geometry
    // does not follow it.
    if (parent) setFont(parent->font());

    auto* icon = new QLabel(this);
    const QRect iconRect = DialogRectToPixels(kIcon, kShellDlg8);
    icon->setPixmap(FlashlaneIcon().pixmap(32, 32));
    // Only the position comes from the rectangle: its 21 x 20 units would give 32 x 33 pixels.
    icon->setGeometry(iconRect.x(), iconRect.y(), 32, 32);

    auto* name = new QLabel(QStringLiteral("Flashlane, Version 1.0"), this);
    name->setObjectName(QStringLiteral("aboutName"));
    name->setGeometry(DialogRectToPixels(kNameLine, kShellDlg8));
    auto* copyright = new QLabel(QStringLiteral("Firmware upgrade tool"), this);
    copyright->setGeometry(DialogRectToPixels(kCopyrightLine, kShellDlg8));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setGeometry(DialogRectToPixels(kOkButton, kShellDlg8));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
