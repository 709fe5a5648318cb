/*
 * Applies a press, double-click or end to the state of Area, Count and Circle modes, and returns
 * the text and number to show. Each mode keeps its points in the state, with a closed or ended
 * flag or a full rim of three, so the next press clears them and starts anew.
 */
#include "measure/kind_press.h"

#include "common/decimal_separator.h"
#include "measure/circle.h"
#include "measure/kinds.h"

namespace tolvara {

namespace {

PressResult showing(std::string text, std::optional<std::string> number) {
    PressResult r;
    r.resultText = std::move(text);
    r.number = std::move(number);
    return r;
}

// Whether view pixel (x, y) lies within `radius` of the view position of
// picture pixel `corner`: on the circle drawn there, or inside it.
bool onCorner(TPoint corner, int x, int y, int radius, int zoomPosition) {
    // zoomPosition is a percentage: at 200, corner (10, 5) sits at view (20, 10), and radius 4
    // reaches view (23, 10) since 9 <= 16.
    const double factor = zoomPosition / 100.0;
    const double dx = x - corner.X * factor;
    const double dy = y - corner.Y * factor;
    return dx * dx + dy * dy <= static_cast<double>(radius) * radius;
}

}  // namespace

PressResult pressArea(MeasureState& s, TPoint p, int x, int y, int radius, int zoomPosition, LengthUnit unit) {
    if (s.outlineClosed) {
        s.outline.clear();
        s.outlineClosed = false;
    }
    // The closing press is not added as a corner.
    if (s.outline.size() >= 3 && onCorner(s.outline.front(), x, y, radius, zoomPosition)) return closeOutline(s, unit);
    s.outline.push_back(p);
    return {};
}

PressResult closeOutline(MeasureState& s, LengthUnit unit) {
    // Once the outline is closed, a second close returns an empty result rather than computing
    // again.
    if (s.outlineClosed || s.outline.size() < 3) return {};
    s.outlineClosed = true;
    const std::string_view separator = decimalSeparator();
    const double scale = unitsPerPixel(s.echelle, unit);
    std::optional<std::string> area = areaValue(s.outline, scale, separator);
    if (!area) return showing(std::string(resultPrefix(s.langue)), std::nullopt);
    // perimeterValue has the same conditions as areaValue (a scale and three corners), so once the
    // area exists the perimeter does too.
    const std::string text = areaResultText(s.langue, *area, *perimeterValue(s.outline, scale, separator), unit);
    return showing(text, std::move(area));
}

PressResult doubleClickOutline(MeasureState& s, TPoint p, LengthUnit unit) {
    // The double-click's first press on the first corner closed it already.
    if (s.outlineClosed) return {};
    if (s.outline.empty() || s.outline.back() != p) s.outline.push_back(p);
    return closeOutline(s, unit);
}

PressResult pressCount(MeasureState& s, TPoint p) {
    if (s.countEnded) {
        s.counted.clear();
        s.countEnded = false;
    }
    s.counted.push_back(p);
    return showing(countResultText(s.langue, s.counted.size()), countValue(s.counted));
}

bool endCount(MeasureState& s) {
    if (s.counted.empty() || s.countEnded) return false;
    s.countEnded = true;
    return true;
}

PressResult pressCircle(MeasureState& s, TPoint p, LengthUnit unit) {
    // A fourth press clears the full rim, so that press becomes the first point of a new circle.
    if (s.rim.size() >= 3) s.rim.clear();
    s.rim.push_back(p);
    if (s.rim.size() < 3) return {};
    // Points in line or coinciding give the in-line text and no number.
    if (!circleThrough(s.rim[0], s.rim[1], s.rim[2])) return showing(inLineResultText(s.langue), std::nullopt);
    std::optional<std::string> diameter = diameterValue(s.rim, unitsPerPixel(s.echelle, unit), decimalSeparator());
    if (!diameter) return showing(std::string(resultPrefix(s.langue)), std::nullopt);
    const std::string text = circleResultText(s.langue, *diameter, unit);
    return showing(text, std::move(diameter));
}

}  // namespace tolvara
