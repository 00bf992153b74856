/*
 * Wraps platform::ShowMessage with a fixed text and caption, so callers pass nothing.
 */
#include "panels/common/DipSwitchMessage.h"

#include "platform/MessageBox.h"

void ShowDipSwitchMessage() {
    platform::ShowMessage(nullptr, QStringLiteral("Please set DIP switches to \"Controls-PC\"."), QStringLiteral("Err"));
}
