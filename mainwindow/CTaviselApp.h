#pragma once
// The control panel's application: sets up the framework and runs the main window modally;
// the program ends when the window closes.

#include "platform/hid/HidBackend.h"
#include "simulator/ProgramHid.h"

#include <QApplication>

class CTaviselApp : public QApplication {
    Q_OBJECT
public:
    CTaviselApp(int& argc, char** argv);

    // Runs the main window on `backend` until it closes; returns the program's exit code.
    // A failed write to the report log of `hid` shows in the window's status line.
    int InitInstance(platform::HidBackend& backend, sim::ProgramHid* hid = nullptr);
};
