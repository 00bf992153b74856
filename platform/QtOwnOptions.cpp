/*
 * Registers Qt's own options with a parser, so that parsing a command line that holds them does
 * not fail as unknown options.
 */
#include "platform/QtOwnOptions.h"

#include <QCommandLineParser>

namespace platform {

void AddQtOwnOptions(QCommandLineParser& parser) {
    // QGuiApplication, QApplication and the xcb platform read these from the command line.
    static const char* const withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                            "qmljsdebugger", "qwindowgeometry", "qwindowicon", "qwindowtitle",
                                            "session", "display", "geometry", "style", "stylesheet", "title",
                                            "name", "visual", "im", "inputstyle", "ncols", "cmap"};
    static const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : withValue) {
        // The value name makes the option take an argument: in "-platform xcb" the "xcb" is
        // consumed and does not become a positional word.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        // Without a value name the option is a switch, and the word after it stays positional.
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

}  // namespace platform
