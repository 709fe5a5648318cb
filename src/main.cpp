// Tolvara: measuring lengths and angles on a JPEG photo or scan.
//
// The start-up order of the program: the unit's objects (the measurement
// state, the picture file and its decoded bitmap) first, then the application
// and the window built from its layout, shown, and the event loop. Closing the
// window ends the loop; the unit's objects go last. The user's settings are
// kept between sessions (ui/qt/settings_file.h).
//
// `tolvara FILE` opens FILE once the window is up, as the open dialog would;
// further arguments are ignored. `tolvara --reset-settings` forgets the kept
// settings and starts from the defaults.
#include <QApplication>
#include <filesystem>
#include <string>
#include <system_error>

#include "ui/qt/main_window.h"
#include "ui/qt/settings_file.h"
#include "ui/form/unit1.h"

namespace {

// The file named on the command line, made absolute as the open dialog's
// choices are: its error texts name the whole path, and the dialog starts in
// its folder. The bytes are kept as given: they are the file system's.
std::string commandLineFile(const char* argument) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
    return error ? std::string(argument) : absolute.string();
}

}  // namespace

int main(int argc, char** argv) {
    tolvara::Unit1 unit;

    // Takes its own options (-platform, -style...) out of argc and argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvara"));
    // With the application's name, where the settings are kept: ~/.config/Tolvara/Tolvara.conf.
    QApplication::setOrganizationName(QStringLiteral("Tolvara"));
    // Lets the desktop match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvara"));

    // --reset-settings: this session starts from the defaults, the kept settings forgotten.
    if (tolvara::takeResetSettingsOption(argc, argv)) tolvara::forgetKeptSettings();

    tolvara::TForm1 form(unit);
    tolvara::MainWindow window(form);
    // The user's settings of the last session, put back once the window activates.
    tolvara::SettingsKeeper settings(window, form);
    if (argc > 1 && argv[1][0] != '\0') window.openWhenShown(commandLineFile(argv[1]));
    window.show();
    return QApplication::exec();
}
