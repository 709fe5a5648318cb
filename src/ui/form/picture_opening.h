#pragma once
// A picture being opened while it decodes, and the window as it was before
// the picture was first shown, which a failed decoding puts back.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "measure/results.h"
#include "picture/bitmap.h"
#include "picture/picture.h"
#include "session/measure_session.h"
#include "session/opening.h"

namespace tolvara {

// What opening a picture changes in the window, and what the presses on the
// new picture change after it (see SessionSnapshot). The zoom, the mode and the
// language are the user's own choices and are not part of it.
struct WindowBeforeOpening {
    SessionBeforeOpening session;
    std::string densityText;  // the DPI field as it read
    bool densityChecked = false;
    bool calibrationChecked = false;
};

// An opening driven by the window: the opening itself, and once it is shown
// the window from before, to put back.
struct PictureOpening {
    template <typename... Args>
    explicit PictureOpening(Args&&... args) : opening(std::forward<Args>(args)...) {}

    Opening opening;
    // Set as the opening is shown.
    std::optional<WindowBeforeOpening> before;
};

}  // namespace tolvara
