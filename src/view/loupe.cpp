/*
 * Builds the loupe, an enlarged view of the picture around one pixel. loupePixels copies the 11 x
 * 11 pixels around the centre, using the view background where there is no decoded pixel.
 * paintLoupe stretches those pixels into blocks of 16, then calls the view's overlay painter
 * through a ShiftedCanvas so that each mark lands on its pixel's block centre. It finishes with a
 * two-tone outline around the middle pixel. loupePlace puts the lens beside the pointer.
 * Coordinates are worked out in 64 bits and clamped to int so that distant points cannot overflow.
 */
#include "view/loupe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "view/overlay.h"

namespace tolvara {

namespace {

// 5 for 11 pixels: the middle pixel has five neighbours on each side, so column and row kHalf of
// the lens hold the centre.
constexpr int kHalf = kLoupePixels / 2;
// The view's paint maps a picture point with a zoom in percent: the lens's
// blocks are that many percent of a picture pixel.
constexpr int kLoupeZoom = kLoupeBlock * 100;

int clampToInt(std::int64_t v) {
    // Sums and products are formed in 64 bits, and clamping holds a far-off coordinate at the int
    // limit instead of letting it wrap to the opposite side.
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A canvas that shifts every position by (dx, dy) before drawing on another:
// the overlay's paint, made for the view, draws the lens's marks through it.
class ShiftedCanvas : public Canvas {
public:
    ShiftedCanvas(Canvas& target, std::int64_t dx, std::int64_t dy) : target_(target), dx_(dx), dy_(dy) {}
    void setPenColor(Rgb color) override { target_.setPenColor(color); }
    void setPenWidth(int width) override { target_.setPenWidth(width); }
    void setBrushColor(Rgb color) override { target_.setBrushColor(color); }
    void stretchDraw(const Bitmap& bitmap, int left, int top, int right, int bottom) override {
        target_.stretchDraw(bitmap, x(left), y(top), x(right), y(bottom));
    }
    void stretchDrawRows(const Bitmap& bitmap, int rows, int left, int top, int right, int bottom) override {
        target_.stretchDrawRows(bitmap, rows, x(left), y(top), x(right), y(bottom));
    }
    void ellipse(int x1, int y1, int x2, int y2) override { target_.ellipse(x(x1), y(y1), x(x2), y(y2)); }
    void moveTo(int px, int py) override { target_.moveTo(x(px), y(py)); }
    void lineTo(int px, int py) override { target_.lineTo(x(px), y(py)); }
    void drawLabel(int px, int py, int height, const std::string& text) override {
        target_.drawLabel(x(px), y(py), height, text);
    }

private:
    // Adding the 64-bit offset widens the int first, so the sum cannot overflow before it is
    // clamped.
    int x(int v) const { return clampToInt(v + dx_); }
    int y(int v) const { return clampToInt(v + dy_); }
    Canvas& target_;
    std::int64_t dx_, dy_;
};

void outline(Canvas& canvas, int left, int top, int right, int bottom, Rgb color) {
    canvas.setPenColor(color);
    canvas.setPenWidth(1);
    canvas.moveTo(left, top);
    canvas.lineTo(right, top);
    canvas.lineTo(right, bottom);
    canvas.lineTo(left, bottom);
    canvas.lineTo(left, top);
}

}  // namespace

Bitmap loupePixels(const Bitmap& picture, TPoint centre, int rows) {
    // A negative count means every row, and a count above the height is capped. Rows at or past it
    // show as background.
    const int height = rows < 0 ? picture.height() : std::min(rows, picture.height());
    Bitmap pixels(kLoupePixels, kLoupePixels, PixelFormat::Rgb24);
    for (int row = 0; row < kLoupePixels; ++row) {
        std::uint8_t* out = pixels.scanLine(row);
        // Row 0 is kHalf above the centre. A centre of (0, 0) reads picture rows -5 to 5, and the
        // first five of them take the background.
        const std::int64_t y = std::int64_t{centre.Y} - kHalf + row;
        for (int column = 0; column < kLoupePixels; ++column, out += 3) {
            const std::int64_t x = std::int64_t{centre.X} - kHalf + column;
            if (x < 0 || y < 0 || x >= picture.width() || y >= height) {
                out[0] = kViewBackground.r;
                out[1] = kViewBackground.g;
                out[2] = kViewBackground.b;
                continue;
            }
            const std::uint32_t argb = picture.pixel(static_cast<int>(x), static_cast<int>(y));
            // Bits 16-23, 8-15 and 0-7 of the value go to out[0], out[1] and out[2]. The top byte
            // is not used.
            out[0] = static_cast<std::uint8_t>(argb >> 16);
            out[1] = static_cast<std::uint8_t>(argb >> 8);
            out[2] = static_cast<std::uint8_t>(argb);
        }
    }
    return pixels;
}

TPoint loupePointOf(TPoint p, TPoint centre) {
    // A point equal to the centre gives (80, 80), the top-left of the middle block. Each pixel
    // further away moves the result by one block of 16.
    return {clampToInt((std::int64_t{p.X} - centre.X + kHalf) * kLoupeBlock),
            clampToInt((std::int64_t{p.Y} - centre.Y + kHalf) * kLoupeBlock)};
}

void paintLoupe(Canvas& canvas, const LoupeInputs& in) {
    const Bitmap pixels = loupePixels(in.picture, in.centre, in.pictureRows);
    canvas.stretchDraw(pixels, 0, 0, kLoupeSize, kLoupeSize);

    // The overlay maps picture point p to p * kLoupeBlock; shifted so that the
    // middle pixel's block starts at kHalf blocks and marks sit at block centres.
    const std::int64_t dx = (std::int64_t{kHalf} - in.centre.X) * kLoupeBlock + kLoupeBlock / 2;
    const std::int64_t dy = (std::int64_t{kHalf} - in.centre.Y) * kLoupeBlock + kLoupeBlock / 2;
    ShiftedCanvas marks(canvas, dx, dy);
    static const Bitmap kNoPicture;
    // An empty picture and a 0 x 0 view make the overlay skip its picture step. No result marks
    // are passed, so only the measurement in progress is drawn.
    paintOverlay(marks, OverlayInputs{in.state, kNoPicture, in.modeIndex, in.radius, kLoupeZoom, 0, 0});

    // first is 80 and last is 95. The inner line runs on the block's own edge pixels, and the
    // outer one lies just outside, at 79 and 96.
    const int first = kHalf * kLoupeBlock;
    const int last = first + kLoupeBlock - 1;
    outline(canvas, first - 1, first - 1, last + 1, last + 1, kLoupeOutlineOuter);
    outline(canvas, first, first, last, last, kLoupeOutlineInner);
}

std::string loupeCaption(TPoint centre) { return std::to_string(centre.X) + ", " + std::to_string(centre.Y); }

namespace {
int placeAxis(int pointer, int viewLength) {
    // Pointer 100 in a 400 view gives 116. Pointer 300 gives 108, the side before the pointer. In
    // a 150 view neither side fits, so the result is max(0, min(116, -26)) = 0.
    const int after = pointer + kLoupeGap;
    if (after + kLoupeSize <= viewLength) return after;
    const int before = pointer - kLoupeGap - kLoupeSize;
    if (before >= 0) return before;
    // Neither side has room: as far from the pointer as the view allows.
    return std::max(0, std::min(after, viewLength - kLoupeSize));
}
}  // namespace

TPoint loupePlace(TPoint pointer, int viewWidth, int viewHeight) {
    return {placeAxis(pointer.X, viewWidth), placeAxis(pointer.Y, viewHeight)};
}

}  // namespace tolvara
