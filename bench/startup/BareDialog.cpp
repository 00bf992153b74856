// The yardstick of the start-up benchmark: a bare Qt dialog of the control panel's size,
// started and shown the way the control panel is, with nothing in it.

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    // The control panel's window: 800 x 611 at 96 dpi, scaled with the logical dpi.
    dialog.setFixedSize(800 * dialog.logicalDpiX() / 96, 611 * dialog.logicalDpiY() / 96);
    dialog.setWindowTitle(QStringLiteral("bare dialog"));
    dialog.show();
    return app.exec();
}
