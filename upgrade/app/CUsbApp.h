#pragma once
// Process start-up of Flashlane: the registration switches, --help, the simulator options,
// the HID backend, and the main window run modally.

#include <string>
#include <vector>

class CUsbApp {
public:
    // Runs the program; returns its exit status. `arguments` are argv[1..].
    int Run(int& argc, char** argv);

    static std::string Help();
};
