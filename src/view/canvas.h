#pragma once
// The drawing surface of the picture view: the painter in the program, a
// recording canvas in tests. Coordinates are view pixels.
#include <cstdint>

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
};

}  // namespace tolvara
