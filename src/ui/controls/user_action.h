#pragma once
// Where a user's action enters the program. Every control method named
// user...() runs through a guard: an error escaping the handlers it starts is
// reported there and the program carries on, as a GUI toolkit's message
// dispatch does. Code actions (every other method) let errors propagate, so an
// error inside a chain of handlers reaches the handler that started the chain.
#include <functional>
#include <string>

namespace tolvara {

// Where a guard sends the errors it catches: a message box in the program, a
// recorder in tests.
class ErrorReport {
public:
    // Receives the error's own text (what()); errorReportText() gives the
    // text the box shows.
    virtual void reportError(const std::string& message) = 0;

protected:
    ~ErrorReport() = default;
};

class UserActionGuard {
public:
    // A guard whose errors go to `report`, which must outlive it; without
    // one, errors are still caught.
    UserActionGuard() = default;
    explicit UserActionGuard(ErrorReport& report) : report_(&report) {}
    UserActionGuard(const UserActionGuard&) = delete;
    UserActionGuard& operator=(const UserActionGuard&) = delete;

    // Runs after each action, however it ended (the window's kept settings
    // follow the user's changes from here). Its own errors are dropped.
    std::function<void()> afterAction;

    // Runs `action`. A std::exception escaping it goes to the report with its
    // what() text; anything else thrown is reported as "Exception inconnue".
    // Nothing escapes, the report's own errors included.
    void run(const std::function<void()>& action);

    // A guard without a report: what a control uses until its form gives it one.
    static UserActionGuard& silent();

private:
    ErrorReport* report_ = nullptr;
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
