#pragma once
// The recovery file: the session's measurements written shortly after each
// change, so that a crash, a kill or a power cut costs nothing. JSON, read
// back only by this program: every row with its number, kind, points and
// picture, the scales by id, the table's next number, the pictures shown
// (full name and size) and the one on display.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "measure/results.h"
#include "session/measures_file.h"

namespace tolvara {

struct RecoveredSession {
    MeasureResults results;  // no chain: the next chain total is a new row
    std::map<std::string, MeasuredPicture> pictures;  // by full file name
    std::string pictureOnDisplay;                     // a full file name; empty: none
    friend bool operator==(const RecoveredSession&, const RecoveredSession&) = default;
};

class RecoveryFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string recoveryText(const RecoveredSession& session);
// All or nothing: anything but what recoveryText writes, a row the table
// could not show included, raises RecoveryFileError. The size and nesting
// are bounded before parsing.
RecoveredSession readRecovery(std::string_view text);

// $XDG_STATE_HOME/Tolvara/recovery.json, or ~/.local/state/Tolvara/recovery.json
// when XDG_STATE_HOME is unset, empty or not absolute; empty without either
// variable. `getenv` reads the environment.
std::string recoveryFilePath(const std::function<const char*(const char*)>& getenv);

// Writes `text` as the file `path`, whole or not at all, its folders made
// first (readable by the user alone). Raises EFCreateError.
void writeRecoveryFile(const std::string& path, std::string_view text);

}  // namespace tolvara
