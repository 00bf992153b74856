#include "mainwindow/CTaviselApp.h"

#include "mainwindow/CTaviselDlg.h"
#include "mainwindow/SkinArtwork.h"
#include "panels/kv6580/KV6580Reply.h"

CTaviselApp::CTaviselApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("korventa-usb-control"));
    setDesktopFileName(QStringLiteral("korventa-usb-control"));
    setWindowIcon(ProgramIcon());
}

int CTaviselApp::InitInstance(platform::HidBackend& backend) {
    InstallKV6580Decoding();  // replies of the other models are not decoded yet
    CTaviselDlg dialog(backend);
    dialog.exec();
    return 0;
}
