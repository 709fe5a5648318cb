#pragma once
// The area of an outline, a count of points and the circle through three
// points: the words of their texts in each language, and their numbers and
// texts computed from their points and scale.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/length_unit.h"
#include "measure/types.h"

namespace tolvara {

struct KindWords {
    std::string_view perimeter;  // before an outline's perimeter
    std::string_view diameter;   // before a circle's diameter
    std::string_view radius;     // before a circle's radius
    std::string_view centre;     // before a circle's centre
    std::string_view inLine;     // three points that make no circle
    std::string_view separator;  // between an area and its perimeter, a radius and its centre
};
inline constexpr KindWords kFrenchKindWords{"périmètre", "diamètre", "rayon", "centre", "points alignés", " ; "};
inline constexpr KindWords kEnglishKindWords{"perimeter", "diameter", "radius", "centre", "points in line", "; "};
// langue 0 is French, any other value English.
constexpr const KindWords& kindWords(int langue) { return langue == 0 ? kFrenchKindWords : kEnglishKindWords; }

// An outline of these corners at `mmPerPixel`, as two-decimal texts: its
// area in mm² and its perimeter in mm; none without a scale or with fewer
// than three corners.
std::optional<std::string> areaValue(const std::vector<TPoint>& corners, double mmPerPixel,
                                     std::string_view decimalSeparator);
std::optional<std::string> perimeterValue(const std::vector<TPoint>& corners, double mmPerPixel,
                                          std::string_view decimalSeparator);
// The number of points counted.
std::string countValue(const std::vector<TPoint>& points);
// The circle through three points at `mmPerPixel`: its diameter in mm as a
// two-decimal text; none without a scale, without three points, or when
// they are in line (two alike included).
std::optional<std::string> diameterValue(const std::vector<TPoint>& rim, double mmPerPixel,
                                         std::string_view decimalSeparator);

// The result label's texts: "Metric : 1200 mm²; perimeter 140 mm",
// "Metric : 5 points" ("1 point"), "Metric : diameter 40 mm",
// "Metric : points in line".
// The numbers are in `unit` (mm², mm by default).
std::string areaResultText(int langue, const std::string& area, const std::string& perimeter,
                           LengthUnit unit = LengthUnit::Millimetre);
std::string countResultText(int langue, std::size_t count);
std::string circleResultText(int langue, const std::string& diameter, LengthUnit unit = LengthUnit::Millimetre);
std::string inLineResultText(int langue);

// The result label of an outline, a count or a circle over `points` at
// `scale` (in `unit` per pixel), as their presses write it; none for the
// other modes.
std::optional<std::string> kindResultText(int langue, int mode, const std::vector<TPoint>& points, double scale,
                                          std::string_view decimalSeparator, LengthUnit unit = LengthUnit::Millimetre);

// What the results table says of a measurement beside its value: an
// outline's perimeter ("perimeter 140 mm"), a circle's radius and centre
// rounded to picture pixels ("radius 20 mm; centre (300, 300)"); empty for
// the other kinds and without a scale. `scale` is in `unit` per pixel.
std::string measurementDetails(int mode, const std::vector<TPoint>& points, double scale,
                               std::string_view decimalSeparator, const KindWords& words,
                               LengthUnit unit = LengthUnit::Millimetre);

}  // namespace tolvara
