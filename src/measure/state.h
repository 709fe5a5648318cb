#pragma once
#include <string_view>
#include <vector>

#include "measure/types.h"

namespace tolvara {

// The measurement modes, in the order of the mode radio group's items.
enum MeasureMode {
    kSegmentMode = 0,
    kAngleMode = 1,
    kSegmentsMode = 2,
    kManualScaleMode = 3,
    kAreaMode = 4,    // the corners of an outline: its area and perimeter
    kCountMode = 5,   // points counted
    kCircleMode = 6,  // three points on a rim: the circle through them
};

inline constexpr double kNoScale = -1;

// The scale of a picture of `dpi` dots per inch, in mm per picture pixel:
// 25.4 / dpi in extended precision, stored as a Double. A dpi of 0 raises the
// division error.
double densityScale(int dpi);

// The measurement state shared by every handler of the window. A fresh state
// holds zeros everywhere ((0, 0) counts as a placed point): the window's
// activation brings it to its working values before the first press.
struct MeasureState {
    double echelle = 0;   // active scale in mm per picture pixel; kNoScale: no scale, lengths not reported
    double echelle2 = 0;  // scale restored by the manual-scale radio button
    std::vector<tsegment> segments;  // chain of Segments mode, in insertion order
    tsegment segment{};   // last segment of Segment mode
    tsegment s_echelle{}; // calibration segment of Manual-scale mode
    TPoint debut{};       // pending start point of Segment and Segments modes
    tangle angle{};       // points of Angle mode
    int langue = 0;       // 0 French, anything else English
    std::vector<TPoint> outline;  // corners of Area mode, in the order placed
    bool outlineClosed = false;   // the outline is closed: the next press starts another
    std::vector<TPoint> counted;  // points of Count mode
    bool countEnded = false;      // the count is ended: the next press starts another
    std::vector<TPoint> rim;      // points of Circle mode, three at most

    friend bool operator==(const MeasureState&, const MeasureState&) = default;

    void unsetAngle() { angle = {kUnsetPoint, kUnsetPoint, kUnsetPoint}; }
    void unsetSegment() { segment = {kUnsetPoint, kUnsetPoint}; }
    void unsetCalibration() { s_echelle = {kUnsetPoint, kUnsetPoint}; }
    // The outline, the count and the circle in progress.
    void clearKinds() {
        outline.clear();
        outlineClosed = false;
        counted.clear();
        countEnded = false;
        rim.clear();
    }
    // The pending start point, the last segment and the angle; the chain and
    // the calibration stay.
    void unsetPoints() {
        debut = kUnsetPoint;
        unsetSegment();
        unsetAngle();
    }
    // The state of a newly shown picture: every point unset, the chain
    // cleared, the scale of `dpi` dots per inch and no scale to restore. A
    // dpi of 0 raises its error after the points and the chain are gone.
    void resetForPicture(int dpi) {
        unsetPoints();
        segments.clear();
        clearKinds();
        echelle = densityScale(dpi);
        unsetCalibration();
        echelle2 = kNoScale;
    }
};

// The prefix of every length or angle result, by interface language.
inline constexpr std::string_view kFrenchResultPrefix = "Mesure : ";
inline constexpr std::string_view kEnglishResultPrefix = "Metric : ";
inline constexpr std::string_view resultPrefix(int langue) {
    return langue == 0 ? kFrenchResultPrefix : kEnglishResultPrefix;
}

}  // namespace tolvara
