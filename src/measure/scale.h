#pragma once
// The scale: millimetres per picture pixel, with where it came from. One
// value, so that the number and its origin cannot drift apart.
#include <string>

#include "measure/length_unit.h"
#include "measure/state.h"

namespace tolvara {

struct Scale {
    enum class Source {
        None,            // no scale: lengths are not reported
        FileDensity,     // the density the picture's file states
        DefaultDensity,  // 300 DPI: no picture yet, or the file does not say
        TypedDensity,    // a DPI the user typed
        Calibration,     // a manual calibration
    };
    Source source = Source::None;
    double mmPerPixel = kNoScale;  // kNoScale with Source::None
    int dpi = 0;                   // the densities
    int knownLength = 0;           // a calibration's known length in knownLengthUnit, as typed
    LengthUnit knownLengthUnit = LengthUnit::Millimetre;
    double pixelDistance = 0;      // a calibration's pixel distance, as the calibration holds it
    // The decimal separator in force when the calibration was made: its pixel
    // distance is written as it was then.
    std::string decimalSeparator = ".";

    bool isDensity() const {
        return source == Source::FileDensity || source == Source::DefaultDensity || source == Source::TypedDensity;
    }

    static Scale none() { return Scale{}; }
    // A calibration of `knownLength` (in `unit`) over `pixelDistance` pixels
    // giving `mmPerPixel`, written with the separator in force now.
    static Scale calibration(int knownLength, double pixelDistance, double mmPerPixel,
                             LengthUnit unit = LengthUnit::Millimetre);

    friend bool operator==(const Scale&, const Scale&) = default;
};

// The DPI field's number and where it came from; its scale is 25.4 / dpi.
struct Density {
    Scale::Source source = Scale::Source::DefaultDensity;  // one of the densities
    int dpi = 0;

    // The scale from this density of the DPI field reading `fieldDpi`
    // (25.4 / fieldDpi): the field may show a number clamped from the one
    // its origin gave. A reading of 0 raises the division error.
    Scale scale(int fieldDpi) const;

    friend bool operator==(const Density&, const Density&) = default;
};

}  // namespace tolvara
