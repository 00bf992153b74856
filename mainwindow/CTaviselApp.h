#pragma once
// The control panel's application: sets up the framework and runs the main window modally;
// the program ends when the window closes.

#include "platform/hid/HidBackend.h"

#include <QApplication>

class CTaviselApp : public QApplication {
    Q_OBJECT
public:
    CTaviselApp(int& argc, char** argv);

    // Runs the main window on `backend` until it closes; returns the program's exit code.
    int InitInstance(platform::HidBackend& backend);
};
