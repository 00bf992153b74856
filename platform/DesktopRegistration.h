#pragma once
// Registering a program with the desktop of the current user: its menu entry (a .desktop
// file) and the MIME type of its documents, in the user's data directory
// ($XDG_DATA_HOME, or ~/.local/share). No shell is involved: files are written directly
// and the desktop's cache tools, when installed, are started with an argument vector.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a program registers. Names are plain file names (no "/" and no leading "."),
// checked by Register and Unregister.
struct DesktopIntegration {
    std::string applicationId;  // applications/<applicationId>.desktop
    std::string desktopEntry;   // the whole text of the .desktop file
    std::string mimePackage;    // mime/packages/<mimePackage>.xml
    std::string mimeXml;        // the whole text of the MIME package
    std::string iconName;       // icons/hicolor/256x256/apps/<iconName>.png; empty: no icon
    std::vector<unsigned char> iconPng;
};

struct RegistrationResult {
    bool ok = true;
    std::string error;  // what failed, for the user
    std::vector<std::filesystem::path> files;  // files written or removed
};

// $XDG_DATA_HOME when it is set to an absolute path, otherwise $HOME/.local/share;
// nullopt when neither can be found.
std::optional<std::filesystem::path> UserDataDirectory();

// Writes the files (each through a temporary file renamed into place) and refreshes the
// desktop and MIME caches of dataDir.
RegistrationResult RegisterWithDesktop(const DesktopIntegration& integration,
                                       const std::filesystem::path& dataDir);
// Removes the files that RegisterWithDesktop writes (missing ones are not an error) and
// refreshes the caches. Directories are left in place.
RegistrationResult UnregisterFromDesktop(const DesktopIntegration& integration,
                                         const std::filesystem::path& dataDir);

// One argument of a desktop entry's Exec key, quoted as the Desktop Entry rules ask
// (reserved characters escaped, then the string escapes of the file format).
// nullopt when the text cannot appear in an Exec key (control characters).
std::optional<std::string> QuoteDesktopExecArgument(const std::string& argument);

}  // namespace platform
