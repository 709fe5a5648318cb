#pragma once
// The captions of the results drawn on the picture and of the picture's export.
#include <string_view>

namespace tolvara {

struct PictureExportCaptions {
    std::string_view showResultsButton;    // ShowResultsButton
    std::string_view exportPictureButton;  // ExportPictureButton
    std::string_view proposedNameSuffix;   // added to the picture's name, extension dropped
    std::string_view exportProgress;       // the text of the export's progress window
};

// langue 0 is French, any other value English.
const PictureExportCaptions& pictureExportCaptionsFor(int langue);

// The export dialog's file types: PNG first, the default.
inline constexpr std::string_view kPictureExportFilter = "PNG|*.png|JPEG|*.jpg;*.jpeg";

}  // namespace tolvara
