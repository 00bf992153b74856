#include "mainwindow/CTaviselApp.h"

#include "mainwindow/CTaviselDlg.h"
#include "mainwindow/SkinArtwork.h"

CTaviselApp::CTaviselApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("korventa-usb-control"));
    setDesktopFileName(QStringLiteral("korventa-usb-control"));
    setWindowIcon(ProgramIcon());
}

int CTaviselApp::InitInstance(platform::HidBackend& backend) {
    CTaviselDlg dialog(backend);
    dialog.exec();
    return 0;
}
