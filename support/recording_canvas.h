#pragma once
// A canvas that records what is drawn on it, for tests of the view's paint.
// Like the view's own canvas it keeps its pen from one paint to the next and
// takes its brush colour back from the background at the start of each paint.
#include <string>
#include <vector>

#include "ui/controls/paint_box.h"
#include "view/canvas.h"

namespace tolvara::testing {

enum class CanvasOp { PenColor, PenWidth, BrushColor, StretchDraw, Ellipse, MoveTo, LineTo, Label };

struct CanvasCall {
    CanvasOp op;
    // StretchDraw, Ellipse: the box (x1, y1)-(x2, y2). LineTo: from the current
    // position (x1, y1) to (x2, y2). MoveTo: (x1, y1). PenWidth: x1. Label:
    // its box (x1, y1)-(x2, y2), right and bottom edges excluded, and `text`.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgb color{};                      // PenColor, BrushColor
    const Bitmap* bitmap = nullptr;   // StretchDraw
    int rows = -1;                    // StretchDraw of a picture still decoding: its rows drawn
    std::string text;                 // Label
    // The state in force when the call was made (after it, for the setters).
    CanvasPen pen{};
    Rgb brush{};
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(Rgb background = kViewBackground);
    // Not copied: a copy would keep its pen in the original.
    RecordingCanvas(const RecordingCanvas&) = delete;
    RecordingCanvas& operator=(const RecordingCanvas&) = delete;

    // Starts a paint: forgets the calls of the last one, resets the brush
    // colour to the background; the pen stays.
    void beginPaint();

    const std::vector<CanvasCall>& calls() const { return calls_; }
    // Only the calls that put pixels on the view: stretches, ellipses, lines, labels.
    std::vector<CanvasCall> drawn() const;
    const CanvasPen& pen() const { return *pen_; }
    // Keeps the pen in `pen` from now on, as the view's canvas keeps it in the
    // paint box's (TPaintBox::pen()), so that whoever changes that pen
    // between paints changes this canvas's too.
    void keepPenIn(CanvasPen& pen) { pen_ = &pen; }

    void setPenColor(Rgb color) override;
    void setPenWidth(int width) override;
    void setBrushColor(Rgb color) override;
    void stretchDraw(const Bitmap& bitmap, int left, int top, int right, int bottom) override;
    void stretchDrawRows(const Bitmap& bitmap, int rows, int left, int top, int right, int bottom) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void drawLabel(int x, int y, int height, const std::string& text) override;

private:
    CanvasCall& record(CanvasOp op, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);

    Rgb background_;
    CanvasPen ownPen_;
    CanvasPen* pen_ = &ownPen_;
    Rgb brush_;
    // Like the painter's, the brush is solid from the start.
    int x_ = 0, y_ = 0;
    std::vector<CanvasCall> calls_;
};

// Stands in for the view of `box` while it lives, as the window's picture
// view does: each repaint asked of the box is counted and, when the box has
// an area, paints it into `canvas` before it returns (a window system sends
// no paint for an empty region).
class RepaintRecorder {
public:
    RepaintRecorder(TPaintBox& box, Canvas& canvas);
    ~RepaintRecorder();
    RepaintRecorder(const RepaintRecorder&) = delete;
    RepaintRecorder& operator=(const RepaintRecorder&) = delete;

    // How many repaints were asked for.
    int count() const { return count_; }

private:
    TPaintBox& box_;
    int count_ = 0;
};

}  // namespace tolvara::testing
