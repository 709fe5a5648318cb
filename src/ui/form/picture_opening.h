#pragma once
// What the window's controls showed before a picture being opened was first
// shown, which a failed decoding puts back (the session keeps its own part).
#include <string>

namespace tolvara {

// The scale controls as opening a picture changes them. The zoom, the mode
// and the language are the user's own choices and are not part of it.
struct ControlsBeforeOpening {
    std::string densityText;  // the DPI field as it read
    bool densityChecked = false;
    bool calibrationChecked = false;
};

}  // namespace tolvara
