#include "view/zoom.h"

#include <cstdint>

#include "measure/extended.h"

namespace tolvara {

namespace {
// 64 bits hold the product of any 32-bit coordinate with any position, so the
// value before the division is exact.
std::int32_t zoomed(std::int32_t value, int position) {
    const std::int64_t product = static_cast<std::int64_t>(value) * position;
    return ext::roundToInt32(ext::div(static_cast<Extended>(product), 100));
}
}  // namespace

TPoint correctPoint(TPoint p, int position) { return TPoint{zoomed(p.X, position), zoomed(p.Y, position)}; }

int zoomedLength(int pictureLength, int position) { return zoomed(pictureLength, position); }

}  // namespace tolvara
