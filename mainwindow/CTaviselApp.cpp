#include "mainwindow/CTaviselApp.h"

#include "mainwindow/CTaviselDlg.h"
#include "mainwindow/SkinArtwork.h"

CTaviselApp::CTaviselApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("korventa-usb-control"));
    setDesktopFileName(QStringLiteral("korventa-usb-control"));
    setWindowIcon(ProgramIcon());
}

int CTaviselApp::InitInstance(platform::HidBackend& backend, sim::ProgramHid* hid) {
    CTaviselDlg dialog(backend);
    if (hid) {
        hid->setTraceFailureHandler([&dialog](const std::string& message) {
            QMetaObject::invokeMethod(
                &dialog, [&dialog, message] { dialog.showReportLogFailure(QString::fromStdString(message)); },
                Qt::QueuedConnection);
        });
    }
    dialog.exec();
    if (hid) hid->setTraceFailureHandler(nullptr);
    return 0;
}
