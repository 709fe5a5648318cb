/*
 * Keeps the scroll positions within ranges taken from the children's extents and the client size,
 * and clamps them again when either changes. The view sets the client size and the coordinate
 * mapping, while changes to the children's bounds arrive through childrenChanged. Wheel events
 * become handler calls that report whether they were handled.
 */
#include "ui/controls/scroll_box.h"

#include <algorithm>

namespace tolvara {

TScrollBox::TScrollBox(std::string name)
    : Control(std::move(name)), screenToClient([](TPoint p) { return p; }) {}

void TScrollBox::setClientSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == clientWidth_ && height == clientHeight_) return;
    clientWidth_ = width;
    clientHeight_ = height;
    // A new client size changes the ranges: with content 500 high, a client grown from 300 to 450
    // cuts vertRange from 200 to 50, so a position of 120 drops to 50.
    vertPosition_ = std::clamp(vertPosition_, 0, vertRange());
    horzPosition_ = std::clamp(horzPosition_, 0, horzRange());
    viewChanged();
}

int TScrollBox::contentHeight() const {
    int extent = 0;
    // Children may overlap or leave gaps; only the furthest bottom edge counts, and a box with no
    // children gives 0.
    for (const Control* child : children()) extent = std::max(extent, child->top() + child->height());
    return extent;
}

int TScrollBox::vertRange() const { return std::max(0, contentHeight() - clientHeight_); }

void TScrollBox::setVertPosition(int position) {
    position = std::clamp(position, 0, vertRange());
    if (position == vertPosition_) return;
    vertPosition_ = position;
    viewChanged();
}

// Nothing is told to the view: the area size is read when asked for and plays no part in the
// ranges.
void TScrollBox::setAreaSize(int width, int height) {
    areaWidth_ = std::max(width, 0);
    areaHeight_ = std::max(height, 0);
}

int TScrollBox::contentWidth() const {
    int extent = 0;
    for (const Control* child : children()) extent = std::max(extent, child->left() + child->width());
    return extent;
}

int TScrollBox::horzRange() const { return std::max(0, contentWidth() - clientWidth_); }

void TScrollBox::setHorzPosition(int position) {
    position = std::clamp(position, 0, horzRange());
    if (position == horzPosition_) return;
    horzPosition_ = position;
    viewChanged();
}

bool TScrollBox::clientContains(TPoint p) const {
    return p.X >= 0 && p.Y >= 0 && p.X < clientWidth_ && p.Y < clientHeight_;
}

std::optional<TPoint> TScrollBox::clientPointAt(TPoint screenPoint) const {
    // An empty screenToClient is taken as the identity.
    const TPoint p = screenToClient ? screenToClient(screenPoint) : screenPoint;
    if (!clientContains(p)) return std::nullopt;
    return p;
}

bool TScrollBox::userWheel(int delta, TPoint screenPos) {
    bool handled = false;
    runUserAction([&] {
        if (const auto handler = OnMouseWheel) handler(delta, screenPos, handled);
    });
    return handled;
}

bool TScrollBox::userZoomWheel(int delta, TPoint screenPos) {
    bool handled = false;
    runUserAction([&] {
        if (const auto handler = OnZoomWheel) handler(delta, screenPos, handled);
    });
    return handled;
}

bool TScrollBox::userSideWheel(int delta, TPoint screenPos) {
    bool handled = false;
    runUserAction([&] {
        if (const auto handler = OnSideWheel) handler(delta, screenPos, handled);
    });
    return handled;
}

void TScrollBox::childrenChanged() {
    // The content shrank (a smaller zoom): the position follows the range.
    // The view learns of the new content size from the child itself.
    const int position = std::clamp(vertPosition_, 0, vertRange());
    const int horzPosition = std::clamp(horzPosition_, 0, horzRange());
    // When both positions are still in range nothing is notified, so resizing a child within range
    // costs the view nothing here.
    if (position == vertPosition_ && horzPosition == horzPosition_) return;
    vertPosition_ = position;
    horzPosition_ = horzPosition;
    viewChanged();
}

}  // namespace tolvara
