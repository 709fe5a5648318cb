// Tolvara: measuring lengths and angles on a JPEG photo or scan.
//
// The start-up order of the program: the unit's objects (the measurement
// state, the picture file and its decoded bitmap) first, then the application
// and the window built from its layout, shown, and the event loop. Closing the
// window ends the loop; the unit's objects go last. Nothing is saved, and the
// command line is not read.
#include <QApplication>

#include "ui/qt/main_window.h"
#include "ui/form/unit1.h"

int main(int argc, char** argv) {
    tolvara::Unit1 unit;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvara"));
    // Lets the desktop match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvara"));

    tolvara::TForm1 form(unit);
    tolvara::MainWindow window(form);
    window.show();
    return QApplication::exec();
}
