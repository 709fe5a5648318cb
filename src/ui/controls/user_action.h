#pragma once
// Where a user's action enters the program. Every control method named
// user...() runs through a guard: an error escaping the handlers it starts is
// reported there and the program carries on, as a GUI toolkit's message
// dispatch does. Code actions (every other method) let errors propagate, so an
// error inside a chain of handlers reaches the handler that started the chain.
#include <functional>
#include <string>

namespace tolvara {

class UserActionGuard {
public:
    // The error report: a message box in the program, a recorder in tests.
    // Receives the error's own text (what()); errorReportText() gives the
    // text the box shows. May be empty: errors are then still caught.
    std::function<void(const std::string& message)> report;

    // Runs after each action, however it ended (the window's kept settings
    // follow the user's changes from here). Its own errors are dropped.
    std::function<void()> afterAction;

    // Runs `action`. A std::exception escaping it goes to `report` with its
    // what() text; anything else thrown is reported as "Exception inconnue".
    // Nothing escapes, the report's own errors included.
    void run(const std::function<void()>& action);

    // A guard without a report: what a control uses until its form gives it one.
    static UserActionGuard& silent();
};

// The text shown in the error report: the message, followed by "." unless it
// already ends with "." or with a character whose code is below that of "."
// (a blank, a control character). An empty message stays empty.
std::string errorReportText(const std::string& message);

// The application's title from the executable's path: the file name without
// directory ("/" separates directories), cut at its first ".", its first
// character kept as is and the others lower-cased (ASCII and Latin-1 letters):
// "/usr/bin/TOLVARA.exe" -> "Tolvara", "tolvara" -> "tolvara".
std::string applicationTitle(const std::string& executablePath);

}  // namespace tolvara
