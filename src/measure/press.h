#pragma once
// A press on the picture: places a point in the current measurement mode,
// advances that mode's state machine and says what the window shows next.
#include <optional>
#include <string>
#include <string_view>

#include "measure/length_unit.h"
#include "measure/state.h"

namespace tolvara {

// What a press reads besides the measurement state, as the window's controls
// show it at the press.
struct PressInputs {
    int zoomPosition;  // zoom in percent, 0 ... 100
    int mode;          // selected MeasureMode; -1 when none
    int knownLength;   // the calibration's known length in `unit`, as typed
    int radius = 3;    // the drawing circles' radius in view pixels: a press on an outline's first corner closes it
    LengthUnit unit = LengthUnit::Millimetre;  // of the lengths reported and of the known length
};

// What a press changed besides the measurement state: the captions to show
// (none when unchanged). A press that returns always asks for a repaint.
struct PressResult {
    std::optional<std::string> resultText;  // the result label
    std::optional<std::string> scaleText;   // the scale label
    // The number one of those texts reports (a length, an angle, the pixels
    // per mm of a calibration), written as there; none when no number is
    // shown, as for a length without a scale.
    std::optional<std::string> number;
};

// The scale label with no calibration made (a first calibration point
// placed, or the scale reset), naming the unit: " mm ", " cm "...
std::string uncalibratedScaleText(LengthUnit unit);

// The pixel distance between the two ends of a calibration, as a calibration
// holds it (a Double).
double calibrationDistance(const tsegment& s_echelle);

// The scale of a calibration of `knownLength` (in `unit`) over the ends in
// `s_echelle`, in mm per pixel. Ends on one pixel raise the division error.
double calibrationMmPerPixel(int knownLength, const tsegment& s_echelle, LengthUnit unit = LengthUnit::Millimetre);

// The result label reporting `number`, a measurement's value in `mode`
// (Segment, Angle or Segments) written in `unit`, in interface language `langue`.
std::string resultTextOf(int langue, int mode, const std::string& number, LengthUnit unit = LengthUnit::Millimetre);
// The scale label of a calibration over `pixelDistance` pixels reporting
// `pixelsPerUnit` pixels per `unit`.
std::string calibrationScaleText(double pixelDistance, const std::string& pixelsPerUnit,
                                 LengthUnit unit = LengthUnit::Millimetre);

// The picture pixel under view pixel (x, y) at `zoomPosition` percent:
// Round(x / (position / 100)), the factor formed first, halves to even.
TPoint pictureOfViewPoint(int x, int y, int zoomPosition);

// Handles a press at view pixel (x, y). An arithmetic fault raises its error
// where it happens: the changes made to `state` before it stay, and there is
// no result to show (so no repaint either).
[[nodiscard]] PressResult pressOnPicture(MeasureState& state, const PressInputs& in, int x, int y);

}  // namespace tolvara
