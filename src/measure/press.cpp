/*
 * Turns a press at a view pixel into a picture point and sends it, by mode, to a small state
 * machine that edits the shared MeasureState and returns the captions to show. Segment, Angle and
 * Segments presses collect points in `debut`, `angle` and `segments`, and each of these handlers
 * first clears what the other line modes hold. Manual-scale presses store a calibration segment
 * and rewrite `echelle`, which later length presses read through unitsPerPixel. The exported
 * functions build the label texts and calibration numbers those handlers use.
 */
#include "measure/press.h"

#include "measure/computations.h"
#include "measure/distance.h"
#include "measure/kind_press.h"
#include "common/extended.h"
#include "measure/measurement.h"
#include "measure/number_text.h"

namespace tolvara {

namespace {

// Only the result label is set; scaleText stays empty, so the scale label keeps its text.
PressResult showingResult(std::string text, std::optional<std::string> number = std::nullopt) {
    PressResult r;
    r.resultText = std::move(text);
    r.number = std::move(number);
    return r;
}

PressResult showingScale(std::string text, std::optional<std::string> number = std::nullopt) {
    PressResult r;
    r.scaleText = std::move(text);
    r.number = std::move(number);
    return r;
}

// The differences are taken in 64 bits so that subtracting two int coordinates cannot overflow
// before Hypot; (0, 0) to (3, 4) gives 5.
Extended distance(TPoint a, TPoint b) {
    return Hypot(static_cast<std::int64_t>(a.X) - b.X, static_cast<std::int64_t>(a.Y) - b.Y);
}

PressResult pressSegment(MeasureState& s, TPoint p, LengthUnit unit) {
    s.segments.clear();
    s.unsetAngle();
    // The first press of a pair only stores the start and changes no caption.
    if (isUnset(s.debut)) {
        s.debut = p;
        return {};
    }
    s.segment = createSegment(s.debut, p);
    PressResult r;
    // When measuredValue gives no number, r stays empty: the segment is still stored, but no label
    // changes.
    if (std::optional<std::string> length =
            measuredValue(kSegmentMode, {s.debut, p}, unitsPerPixel(s.echelle, unit), decimalSeparator()))
        r = showingResult(resultTextOf(s.langue, kSegmentMode, *length, unit), length);
    // Unsetting the start makes the next press begin a new segment instead of extending this one.
    s.debut = kUnsetPoint;
    return r;
}

PressResult pressAngle(MeasureState& s, TPoint p) {
    s.segments.clear();
    s.debut = kUnsetPoint;
    s.unsetSegment();
    // The first press, or one after a whole angle: a new angle begins here.
    if (isUnset(s.angle.A) || !isUnset(s.angle.B)) {
        s.unsetAngle();
        s.angle.A = p;
    } else if (isUnset(s.angle.centre)) {
        s.angle.centre = p;
    } else {
        // Third press: the second arm. B is now placed, so the next press starts a new angle.
        s.angle.B = p;
        std::optional<std::string> degrees =
            measuredValue(kAngleMode, {s.angle.A, s.angle.centre, s.angle.B}, s.echelle, decimalSeparator());
        return showingResult(resultTextOf(s.langue, kAngleMode, *degrees), degrees);
    }
    return {};
}

PressResult pressSegments(MeasureState& s, TPoint p, LengthUnit unit) {
    s.unsetAngle();
    s.unsetSegment();
    // The chain's first segment takes two presses. The second press swaps `debut` for
    // kChainStarted, and from then on every press extends the non-empty chain.
    if (s.segments.empty()) {
        if (isUnset(s.debut)) {
            s.debut = p;
            return {};
        }
        const tsegment first = createSegment(s.debut, p);
        s.debut = kChainStarted;
        s.segments.push_back(first);
    } else {
        // Each later segment starts at the chain's last end, so the segments stay joined.
        s.segments.push_back(createSegment(s.segments.back().B, p));
    }
    // Turns the chain into a point list: the first start, then every end. Segments (A,B) and (B,C)
    // give {A, B, C}, which measuredValue totals.
    std::vector<TPoint> chain{s.segments.front().A};
    for (const tsegment& segment : s.segments) chain.push_back(segment.B);
    std::optional<std::string> total =
        measuredValue(kSegmentsMode, chain, unitsPerPixel(s.echelle, unit), decimalSeparator());
    std::string text = chainResultText(s.langue, total, unitName(unit));
    return showingResult(std::move(text), std::move(total));
}

PressResult pressManualScale(MeasureState& s, TPoint p, int knownLength, LengthUnit unit) {
    s.segments.clear();
    s.unsetPoints();
    // First calibration press: the start is stored and the end is unset.
    if (isUnset(s.s_echelle.A)) {
        s.s_echelle = {p, kUnsetPoint};
        return {};
    }
    if (isUnset(s.s_echelle.B)) {
        s.s_echelle.B = p;
        const double d = calibrationDistance(s.s_echelle);
        // The scale is written before its inverse is formed: a known length of 0
        // leaves a scale of 0 behind the division error that follows.
        // The known length is read in the unit: the scale stays in mm.
        s.echelle = calibrationMmPerPixel(knownLength, s.s_echelle, unit);
        // The calibration is measured again under the new scale, written in the unit, to report
        // its pixels per unit.
        std::optional<std::string> pixelsPerUnit = measuredValue(
            kManualScaleMode, {s.s_echelle.A, s.s_echelle.B}, unitsPerPixel(s.echelle, unit), decimalSeparator());
        return showingScale(calibrationScaleText(d, *pixelsPerUnit, unit), pixelsPerUnit);
    }
    // A third press starts a new calibration at p. The scale from the last calibration stays in
    // `echelle`.
    s.s_echelle = {p, kUnsetPoint};
    return showingScale(uncalibratedScaleText(unit));
}

}  // namespace

std::string uncalibratedScaleText(LengthUnit unit) { return " " + std::string(unitName(unit)) + " "; }

// The distance is formed in extended precision and rounded to a double only at the end.
double calibrationDistance(const tsegment& s_echelle) {
    return ext::toDouble(distance(s_echelle.A, s_echelle.B));
}

// If a unit holds 10 mm, a known length of 2 over 100 pixels gives (2 × 10) / 100 = 0.2 mm per
// pixel.
double calibrationMmPerPixel(int knownLength, const tsegment& s_echelle, LengthUnit unit) {
    return ext::toDouble(ext::div(ext::mul(knownLength, mmPerUnit(unit)), calibrationDistance(s_echelle)));
}

// Segment mode, and any mode other than Angle and Segments, reads prefix, number, a space and the
// unit name.
std::string resultTextOf(int langue, int mode, const std::string& number, LengthUnit unit) {
    switch (mode) {
        case kAngleMode: return std::string(resultPrefix(langue)) + number + "°";
        case kSegmentsMode: return chainResultText(langue, number, unitName(unit));
        default: return std::string(resultPrefix(langue)) + number + " " + std::string(unitName(unit));
    }
}

std::string calibrationScaleText(double pixelDistance, const std::string& pixelsPerUnit, LengthUnit unit) {
    const std::string name(unitName(unit));
    return " " + name + " / " + twoDecimalText(pixelDistance) + " = " + pixelsPerUnit + " pixels / " + name;
}

// At zoom 50 the factor is 0.5, so view (101, 40) becomes picture (202, 80). A zoom of 0 makes the
// factor zero, and the division raises its error.
TPoint pictureOfViewPoint(int x, int y, int zoomPosition) {
    const Extended factor = ext::div(zoomPosition, 100.0L);
    return TPoint{ext::roundToInt32(ext::div(x, factor)), ext::roundToInt32(ext::div(y, factor))};
}

PressResult pressOnPicture(MeasureState& state, const PressInputs& in, int x, int y) {
    const TPoint p = pictureOfViewPoint(x, y, in.zoomPosition);
    switch (in.mode) {
        case kSegmentMode: return pressSegment(state, p, in.unit);
        case kAngleMode: return pressAngle(state, p);
        case kSegmentsMode: return pressSegments(state, p, in.unit);
        case kManualScaleMode: return pressManualScale(state, p, in.knownLength, in.unit);
        // Area mode also gets the raw view pixel and the zoom, because its closing radius is in
        // view pixels.
        case kAreaMode: return pressArea(state, p, x, y, in.radius, in.zoomPosition, in.unit);
        case kCountMode: return pressCount(state, p);
        case kCircleMode: return pressCircle(state, p, in.unit);
        default: return {};  // no mode selected: only the repaint
    }
}

}  // namespace tolvara
