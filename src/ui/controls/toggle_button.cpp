/*
 * A user click flips down_ through setDown, so viewChanged runs before OnClick. setDown alone runs
 * no event.
 */
#include "ui/controls/toggle_button.h"

namespace tolvara {

void TToggleButton::setDown(bool down) {
    if (down == down_) return;
    down_ = down;
    viewChanged();
}

void TToggleButton::userClick() {
    runUserAction([&] {
        setDown(!down_);
        if (const auto handler = OnClick) handler();
    });
}

}  // namespace tolvara
