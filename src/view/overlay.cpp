#include "view/overlay.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "view/kind_marks.h"
#include "view/zoom.h"

namespace tolvara {

namespace {
// The radius is read unclamped from a text field, so the circle's box is
// formed in 64 bits and kept within the canvas's coordinate range.
int boxEdge(std::int32_t centre, std::int64_t offset) {
    const std::int64_t v = centre + offset;
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

bool isPlaced(const TPoint& p) { return !isUnset(p); }
}  // namespace

void drawPoint(Canvas& canvas, TPoint point_, Rgb color_, int radius, int zoomPosition) {
    canvas.setPenColor(color_);
    canvas.setBrushColor(color_);
    const TPoint p = correctPoint(point_, zoomPosition);
    if (isUnset(p)) return;
    canvas.ellipse(boxEdge(p.X, -std::int64_t{radius}), boxEdge(p.Y, -std::int64_t{radius}),
                   boxEdge(p.X, radius), boxEdge(p.Y, radius));
}

void drawSegment(Canvas& canvas, const tsegment& s, Rgb color_, int zoomPosition) {
    canvas.setPenColor(color_);
    canvas.setBrushColor(color_);
    canvas.setPenWidth(2);
    if (isUnset(s.A) || isUnset(s.B)) return;
    const TPoint a = correctPoint(s.A, zoomPosition);
    const TPoint b = correctPoint(s.B, zoomPosition);
    canvas.moveTo(a.X, a.Y);
    canvas.lineTo(b.X, b.Y);
}

void paintOverlay(Canvas& canvas, const OverlayInputs& in) {
    const MeasureState& st = in.state;
    const int zoom = in.zoomPosition;
    if (in.picture.empty()) {
    } else if (in.pictureRows < 0 || in.pictureRows >= in.picture.height()) {
        canvas.stretchDraw(in.picture, 0, 0, in.viewWidth - 1, in.viewHeight - 1);
    } else {
        // The view stretched over the whole picture: its last column and row
        // stand for the picture's few last ones, a difference under `factor`
        // picture pixels that lasts until the rows arrive.
        if (in.scanView) canvas.stretchDraw(in.scanView->pixels, 0, 0, in.viewWidth - 1, in.viewHeight - 1);
        canvas.stretchDrawRows(in.picture, in.pictureRows, 0, 0, in.viewWidth - 1, in.viewHeight - 1);
    }
    const bool still = in.resultMarks && !in.resultMarks->empty();
    const bool moving = in.movingMarks && !in.movingMarks->empty();
    if (still || moving) {
        ResultMarksStyle style;
        style.zoomPosition = zoom;
        style.areaWidth = in.viewWidth;
        style.areaHeight = in.viewHeight;
        // Kept by the view between paints: a press, which changes only the
        // marks in progress, repaints without drawing every row again, and
        // so does each step of a drag, which changes only the row it moves.
        if (still)
            canvas.drawLayer(resultMarksKey(*in.resultMarks, style),
                             [&](Canvas& layer) { drawResultMarks(layer, *in.resultMarks, style); });
        // The row moving goes over them, its label at its own place: it may
        // cover another until the drag ends and every label is placed again.
        if (moving) drawResultMarks(canvas, *in.movingMarks, style);
        // A result comes from a segment drawn before: the pen goes back to the
        // width that segment left it at.
        canvas.setPenWidth(2);
    }

    canvas.setPenColor(kRed);
    canvas.setBrushColor(kRed);

    // The chain marker only says that the chain has started: it has no place
    // on the picture, so it gets no circle.
    if (isPlaced(st.debut) && st.debut != kChainStarted) drawPoint(canvas, st.debut, kRed, in.radius, zoom);

    switch (in.modeIndex) {
    case kSegmentMode:
        if (isPlaced(st.segment.B)) drawSegment(canvas, st.segment, kRed, zoom);
        break;
    case kAngleMode:
        if (isPlaced(st.angle.A)) drawPoint(canvas, st.angle.A, kRed, in.radius, zoom);
        if (isPlaced(st.angle.centre)) {
            drawPoint(canvas, st.angle.centre, kBlue, in.radius, zoom);
            drawSegment(canvas, createSegment(st.angle.A, st.angle.centre), kRed, zoom);
        }
        if (isPlaced(st.angle.B)) {
            drawPoint(canvas, st.angle.B, kRed, in.radius, zoom);
            drawSegment(canvas, createSegment(st.angle.B, st.angle.centre), kRed, zoom);
        }
        break;
    case kSegmentsMode:
        for (const tsegment& s : st.segments) drawSegment(canvas, s, kRed, zoom);
        break;
    case kManualScaleMode:
        if (isUnset(st.s_echelle.B)) {
            if (isPlaced(st.s_echelle.A)) drawPoint(canvas, st.s_echelle.A, kBlue, in.radius, zoom);
        } else {
            drawSegment(canvas, st.s_echelle, kBlue, zoom);
        }
        break;
    case kAreaMode:
        // The sides under the corners' circles.
        canvas.setPenColor(kBlue);
        canvas.setBrushColor(kBlue);
        canvas.setPenWidth(2);
        drawOutlineSides(canvas, st.outline, st.outlineClosed, zoom);
        for (const TPoint& p : st.outline) drawPoint(canvas, p, kRed, in.radius, zoom);
        break;
    case kCountMode:
        for (const TPoint& p : st.counted) drawPoint(canvas, p, kRed, in.radius, zoom);
        canvas.setPenColor(kRed);
        canvas.setBrushColor(kLabelBackground);
        drawPointNumbers(canvas, st.counted, in.radius, kPointNumberHeight, zoom);
        break;
    case kCircleMode:
        canvas.setPenColor(kBlue);
        canvas.setBrushColor(kBlue);
        canvas.setPenWidth(2);
        drawCircleLine(canvas, st.rim, zoom);
        for (const TPoint& p : st.rim) drawPoint(canvas, p, kRed, in.radius, zoom);
        break;
    default:
        break;
    }
}

}  // namespace tolvara
