#include "view/zoom.h"

#include <cstdint>

#include "common/errors.h"

namespace tolvara {

namespace {
// Round(value * position / 100), halves to even. The product is exact in 64
// bits. The quotient is rounded from the integer remainder: this is the same
// integer as the extended-precision quotient rounded, because a quotient
// within 32 bits carries an error below 2^-33 while its fraction is a whole
// number of hundredths, so it never crosses or meets a half it should not.
// Painting maps every point of a chain on each paint, and the x87 rounding
// with its exception checks costs more than the picture's drawing at some
// zooms.
std::int32_t zoomed(std::int32_t value, int position) {
    const std::int64_t product = static_cast<std::int64_t>(value) * position;
    std::int64_t q = product / 100;  // truncated towards zero
    const std::int64_t r = product % 100;  // the sign of the product
    if (r > 50 || (r == 50 && (q & 1) != 0)) ++q;
    if (r < -50 || (r == -50 && (q & 1) != 0)) --q;
    // As the conversion of an out-of-range real to an integer.
    if (q < INT32_MIN || q > INT32_MAX) throw EInvalidOp();
    return static_cast<std::int32_t>(q);
}
}  // namespace

TPoint correctPoint(TPoint p, int position) { return TPoint{zoomed(p.X, position), zoomed(p.Y, position)}; }

int zoomedLength(int pictureLength, int position) { return zoomed(pictureLength, position); }

}  // namespace tolvara
