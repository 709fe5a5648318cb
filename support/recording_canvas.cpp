/*
 * Stands in for a real canvas and records every call with the current pen and brush. State changes
 * such as pen colour, brush and moveTo are recorded too, but drawn() keeps only pictures,
 * ellipses, lines and labels. RepaintRecorder hooks a paint box's repaint so that each repaint
 * paints into a given canvas and is counted.
 */
#include "support/recording_canvas.h"

namespace tolvara::testing {

RecordingCanvas::RecordingCanvas(Rgb background) : background_(background), brush_(background) {}

void RecordingCanvas::beginPaint() {
    calls_.clear();
    // The brush goes back to the background at each paint, and the current point to 0,0. The pen
    // is left as it was.
    brush_ = background_;
    x_ = y_ = 0;
}

std::vector<CanvasCall> RecordingCanvas::drawn() const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls_)
        if (c.op == CanvasOp::StretchDraw || c.op == CanvasOp::Ellipse || c.op == CanvasOp::LineTo ||
            c.op == CanvasOp::Label)
            out.push_back(c);
    return out;
}

CanvasCall& RecordingCanvas::record(CanvasOp op, int x1, int y1, int x2, int y2) {
    CanvasCall c;
    c.op = op;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.pen = *pen_;
    c.brush = brush_;
    calls_.push_back(c);
    // The returned reference is valid only until the next record call, so callers set extra fields
    // right away.
    return calls_.back();
}

void RecordingCanvas::setPenColor(Rgb color) {
    pen_->color = color;
    record(CanvasOp::PenColor).color = color;
}

void RecordingCanvas::setPenWidth(int width) {
    pen_->width = width;
    // The new width is stored in x1.
    record(CanvasOp::PenWidth, width);
}

void RecordingCanvas::setBrushColor(Rgb color) {
    brush_ = color;
    record(CanvasOp::BrushColor).color = color;
}

void RecordingCanvas::stretchDraw(const Bitmap& bitmap, int left, int top, int right, int bottom) {
    record(CanvasOp::StretchDraw, left, top, right, bottom).bitmap = &bitmap;
}

void RecordingCanvas::stretchDrawRows(const Bitmap& bitmap, int rows, int left, int top, int right, int bottom) {
    CanvasCall& call = record(CanvasOp::StretchDraw, left, top, right, bottom);
    call.bitmap = &bitmap;
    call.rows = rows;
}

void RecordingCanvas::ellipse(int x1, int y1, int x2, int y2) { record(CanvasOp::Ellipse, x1, y1, x2, y2); }

void RecordingCanvas::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
    record(CanvasOp::MoveTo, x, y);
}

void RecordingCanvas::lineTo(int x, int y) {
    // The line starts at the current point. After moveTo(1, 2), lineTo(5, 6) records 1,2 to 5,6
    // and then moves to 5,6.
    record(CanvasOp::LineTo, x_, y_, x, y);
    x_ = x;
    y_ = y;
}

RepaintRecorder::RepaintRecorder(TPaintBox& box, Canvas& canvas) : box_(box) {
    box_.repaintHook = [this, &canvas] {
        ++count_;
        // Every repaint is counted, but a paint box with zero width or height is not painted.
        if (box_.width() > 0 && box_.height() > 0) box_.paint(canvas);
    };
}

// Clearing the hook stops the paint box from calling into a destroyed recorder.
RepaintRecorder::~RepaintRecorder() { box_.repaintHook = nullptr; }

void RecordingCanvas::drawLabel(int x, int y, int height, const std::string& text) {
    // The label's box is recorded as its top-left corner plus its measured width and its height.
    record(CanvasOp::Label, x, y, x + labelWidth(text, height), y + height).text = text;
}

}  // namespace tolvara::testing
