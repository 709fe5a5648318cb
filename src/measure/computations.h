#pragma once
#include <string>

#include "measure/state.h"

namespace tolvara {

// The text of the angle at angle.centre between the arms to angle.A and
// angle.B, in degrees from 0 to 180, as a two-decimal text. An arm of zero length divides
// zero by zero and raises the invalid-operation error.
std::string angle3Points(const tangle& angle);

// The result prefix, then, when a scale is set, the chain's total length
// (each segment's length times the scale, summed as a Double) and " mm".
std::string getMesureSegments(const MeasureState& state);

}  // namespace tolvara
