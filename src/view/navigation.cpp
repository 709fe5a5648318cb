/*
 * Computes zoom percentages for navigation, and the scroll that keeps the picture point under the
 * pointer fixed when the zoom changes. steppedZoom and fitZoom produce a new zoom within the
 * navigation range. zoomAtPointScroll then derives each axis's scroll independently from the old
 * zoom, the new zoom and the pointer.
 */
#include "view/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "view/zoom.h"

namespace tolvara {

int steppedZoom(int position, int steps, int step) {
    // Computed in 64 bits so that a large step count cannot overflow. For example, 50 with 12
    // steps of 10 gives 170, which is clamped to 100.
    const std::int64_t moved = std::int64_t{position} + std::int64_t{steps} * step;
    return static_cast<int>(std::clamp<std::int64_t>(moved, kMinNavigationZoom, kMaxNavigationZoom));
}

int fitZoom(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return kMaxNavigationZoom;
    // The zoomed lengths grow with the zoom: the first from the top that fits.
    for (int zoom = kMaxNavigationZoom; zoom > kMinNavigationZoom; --zoom)
        if (zoomedLength(pictureWidth, zoom) <= areaWidth && zoomedLength(pictureHeight, zoom) <= areaHeight)
            return zoom;
    return kMinNavigationZoom;
}

namespace {
int scrollFor(int oldZoom, int newZoom, int pointer, int oldScroll, int maxScroll) {
    if (oldZoom <= 0) return std::clamp(oldScroll, 0, std::max(maxScroll, 0));
    // The picture position under the pointer, then its view position at the new zoom.
    const long double picture = static_cast<long double>(std::int64_t{oldScroll} + pointer) * 100 / oldZoom;
    const long double wanted = picture * newZoom / 100 - pointer;
    const long double bounded = std::clamp<long double>(wanted, 0, std::max(maxScroll, 0));
    return static_cast<int>(std::lround(static_cast<double>(bounded)));
}
}  // namespace

ScrollOffset zoomAtPointScroll(int oldZoom, int newZoom, TPoint pointer, ScrollOffset oldScroll,
                               ScrollOffset maxScroll) {
    return {scrollFor(oldZoom, newZoom, pointer.X, oldScroll.x, maxScroll.x),
            scrollFor(oldZoom, newZoom, pointer.Y, oldScroll.y, maxScroll.y)};
}

}  // namespace tolvara
