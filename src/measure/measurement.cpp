/*
 * Turns a measurement's mode and points into the single number it reports, as a two-decimal text
 * or none. Segment, angle, chain and calibration are worked here; area, count and circle are
 * passed to their functions in kinds.h. chainSegments builds the polyline that chainLength totals.
 */
#include "measure/measurement.h"

#include "common/extended.h"
#include "measure/computations.h"
#include "measure/distance.h"
#include "measure/kinds.h"
#include "measure/number_text.h"
#include "measure/state.h"

namespace tolvara {

// n points give n - 1 segments; zero or one point gives none.
std::vector<tsegment> chainSegments(const std::vector<TPoint>& points) {
    std::vector<tsegment> segments;
    for (std::size_t i = 1; i < points.size(); ++i) segments.push_back(createSegment(points[i - 1], points[i]));
    return segments;
}

std::optional<std::string> measuredValue(int mode, const std::vector<TPoint>& points, double mmPerPixel,
                                         std::string_view decimalSeparator) {
    switch (mode) {
        case kSegmentMode: {
            if (mmPerPixel == kNoScale || points.size() != 2) return std::nullopt;
            // Widened to 64 bits before subtracting so the difference cannot overflow int; (0, 0)
            // to (3, 4) is 5 pixels, at 0.2 mm per pixel "1".
            const Extended pixels = Hypot(static_cast<std::int64_t>(points[1].X) - points[0].X,
                                          static_cast<std::int64_t>(points[1].Y) - points[0].Y);
            return twoDecimalText(ext::mul(pixels, mmPerPixel), decimalSeparator);
        }
        case kAngleMode:
            if (points.size() != 3) return std::nullopt;
            // The point placed second goes last into the tangle; the scale plays no part.
            return angle3Points(tangle{points[0], points[2], points[1]}, decimalSeparator);
        case kSegmentsMode:
            // Any number of points is accepted; fewer than two give an empty chain.
            if (mmPerPixel == kNoScale) return std::nullopt;
            return twoDecimalText(chainLength(chainSegments(points), mmPerPixel), decimalSeparator);
        case kManualScaleMode:
            // The scale a calibration made is what it reports, turned over
            // (a typed known length may make it -1 itself).
            return twoDecimalText(ext::div(1.0L, mmPerPixel), decimalSeparator);
        case kAreaMode: return areaValue(points, mmPerPixel, decimalSeparator);
        case kCountMode: return countValue(points);
        case kCircleMode: return diameterValue(points, mmPerPixel, decimalSeparator);
        default: return std::nullopt;
    }
}

}  // namespace tolvara
