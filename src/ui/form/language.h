#pragma once
// The interface's two languages: captions of the translated controls.
#include <array>
#include <string>
#include <string_view>

#include "measure/results.h"

namespace tolvara {

struct Captions {
    std::string_view button1, button2, resultPrefix, groupBox1, radioButton1, radioButton2, label5;
    std::string_view radioGroup1;
    std::array<std::string_view, 7> radioGroup1Items;
    std::string_view radioGroup2;
    std::array<std::string_view, 2> radioGroup2Items;
    std::string_view resultsButton, clearResultsButton, exportResultsButton;
    ResultsTexts results;  // the results table's headers and cells
    std::string_view fitButton, loupeButton;
    std::string_view defaultDensityLabel, orientationButton;
};

// langue 0 is French, any other value English.
const Captions& captionsFor(int langue);

// The window is built with the French captions but for two labels, whose
// designed text differs from their French caption until the language is
// first applied.
inline constexpr std::string_view kStartLabel4 = "Mesure :";
inline constexpr std::string_view kStartLabel5 = "Rayon des cercles de dessin";
// The scale label, not translated, until a calibration or a scale reset writes it.
inline constexpr std::string_view kStartLabel3 = "mm";
// The same in `unit`: the unit's name.
inline std::string startScaleText(LengthUnit unit) {
    return unit == LengthUnit::Millimetre ? std::string(kStartLabel3) : std::string(unitName(unit));
}

}  // namespace tolvara
