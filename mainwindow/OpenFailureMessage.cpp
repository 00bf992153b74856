/*
 * Builds the text for a converter that could not be opened, choosing the advice by failure.error:
 * udev steps, closing the other program, or a general sentence. The system's own message is worked
 * in, and each case still reads as a whole sentence when that message is empty.
 */
#include "mainwindow/OpenFailureMessage.h"

#include "platform/hid/UdevRule.h"

QString OpenFailureMessage(const OpenFailure& failure, const char* model) {
    // A null model gives "The USB converter".
    const QString converter = QStringLiteral("The %1 converter").arg(QLatin1String(model ? model : "USB"));
    const QString system = QString::fromStdString(failure.message);
    if (failure.error == platform::OpenError::PermissionDenied) {
        const QString reason = system.isEmpty() ? QStringLiteral("permission denied") : system;
        return QStringLiteral(
                   "open USB fail\n\n"
                   "%1 is connected, but this user may not open it (%2).\n\n"
                   "Install the udev rule %3 (see the README), "
                   "reload the rules with \"sudo udevadm control --reload-rules && sudo udevadm trigger\", "
                   "then unplug the converter and plug it in again.")
            .arg(converter, reason, QString::fromUtf8(platform::kUdevRuleLocations));
    }
    // The system's message follows "is" here, so it has to read on from there, as the fallback
    // does.
    if (failure.error == platform::OpenError::InUse) {
        // Another program's conversation with it (an upgrade, say) is not to be broken into.
        return QStringLiteral(
                   "open USB fail\n\n"
                   "%1 is %2. Close that program or let it finish, then pick the converter again.")
            .arg(converter, system.isEmpty() ? QStringLiteral("in use by another program") : system);
    }
    // The reason brings its own space and brackets, so an empty one leaves "cannot be opened."
    // with no gap.
    const QString reason = system.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(system);
    return QStringLiteral("open USB fail\n\n%1 is connected, but it cannot be opened%2.").arg(converter, reason);
}
