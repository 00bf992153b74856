// Flashlane, the firmware upgrade tool.

#include "upgrade/app/CUsbApp.h"

int main(int argc, char** argv) {
    CUsbApp app;
    return app.Run(argc, argv);
}
