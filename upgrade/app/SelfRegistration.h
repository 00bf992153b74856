#pragma once
// What "RegServer" and "UnregServer" do on this desktop: Flashlane's menu entry, its icon
// and the MIME type of .fpk packages, in the user's data directory.

#include "platform/DesktopRegistration.h"
#include "upgrade/app/ServerSwitch.h"

#include <optional>
#include <string>

// The files for the program at `executablePath`; nullopt when the path cannot be written
// into a desktop entry.
std::optional<platform::DesktopIntegration> FlashlaneDesktopIntegration(const std::string& executablePath);

// Registers or unregisters; reports failures on standard error. Returns the exit status.
int RunServerSwitch(ServerSwitch serverSwitch, const std::string& executablePath);
