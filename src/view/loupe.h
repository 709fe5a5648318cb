#pragma once
// The loupe: the picture pixels around the one a press would take, each
// drawn as a block of its exact colour, with the marks of the measurement at
// the same scale. It reads only the pixels it shows, whatever the picture's size.
#include <string>

#include "measure/state.h"
#include "measure/types.h"
#include "picture/bitmap.h"
#include "view/canvas.h"

namespace tolvara {

inline constexpr int kLoupePixels = 11;  // picture pixels across, an odd number: one in the middle
inline constexpr int kLoupeBlock = 16;   // lens pixels a picture pixel takes on each side
inline constexpr int kLoupeSize = kLoupePixels * kLoupeBlock;  // 176, at 96 dots per inch
// Between the pointer and the lens's nearest corner.
inline constexpr int kLoupeGap = 16;
// The outline of the middle pixel: dark inside, light outside, seen on any colour.
inline constexpr Rgb kLoupeOutlineInner{0, 0, 0};
inline constexpr Rgb kLoupeOutlineOuter{255, 255, 255};

struct LoupeInputs {
    const MeasureState& state;
    const Bitmap& picture;
    int modeIndex;  // as for the view's paint
    int radius;     // the marks' circle radius, in lens pixels as in view pixels
    TPoint centre;  // the picture pixel in the middle
    int pictureRows = -1;  // the picture's rows decoded so far; -1: all of them
};

// The kLoupePixels x kLoupePixels pixels centred on `centre` (Rgb24); those
// that fall outside the picture, or in its rows from `rows` on (a picture
// still decoding; -1: none), take the view's background colour.
Bitmap loupePixels(const Bitmap& picture, TPoint centre, int rows = -1);

// The lens position (top-left of its block) of picture point p.
TPoint loupePointOf(TPoint p, TPoint centre);

// Draws the lens: the pixels as blocks of kLoupeBlock, then the marks of the
// mode as the view draws them (circles of `radius`, lines two pixels wide)
// through the centres of their pixels' blocks, then the middle pixel's outline.
// `pen` is the lens's own pen.
void paintLoupe(Canvas& canvas, const LoupeInputs& in);

// "x, y": the picture coordinates of the middle pixel.
std::string loupeCaption(TPoint centre);

// Where the lens's top-left corner goes in a view of `viewWidth` x
// `viewHeight` with the pointer at `pointer` (both in view client pixels):
// below right of the pointer by kLoupeGap, on the other side of the pointer
// on each axis where it would pass the view's edge, and within the view
// (from its top-left) when the view is too small for either side.
TPoint loupePlace(TPoint pointer, int viewWidth, int viewHeight);

}  // namespace tolvara
