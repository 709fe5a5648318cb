#pragma once
// The texts of the measurements kept with the pictures: the Save button, the
// warnings about a measures file not read, and the question of a recovery.
#include <string>
#include <string_view>

#include "session/measures_file.h"

namespace tolvara {

struct MeasuresCaptions {
    std::string_view saveButton;       // SaveMeasuresButton
    std::string_view restoreQuestion;  // asked at start when the last session left its measurements
    std::string_view restoreButton, discardButton;
    std::string_view saveAnswer, dontSaveAnswer;  // the close question's
};

// langue 0 is French, any other value English.
const MeasuresCaptions& measuresCaptionsFor(int langue);

// The warning that the measures file `file` (its full name) was not read,
// and why: `reason`, one of the file's faults...
std::string measuresNotLoadedText(int langue, const std::string& file, const MeasuresFileError& reason);
// ... or the system's or the program's own message.
std::string measuresNotLoadedText(int langue, const std::string& file, std::string_view reason);
// The note that `count` features of `file` were skipped, of kinds not measured here.
std::string measuresSkippedText(int langue, const std::string& file, int count);
// The message that the recovery file `file` could not be read and was set aside as `asideFile`.
std::string recoveryDamagedText(int langue, const std::string& file, const std::string& asideFile);

// The save dialog's file type.
inline constexpr std::string_view kMeasuresFileFilter = "GeoJSON|*.geojson";

}  // namespace tolvara
