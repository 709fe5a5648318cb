#include "picture/orientation_p.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/errors.h"
#include "picture/page_memory.h"
#include "picture/picture_header_p.h"

namespace tolvara {
namespace {

// Where the upright picture's pixel (x, y) lies in the stored one: its
// coordinates, exchanged when the sides swap, each then counted from the
// far side when that side is mirrored.
struct Turn {
    bool swapsSides = false;
    bool fromRight = false;   // the stored column counts from the right
    bool fromBottom = false;  // the stored row counts from the bottom
};

Turn turnOf(int orientation) {
    switch (orientation) {
        case 2: return {false, true, false};  // mirrored left to right
        case 3: return {false, true, true};   // turned by a half
        case 4: return {false, false, true};  // mirrored top to bottom
        case 5: return {true, false, false};  // mirrored along the diagonal
        case 6: return {true, false, true};   // to be turned a quarter clockwise
        case 7: return {true, true, true};    // mirrored along the other diagonal
        case 8: return {true, true, false};   // to be turned a quarter anticlockwise
        default: return {};
    }
}

template <int BytesPerPixel>
void copyPixel(const std::uint8_t* from, std::uint8_t* to) {
    std::memcpy(to, from, BytesPerPixel);
}

// Rows of the stored picture into rows of the upright one, each whole, in
// order or mirrored.
template <int BytesPerPixel>
void turnRows(const Bitmap& stored, Bitmap& upright, const Turn& turn) {
    const int width = stored.width();
    const int height = stored.height();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = stored.scanLine(turn.fromBottom ? height - 1 - y : y);
        std::uint8_t* to = upright.scanLine(y);
        if (!turn.fromRight) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * BytesPerPixel);
            continue;
        }
        for (int x = 0; x < width; ++x)
            copyPixel<BytesPerPixel>(from + static_cast<std::size_t>(width - 1 - x) * BytesPerPixel,
                                     to + static_cast<std::size_t>(x) * BytesPerPixel);
    }
}

// Stored rows into upright columns, a square tile at a time: the stored rows
// one tile reads stay in the cache while it is written. Each upright row of
// a tile reads one stored column, stepping a stored row at a time.
template <int BytesPerPixel>
void turnColumns(const Bitmap& stored, Bitmap& upright, const Turn& turn) {
    constexpr int kTile = 64;
    const int storedWidth = stored.width();
    const int storedHeight = stored.height();
    const int width = upright.width();    // storedHeight
    const int height = upright.height();  // storedWidth
    const auto stride = static_cast<std::ptrdiff_t>(stored.bytesPerLine());
    const std::ptrdiff_t step = turn.fromBottom ? -stride : stride;
    for (int top = 0; top < height; top += kTile) {
        const int bottom = std::min(height, top + kTile);
        for (int left = 0; left < width; left += kTile) {
            const int right = std::min(width, left + kTile);
            const std::uint8_t* firstRow = stored.scanLine(turn.fromBottom ? storedHeight - 1 - left : left);
            for (int y = top; y < bottom; ++y) {
                const std::uint8_t* from =
                    firstRow + static_cast<std::size_t>(turn.fromRight ? storedWidth - 1 - y : y) * BytesPerPixel;
                std::uint8_t* to = upright.scanLine(y) + static_cast<std::size_t>(left) * BytesPerPixel;
                for (int x = left; x < right; ++x, from += step, to += BytesPerPixel) copyPixel<BytesPerPixel>(from, to);
            }
        }
    }
}

template <int BytesPerPixel>
void turnPixels(const Bitmap& stored, Bitmap& upright, const Turn& turn) {
    if (turn.swapsSides)
        turnColumns<BytesPerPixel>(stored, upright, turn);
    else
        turnRows<BytesPerPixel>(stored, upright, turn);
}

}  // namespace

bool orientationSwapsSides(int orientation) { return turnOf(orientation).swapsSides; }

Bitmap uprightBitmap(Bitmap stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.empty()) return stored;
    const Turn turn = turnOf(orientation);
    const int width = turn.swapsSides ? stored.height() : stored.width();
    const int height = turn.swapsSides ? stored.width() : stored.height();
    if (!fitsInMemory(bitmapBytes(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), stored.format()),
                      availableMemoryBytes()))
        throw EOutOfMemory();
    Bitmap upright(width, height, stored.format());
    if (stored.format() == PixelFormat::Rgb24)
        turnPixels<3>(stored, upright, turn);
    else
        turnPixels<1>(stored, upright, turn);
    return upright;
}

}  // namespace tolvara
