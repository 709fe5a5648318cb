#pragma once
// The program's command line: `tolvara [OPTION]... [FILE]`, read after
// QApplication has taken its own options (-platform, -style...) out of argv.
// Reading it decides everything and does nothing: main() prints, exits or
// starts the window as the result says.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvara {

struct CommandLine {
    // Set when the program answers and ends without a window (--help,
    // --version, an option it does not know, no display for the window):
    // `text` goes to standard output when the code is 0, to standard error
    // otherwise.
    std::optional<int> exitCode;
    std::string text;
    // The picture to open once the window is shown, absolute, in the file
    // system's bytes; empty: none.
    std::string fileToOpen;
    // Lines for standard error, each ending in '\n'; the program carries on.
    std::string warnings;
    // --reset-settings: start from the default settings and forget the saved ones.
    bool resetSettings = false;
};

// What the answers depend on besides the arguments.
struct CommandLineSetting {
    // The texts in French (Qt's own parts from Qt's French translations, when
    // installed), else in English.
    bool french = false;
    // A display to show the window on. Without one Qt cannot start a window
    // (it aborts), so the program is started without a display for its texts
    // alone, and a command line that would open the window ends with code 1,
    // saying why.
    bool display = true;
};

// The setting of this process, from `arguments` (argv as bytes) and the
// environment (`getenv`: std::getenv in the program). French when the
// locale's messages are: the first of LC_ALL, LC_MESSAGES and LANG that is
// set and not empty names a French locale ("fr", "fr_CA.UTF-8", "fr@euro").
// A display when DISPLAY or WAYLAND_DISPLAY is set, when QT_QPA_PLATFORM
// names a platform, or when Qt's own -platform or -display option is given.
[[nodiscard]] CommandLineSetting commandLineSetting(const std::vector<std::string>& arguments,
                                                    const std::function<const char*(const char*)>& getenv);

// `arguments` is argv as bytes, the program's name first. Exit code 2 for an
// option that is not known (or given a value); a FILE that is a file:// URI
// opens as the path it names; of several files the first is opened and the
// others are named in the warnings, as a drop of several files opens the
// first; a URI of another scheme is refused with a warning. A relative FILE is
// made absolute against the current directory, as the open dialog's choices
// are: error texts then name the whole path. --version prints the version,
// then the licence's notice.
[[nodiscard]] CommandLine readCommandLine(const std::vector<std::string>& arguments,
                                          const CommandLineSetting& setting = {});

// True when the command line asks only for a text (--help, --version): the
// program then needs no display, and main() starts Qt without one.
[[nodiscard]] bool asksOnlyForText(const std::vector<std::string>& arguments);

}  // namespace tolvara
