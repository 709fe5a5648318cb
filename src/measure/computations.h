#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/state.h"

namespace tolvara {

// The text of the angle at angle.centre between the arms to angle.A and
// angle.B, in degrees from 0 to 180, as a two-decimal text. An arm of zero length divides
// zero by zero and raises the invalid-operation error.
std::string angle3Points(const tangle& angle);
std::string angle3Points(const tangle& angle, std::string_view decimalSeparator);

// The result text of the chain of Segments mode, in two parts so that the
// total is summed once: the chain's total length (each segment's length
// times the scale, summed as a Double) as a two-decimal text, none without a
// scale; and the text it makes, the result prefix, then the total and " mm"
// when there is one.
std::optional<std::string> chainTotalText(const MeasureState& state);
std::string chainResultText(int langue, const std::optional<std::string>& total, std::string_view unit = "mm");

// The chain's total length in mm with the scale in force: each segment's
// length times the scale, summed as a Double. Meaningless without a scale.
double chainLength(const MeasureState& state);
double chainLength(const std::vector<tsegment>& segments, double mmPerPixel);

}  // namespace tolvara
