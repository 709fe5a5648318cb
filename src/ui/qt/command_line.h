#pragma once
// The program's command line: `tolvara [OPTION]... [FILE]`, read after
// QApplication has taken its own options (-platform, -style...) out of argv.
// Reading it decides everything and does nothing: main() prints, exits or
// starts the window as the result says.
#include <optional>
#include <string>
#include <vector>

namespace tolvara {

struct CommandLine {
    // Set when the program answers and ends without a window (--help,
    // --version, an option it does not know): `text` goes to standard output
    // when the code is 0, to standard error otherwise.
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

// `arguments` is argv as bytes, the program's name first. Exit code 2 for an
// option that is not known (or given a value); a FILE that is a file:// URI
// opens as the path it names; of several files the first is opened and the
// others are named in the warnings, as a drop of several files opens the
// first; a URI of another scheme is refused with a warning. A relative FILE is
// made absolute against the current directory, as the open dialog's choices
// are: error texts then name the whole path.
[[nodiscard]] CommandLine readCommandLine(const std::vector<std::string>& arguments);

// True when the command line asks only for a text (--help, --version): the
// program then needs no display, and main() starts Qt without one.
[[nodiscard]] bool asksOnlyForText(const std::vector<std::string>& arguments);

}  // namespace tolvara
