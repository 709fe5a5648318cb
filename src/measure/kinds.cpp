/*
 * Formats the numbers and result texts of Area, Count and Circle modes from picture points and a
 * scale in units per pixel. The value functions give a bare number text, or none without a scale
 * or enough points. The result-text functions wrap such a number with the language's prefix, words
 * and unit name. kindResultText rebuilds a mode's text from stored points, and measurementDetails
 * adds the perimeter, or the radius and centre.
 */
#include "measure/kinds.h"

#include "measure/circle.h"
#include "measure/number_text.h"
#include "measure/outline.h"
#include "measure/state.h"

namespace tolvara {

namespace {

// kNoScale marks a state with no scale set; area, perimeter and diameter values all return none
// against it.
bool scaled(double mmPerPixel) { return mmPerPixel != kNoScale; }

std::optional<Circle> circleOf(const std::vector<TPoint>& rim) {
    // Only a rim of exactly three points can give a circle.
    if (rim.size() != 3) return std::nullopt;
    return circleThrough(rim[0], rim[1], rim[2]);
}

// A coordinate of a computed point, to the nearest picture pixel (halves to
// even); a far centre of points nearly in line keeps its general form.
std::string pixelText(Extended v, std::string_view decimalSeparator) {
    return formatGeneral15(ext::roundToIntegral(v), decimalSeparator);
}

}  // namespace

std::optional<std::string> areaValue(const std::vector<TPoint>& corners, double mmPerPixel,
                                     std::string_view decimalSeparator) {
    if (!scaled(mmPerPixel) || corners.size() < 3) return std::nullopt;
    return twoDecimalText(outlineArea(corners, mmPerPixel), decimalSeparator);
}

std::optional<std::string> perimeterValue(const std::vector<TPoint>& corners, double mmPerPixel,
                                          std::string_view decimalSeparator) {
    if (!scaled(mmPerPixel) || corners.size() < 3) return std::nullopt;
    return twoDecimalText(outlinePerimeter(corners, mmPerPixel), decimalSeparator);
}

// A count needs no scale: the number of points alone.
std::string countValue(const std::vector<TPoint>& points) { return std::to_string(points.size()); }

std::optional<std::string> diameterValue(const std::vector<TPoint>& rim, double mmPerPixel,
                                         std::string_view decimalSeparator) {
    if (!scaled(mmPerPixel)) return std::nullopt;
    const std::optional<Circle> circle = circleOf(rim);
    if (!circle) return std::nullopt;
    // The diameter is twice the radius times the scale: a radius of 50 pixels at 0.1 per pixel
    // gives 10.
    return twoDecimalText(ext::mul(ext::mul(circle->radius, 2.0L), mmPerPixel), decimalSeparator);
}

std::string areaResultText(int langue, const std::string& area, const std::string& perimeter, LengthUnit unit) {
    const KindWords& words = kindWords(langue);
    return std::string(resultPrefix(langue)) + area + " " + squareUnitName(unit) + std::string(words.separator) +
           std::string(words.perimeter) + " " + perimeter + " " + std::string(unitName(unit));
}

std::string countResultText(int langue, std::size_t count) {
    // The word "point" is English whatever the language; the plural is used for zero and for two
    // or more.
    return std::string(resultPrefix(langue)) + std::to_string(count) + (count == 1 ? " point" : " points");
}

std::string circleResultText(int langue, const std::string& diameter, LengthUnit unit) {
    return std::string(resultPrefix(langue)) + std::string(kindWords(langue).diameter) + " " + diameter + " " +
           std::string(unitName(unit));
}

std::string inLineResultText(int langue) {
    return std::string(resultPrefix(langue)) + std::string(kindWords(langue).inLine);
}

std::optional<std::string> kindResultText(int langue, int mode, const std::vector<TPoint>& points, double scale,
                                          std::string_view decimalSeparator, LengthUnit unit) {
    const std::string prefix(resultPrefix(langue));
    switch (mode) {
        case kAreaMode: {
            const std::optional<std::string> area = areaValue(points, scale, decimalSeparator);
            if (!area) return prefix;
            // perimeterValue fails on exactly the same conditions as areaValue, so it has a value
            // here.
            return areaResultText(langue, *area, *perimeterValue(points, scale, decimalSeparator), unit);
        }
        case kCountMode: return countResultText(langue, points.size());
        case kCircleMode: {
            // circleOf is also none for fewer or more than three points, so an unfinished rim
            // shows the in-line text too.
            if (!circleOf(points)) return inLineResultText(langue);
            const std::optional<std::string> diameter = diameterValue(points, scale, decimalSeparator);
            // Three points off a line but no scale leave the prefix alone.
            return diameter ? circleResultText(langue, *diameter, unit) : prefix;
        }
        // Other modes get no text from this function.
        default: return std::nullopt;
    }
}

std::string measurementDetails(int mode, const std::vector<TPoint>& points, double scale,
                               std::string_view decimalSeparator, const KindWords& words, LengthUnit unit) {
    const std::string name(unitName(unit));
    // Without a scale, no mode has details.
    if (!scaled(scale)) return "";
    if (mode == kAreaMode) {
        const std::optional<std::string> perimeter = perimeterValue(points, scale, decimalSeparator);
        return perimeter ? std::string(words.perimeter) + " " + *perimeter + " " + name : "";
    }
    if (mode == kCircleMode) {
        const std::optional<Circle> circle = circleOf(points);
        if (!circle) return "";
        // The radius is scaled, but the centre stays in picture pixels, each coordinate rounded to
        // a whole pixel.
        return std::string(words.radius) + " " + twoDecimalText(ext::mul(circle->radius, scale), decimalSeparator) +
               " " + name + std::string(words.separator) + std::string(words.centre) + " (" +
               pixelText(circle->centre.x, decimalSeparator) + ", " + pixelText(circle->centre.y, decimalSeparator) + ")";
    }
    // Count and other modes have no details.
    return "";
}

}  // namespace tolvara
