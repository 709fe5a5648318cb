#include "measure/press.h"

#include "measure/computations.h"
#include "measure/distance.h"
#include "measure/number_text.h"

namespace tolvara {

namespace {

Extended distance(TPoint a, TPoint b) {
    return Hypot(static_cast<std::int64_t>(a.X) - b.X, static_cast<std::int64_t>(a.Y) - b.Y);
}

void unsetAngle(MeasureState& s) {
    s.angle.centre = kUnsetPoint;
    s.angle.A = kUnsetPoint;
    s.angle.B = kUnsetPoint;
}

void pressSegment(MeasureState& s, PressControls& c, TPoint p) {
    s.segments.clear();
    unsetAngle(s);
    if (isUnset(s.debut)) {
        s.debut = p;
        return;
    }
    s.segment = createSegment(s.debut, p);
    if (s.echelle != kNoScale) {
        const Extended length = ext::mul(distance(p, s.debut), s.echelle);
        c.setResultText(resultPrefix(s.langue) + twoDecimalText(length) + " mm");
    }
    s.debut = kUnsetPoint;
}

void pressAngle(MeasureState& s, PressControls& c, TPoint p) {
    s.segments.clear();
    s.debut = kUnsetPoint;
    s.segment.A = kUnsetPoint;
    s.segment.B = kUnsetPoint;
    // The first press, or one after a whole angle: a new angle begins here.
    if (isUnset(s.angle.A) || !isUnset(s.angle.B)) {
        s.angle.A = p;
        s.angle.centre = kUnsetPoint;
        s.angle.B = kUnsetPoint;
    } else if (isUnset(s.angle.centre)) {
        s.angle.centre = p;
        s.angle.B = kUnsetPoint;
    } else {
        s.angle.B = p;
        c.setResultText(resultPrefix(s.langue) + angle3Points(s.angle) + "°");
    }
}

void pressSegments(MeasureState& s, PressControls& c, TPoint p) {
    unsetAngle(s);
    s.segment.A = kUnsetPoint;
    s.segment.B = kUnsetPoint;
    if (s.segments.empty()) {
        if (isUnset(s.debut)) {
            s.debut = p;
            return;
        }
        const tsegment first = createSegment(s.debut, p);
        s.debut = kChainStarted;
        s.segments.push_back(first);
    } else {
        s.segments.push_back(createSegment(s.segments.back().B, p));
    }
    c.setResultText(getMesureSegments(s));
}

void pressManualScale(MeasureState& s, PressControls& c, TPoint p) {
    s.segments.clear();
    unsetAngle(s);
    s.debut = kUnsetPoint;
    s.segment.A = kUnsetPoint;
    s.segment.B = kUnsetPoint;
    if (isUnset(s.s_echelle.A)) {
        s.s_echelle.A = p;
        s.s_echelle.B = kUnsetPoint;
    } else if (isUnset(s.s_echelle.B)) {
        s.s_echelle.B = p;
        const double d = ext::toDouble(distance(s.s_echelle.A, s.s_echelle.B));
        // The scale is written before its inverse is formed: a known length of 0
        // leaves a scale of 0 behind the division error that follows.
        s.echelle = ext::toDouble(ext::div(c.knownLength(), d));
        c.setScaleText(" mm / " + twoDecimalText(d) + " = " + twoDecimalText(ext::div(1.0L, s.echelle)) +
                       " pixels / mm");
    } else {
        s.s_echelle.A = p;
        s.s_echelle.B = kUnsetPoint;
        c.setScaleText(" mm ");
    }
}

}  // namespace

TPoint pictureOfViewPoint(int x, int y, int zoomPosition) {
    const Extended factor = ext::div(zoomPosition, 100.0L);
    return TPoint{ext::roundToInt32(ext::div(x, factor)), ext::roundToInt32(ext::div(y, factor))};
}

void pressOnPicture(MeasureState& state, PressControls& controls, int x, int y) {
    const TPoint p = pictureOfViewPoint(x, y, controls.zoomPosition());
    switch (controls.modeIndex()) {
        case kSegmentMode: pressSegment(state, controls, p); break;
        case kAngleMode: pressAngle(state, controls, p); break;
        case kSegmentsMode: pressSegments(state, controls, p); break;
        case kManualScaleMode: pressManualScale(state, controls, p); break;
        default: break;  // no mode selected: only the repaint
    }
    controls.repaint();
}

}  // namespace tolvara
