#include "upgrade/app/FlashlaneIcon.h"

QIcon FlashlaneIcon() {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/flashlane/icons/flashlane-%1.png").arg(side), QSize(side, side));
    return icon;
}
