/*
 * Hit-tests and draws the handles of finished measurements in view pixels, mapping each picture
 * point through correctPoint so that a hit matches its drawn square.
 */
#include "view/handles.h"

#include <cstdint>

#include "view/results_overlay.h"
#include "view/zoom.h"

namespace tolvara {

namespace {
constexpr Rgb kHandleColor{255, 255, 255};
// The square's side, and its dark border's, in view pixels.
constexpr int kHandleSide = 7;
constexpr int kHandleBorder = 1;

// A filled square of `side` centred on (x, y): a line as thick as it is
// long, with flat ends.
void square(Canvas& canvas, int x, int y, int side, Rgb color) {
    canvas.setPenColor(color);
    canvas.setPenWidth(side);
    // This is a line of width `side` from x - side/2 to x - side/2 + side. For side 9 at x 10, it
    // runs from 6 to 15, centred on x.
    canvas.moveTo(x - side / 2, y);
    canvas.lineTo(x - side / 2 + side, y);
}
}  // namespace

std::optional<HandleHit> handleAt(const MeasureResults& results, const std::string& picture, int turn,
                                  int zoomPosition, int x, int y) {
    std::optional<HandleHit> nearest;
    // Starting at the reach squared keeps only points at most kHandleReach away: a distance of 6
    // is taken, 7 is not.
    std::int64_t best = std::int64_t{kHandleReach} * kHandleReach;
    for (std::size_t i = 0; i < results.rows.size(); ++i) {
        const Measurement& row = results.rows[i];
        if (row.picture != picture || row.turn != turn || (results.chainRow && row.number == *results.chainRow))
            continue;
        for (std::size_t k = 0; k < row.points.size(); ++k) {
            const TPoint v = correctPoint(row.points[k], zoomPosition);
            const std::int64_t dx = std::int64_t{v.X} - x, dy = std::int64_t{v.Y} - y;
            const std::int64_t d2 = dx * dx + dy * dy;
            // Once a hit exists, an equal distance replaces nothing, so the earlier row and point
            // win ties.
            if (d2 > best || (nearest && d2 == best)) continue;
            best = d2;
            nearest = HandleHit{static_cast<int>(i), static_cast<int>(k)};
        }
    }
    return nearest;
}

void drawHandle(Canvas& canvas, TPoint p, int zoomPosition, bool selected) {
    const TPoint v = correctPoint(p, zoomPosition);
    // Drawn first and larger, this square leaves a one-pixel border round the square drawn over
    // it.
    square(canvas, v.X, v.Y, kHandleSide + 2 * kHandleBorder, kLabelBackground);
    square(canvas, v.X, v.Y, kHandleSide, selected ? kSelectedResultColor : kHandleColor);
}

}  // namespace tolvara
