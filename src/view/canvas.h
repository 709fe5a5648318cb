#pragma once
// The drawing surface of the picture view: the painter in the program, a
// recording canvas in tests. Coordinates are view pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "picture/bitmap.h"

namespace tolvara {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
// The paint box's own colour, which the brush takes back before each paint.
inline constexpr Rgb kViewBackground{240, 240, 240};

// The pen of the picture view. It outlives each paint: the paint box keeps it
// from one paint to the next, so a width set once stays (the overlay's
// segments leave it at 2 for every later circle).
struct CanvasPen {
    Rgb color{0, 0, 0};
    int width = 1;
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

// Every shape is filled with a solid brush of the brush colour.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void setPenColor(Rgb color) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setBrushColor(Rgb color) = 0;
    // Draws `bitmap` scaled into the rectangle (left, top)-(right, bottom), the
    // right and bottom edges excluded, copying pixels without smoothing. An
    // empty bitmap or an empty or inverted rectangle draws nothing.
    virtual void stretchDraw(const Bitmap& bitmap, int left, int top, int right, int bottom) = 0;
    // The same for a picture still decoding: only its first `rows` rows are
    // read and drawn, where the whole picture would put them; the rest of the
    // rectangle is left as it is (the view's background).
    virtual void stretchDrawRows(const Bitmap& bitmap, int rows, int left, int top, int right, int bottom) = 0;
    // A filled ellipse in the box (x1, y1)-(x2, y2), outlined with the pen;
    // like the stretched picture, the box's right and bottom edges are outside it.
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void moveTo(int x, int y) = 0;
    // A line with the pen from the current position to (x, y), which becomes current.
    virtual void lineTo(int x, int y) = 0;

    // A label: a box of the brush colour with its top-left corner at (x, y),
    // `height` pixels high and labelWidth(text, height) wide, holding the
    // UTF-8 `text` in the pen colour.
    virtual void drawLabel(int x, int y, int height, const std::string& text) = 0;

    // Draws what `draw` draws on the canvas it is given. A canvas may keep
    // the drawing between paints and put it back without calling `draw` when
    // `key` (which must change whenever the drawing would) and the part of
    // the view it shows are those of the last call; the pen is then left as
    // it was. This one draws directly.
    virtual void drawLayer(std::uint64_t key, const std::function<void(Canvas&)>& draw) {
        (void)key;
        draw(*this);
    }
};

// The width of a label's box: the same for every canvas, so that a press can
// be matched to a label without drawing it.
int labelWidth(std::string_view text, int height);

}  // namespace tolvara
