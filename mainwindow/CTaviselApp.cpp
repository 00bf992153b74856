#include "mainwindow/CTaviselApp.h"

#include "mainwindow/CTaviselDlg.h"
#include "mainwindow/SkinArtwork.h"

#include <QTimer>

CTaviselApp::CTaviselApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("korventa-usb-control"));
    setDesktopFileName(QStringLiteral("korventa-usb-control"));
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
    // The icon is drawn once the window is on its way to the screen: window managers take a
    // later icon as they take the first, and drawing it first only delays the window.
    QTimer::singleShot(0, this, [] { setWindowIcon(ProgramIcon()); });
    dialog.exec();
    if (hid) hid->setTraceFailureHandler(nullptr);
    return 0;
}
