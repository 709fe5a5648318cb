#pragma once
// A picture being opened while it decodes: the file, its header, the
// decoding on its own thread, and the window as it was before the picture was
// first shown, which a failed decoding puts back.
#include <memory>
#include <optional>
#include <string>

#include "measure/results.h"
#include "picture/bitmap.h"
#include "picture/picture.h"
#include "picture/streaming_decode.h"
#include "session/measure_session.h"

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

struct PictureOpening {
    std::string fileName;
    Picture image;
    std::optional<int> statedDpi;
    std::unique_ptr<StreamingDecode> decode;
    // Set once the picture is shown: the window from before, to put back.
    std::optional<WindowBeforeOpening> before;
    // The rows the view showed at its last paint, and how many scan views
    // had come by then.
    int rowsPainted = 0;
    int scanViewsPainted = 0;
};

}  // namespace tolvara
