/*
 * Tracks the lens's visibility, place and centred pixel, telling the view on each change; painting
 * runs OnPaint through the guard.
 */
#include "ui/controls/loupe.h"

#include "view/loupe.h"

namespace tolvara {

TLoupe::TLoupe(std::string name) : Control(std::move(name)) { setBounds(0, 0, kLoupeSize, kLoupeSize); }

void TLoupe::showAt(int left, int top, TPoint centre) {
    visible_ = true;
    centre_ = centre;
    setBounds(left, top, kLoupeSize, kLoupeSize);
    // setBounds notifies only when the place moves, so this call covers a new centre at the same
    // place.
    viewChanged();
}

void TLoupe::hide() {
    if (!visible_) return;
    visible_ = false;
    viewChanged();
}

void TLoupe::paint(Canvas& canvas) {
    runUserAction([&] {
        if (const auto handler = OnPaint) handler(canvas);
    });
}

}  // namespace tolvara
