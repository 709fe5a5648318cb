#pragma once
// From picture pixels to view pixels at the zoom of the track bar (a percent,
// 0 ... 100). Both functions take the integer product exactly, divide it by 100
// in extended precision and round halves to even, so a coordinate and a length
// of the same picture land on the same view pixel.
#include "common/point.h"

namespace tolvara {

// Maps a picture point to the view: the view position of picture point p: (Round(p.X * position / 100),
// Round(p.Y * position / 100)). Negative points map too: the unset point and the
// chain marker are not special here, the callers test them.
TPoint correctPoint(TPoint p, int position);

// The view length of a picture length: the paint box's width or height.
int zoomedLength(int pictureLength, int position);

}  // namespace tolvara
