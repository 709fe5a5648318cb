#pragma once
// The captions and tips of the controls that move through the folder and
// keep the scale from one picture to the next.
#include <string_view>

namespace tolvara {

struct FolderCaptions {
    std::string_view previousPictureHint;  // PreviousPictureButton's tip (the button shows an arrow)
    std::string_view nextPictureHint;      // NextPictureButton's tip
    std::string_view keepScaleButton;      // KeepScaleButton
};

// langue 0 is French, any other value English.
const FolderCaptions& folderCaptionsFor(int langue);

}  // namespace tolvara
