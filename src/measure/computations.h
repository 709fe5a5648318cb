#pragma once
#include <optional>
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

// The two parts of that text, so that the total is summed once: the total
// as a two-decimal text (none without a scale), and the result text it makes.
std::optional<std::string> chainTotalText(const MeasureState& state);
std::string chainResultText(int langue, const std::optional<std::string>& total);

// The chain's total length in mm with the scale in force: each segment's
// length times the scale, summed as a Double. Meaningless without a scale.
double chainLength(const MeasureState& state);

}  // namespace tolvara
