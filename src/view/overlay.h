#pragma once
// The paint of the picture view: the picture stretched to the view and, over
// it, the marks of the current measurement mode (placed points as filled
// circles, segments as lines two pixels wide). It draws from its inputs alone.
#include "measure/state.h"
#include "measure/types.h"
#include "picture/bitmap.h"
#include "picture/scan_view.h"
#include "view/canvas.h"
#include "view/results_overlay.h"

namespace tolvara {

struct OverlayInputs {
    const MeasureState& state;
    const Bitmap& picture;      // the decoded picture, possibly empty
    int modeIndex;              // the mode radio group's index (MeasureMode); -1 when none is chosen
    int radius;                 // the circle radius in view pixels, as read (not clamped)
    int zoomPosition;           // the zoom percent
    int viewWidth, viewHeight;  // the paint box's size
    // The results table's rows drawn over the picture, under the marks of
    // the measurement in progress; none when null.
    const std::vector<ResultMark>* resultMarks = nullptr;
    int pictureRows = -1;       // the picture's rows decoded so far; -1: all of them
    // While rows are missing: the whole picture as its scans so far make it,
    // reduced, drawn under the decoded rows; none when null.
    const ScanView* scanView = nullptr;
    // Rows drawn over the others, apart from them: the row a drag is moving,
    // which changes at each step while the others stay; none when null.
    const std::vector<ResultMark>* movingMarks = nullptr;
};

// The paint handler's body. The picture goes into (0, 0)-(width - 1,
// height - 1), right and bottom edges excluded, so the last column and row of
// the view keep the background; an empty picture draws nothing. Then the
// pending start point (a placed point, never the chain marker of Segments
// mode) as a red circle, then the marks of the mode:
//   Segment       the last segment, red;
//   Angle         red circles at A and B, blue at the vertex, red arms;
//   Segments      every segment of the chain, red, in order;
//   Manual scale  a blue circle at the first point while the second is
//                 missing, then only the blue calibration segment;
//   Area          the outline's sides in blue (closed once the outline
//                 is), red circles at its corners;
//   Count         a red circle at each point, its number beside it;
//   Circle        the circle through the three points in blue, red
//                 circles at the points;
//   other index   nothing more.
// The canvas's pen is left as the marks leave it; the caller resets the brush
// colour to the view's own before each paint.
void paintOverlay(Canvas& canvas, const OverlayInputs& in);

// The height of the labels numbering the points of a count in progress.
inline constexpr int kPointNumberHeight = 14;

// A filled circle of `radius` view pixels around the view position of the
// picture point, in `color_`; pen and brush colours are set first, the pen
// width is left as it is. Nothing is drawn when the view position is the unset
// point (the test is made after the zoom mapping).
void drawPoint(Canvas& canvas, TPoint point_, Rgb color_, int radius, int zoomPosition);

// A line between the view positions of s.A and s.B in `color_`. Pen and brush
// colours and the pen width 2 are set whether or not the line is drawn;
// nothing is drawn when either picture point is unset.
void drawSegment(Canvas& canvas, const tsegment& s, Rgb color_, int zoomPosition);

}  // namespace tolvara
