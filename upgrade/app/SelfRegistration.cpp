/*
 * Fills the desktop entry, MIME description and icon from the program's embedded Qt resources and
 * passes them to the platform layer, which registers or unregisters them. RunServerSwitch needs
 * the user's data directory first and the files second, and turns each failure into a message on
 * standard error and exit status 1.
 */
#include "upgrade/app/SelfRegistration.h"

#include <QFile>

#include <cstdio>

namespace {
// A resource that cannot be opened gives an empty array, not an error.
QByteArray Resource(const char* name) {
    QFile file(QStringLiteral(":/flashlane/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

std::optional<platform::DesktopIntegration> FlashlaneDesktopIntegration(const std::string& executablePath) {
    const auto exec = platform::QuoteDesktopExecArgument(executablePath);
    if (!exec) return std::nullopt;
    platform::DesktopIntegration integration;
    integration.applicationId = "flashlane";
    integration.desktopEntry = Resource("flashlane.desktop.in").toStdString();
    const auto at = integration.desktopEntry.find("@EXEC@");
    if (at == std::string::npos) return std::nullopt;
    // 6 is the length of "@EXEC@"; the first such mark in the template gives way to the quoted
    // path.
    integration.desktopEntry.replace(at, 6, *exec);
    integration.mimePackage = "flashlane-fpk";
    integration.mimeXml = Resource("flashlane-fpk.xml").toStdString();
    integration.iconName = "flashlane";
    const QByteArray icon = Resource("flashlane.png");
    integration.iconPng.assign(icon.begin(), icon.end());
    return integration;
}

int RunServerSwitch(ServerSwitch serverSwitch, const std::string& executablePath) {
    if (serverSwitch == ServerSwitch::None) return 0;
    const auto dataDir = platform::UserDataDirectory();
    if (!dataDir) {
        std::fprintf(stderr, "flashlane: neither XDG_DATA_HOME nor HOME is set\n");
        return 1;
    }
    // Built for removal as well, so a path that cannot be quoted ends either switch with status 1.
    const auto integration = FlashlaneDesktopIntegration(executablePath);
    if (!integration) {
        std::fprintf(stderr, "flashlane: the program's path cannot go into a desktop entry\n");
        return 1;
    }
    const auto result = serverSwitch == ServerSwitch::Register ? platform::RegisterWithDesktop(*integration, *dataDir)
                                                               : platform::UnregisterFromDesktop(*integration, *dataDir);
    if (!result.ok) {
        std::fprintf(stderr, "flashlane: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
