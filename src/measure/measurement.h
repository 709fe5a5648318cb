#pragma once
// A measurement as data: what was measured, where, and under which scale.
// Every text of it (its number in the result label, the table's cells, the
// label drawn on the picture, the copy and the CSV) is computed from these.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/types.h"

namespace tolvara {

struct Measurement {
    int number = 0;               // "#": given when it joins the results, kept for good
    int mode = 0;                 // the MeasureMode that measured it
    std::vector<TPoint> points;   // picture pixels, in the order they were placed
    std::string picture;          // the picture's file name without its folder; empty before any picture
    int scaleId = 0;              // the scale it was measured under, kept by its results
    // The orientation the picture was turned upright from (1: shown as
    // stored): the points are that picture's pixels, drawn on it alone.
    int turn = 1;
    // The decimal separator in force when it was measured: its numbers are
    // written with it, as the window first showed them.
    std::string decimalSeparator = ".";
    friend bool operator==(const Measurement&, const Measurement&) = default;
};

// The number a measurement of `mode` over `points` reports at `mmPerPixel`,
// as a two-decimal text with `decimalSeparator`: a segment's length (its two
// points) and a chain's total (its polyline) in mm, none without a scale; the
// angle at the second of three points in degrees, whatever the scale; a
// calibration's pixels per mm; an outline's area in mm² (three corners or
// more, with a scale); the number of points counted, whatever the scale; the
// diameter in mm of the circle through three points, none when they are in
// line. The arithmetic is the press's: an arm of zero
// length or a scale of 0 raises its error.
std::optional<std::string> measuredValue(int mode, const std::vector<TPoint>& points, double mmPerPixel,
                                         std::string_view decimalSeparator);

// The segments of a chain through `points`, one from each point to the next.
std::vector<tsegment> chainSegments(const std::vector<TPoint>& points);

}  // namespace tolvara
