// Tolvara: measuring lengths and angles on a JPEG photo or scan.
//
// The start-up order of the program: the measurement session (the measurement
// state, the picture file and its decoded bitmap, the measurements) first,
// then the application and the window with its form built from the layout,
// shown, and the event loop. Closing the window ends the loop; the session
// goes last. The user's settings are kept between sessions
// (ui/qt/settings_file.h), and the measurements are kept for a crash
// (ui/qt/recovery_keeper.h).
//
// `tolvara [OPTION]... [FILE]` (ui/qt/command_line.h): FILE opens once the
// window is up, as the open dialog would; --help and --version answer and end
// before any window is made, in French when the locale's messages are;
// --reset-settings forgets the kept settings and starts from the defaults.
#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/version.h"
#include "ui/qt/command_line.h"
#include "session/recovery_file.h"
#include "ui/qt/main_window.h"
#include "ui/qt/recovery_keeper.h"
#include "ui/qt/settings_file.h"
#include "ui/form/unit1.h"

namespace {

std::vector<std::string> argumentsOf(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace

int main(int argc, char** argv) {
    tolvara::MeasureSession session;

    const tolvara::CommandLineSetting setting = tolvara::commandLineSetting(argumentsOf(argc, argv), std::getenv);
    // A text asked for on a terminal needs no display: Qt starts without one.
    // Nor can Qt start on a display there is none of (it would abort before
    // the command line is read): then the texts alone are given.
    if (!setting.display || tolvara::asksOnlyForText(argumentsOf(argc, argv))) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes its own options (-platform, -style...) out of argc and argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvara"));
    QApplication::setApplicationVersion(QString::fromLatin1(tolvara::kVersion));
    // With the application's name, where the settings are kept: ~/.config/Tolvara/Tolvara.conf.
    QApplication::setOrganizationName(QStringLiteral("Tolvara"));
    // Lets the desktop match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvara"));

    const tolvara::CommandLine line = tolvara::readCommandLine(argumentsOf(argc, argv), setting);
    if (line.exitCode) {
        (*line.exitCode == 0 ? std::cout : std::cerr) << line.text << std::flush;
        return *line.exitCode;
    }
    std::cerr << line.warnings << std::flush;
    // This session starts from the defaults, the kept settings forgotten.
    if (line.resetSettings) tolvara::forgetKeptSettings();

    // The window makes its form, whose desktop it is, and outlives it.
    tolvara::MainWindow window(session);
    // The user's settings of the last session, put back once the window activates.
    tolvara::SettingsKeeper settings(window, window.form());
    // The measurements written shortly after each change, offered back after a crash.
    tolvara::RecoveryKeeper recovery(window, window.form(), tolvara::recoveryFilePath(std::getenv));
    if (!line.fileToOpen.empty()) window.openWhenShown(line.fileToOpen);
    window.show();
    return QApplication::exec();
}
