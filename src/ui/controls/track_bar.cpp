/*
 * Keeps the position inside min..max. setPosition runs OnChange only on a real move, while each
 * user message runs it regardless.
 */
#include "ui/controls/track_bar.h"

#include <algorithm>

namespace tolvara {

TTrackBar::TTrackBar(std::string name, int minValue, int maxValue, int position)
    : Control(std::move(name)), min_(minValue), max_(std::max(minValue, maxValue)), position_(clamp(position)) {}

int TTrackBar::clamp(int v) const { return std::clamp(v, min_, max_); }

void TTrackBar::setPosition(int position) {
    position = clamp(position);
    if (position == position_) return;
    position_ = position;
    viewChanged();
    if (const auto handler = OnChange) handler();
}

void TTrackBar::userMoveTo(int position) {
    runUserAction([&] {
        position = clamp(position);
        if (position != position_) {
            position_ = position;
            viewChanged();
        }
        if (const auto handler = OnChange) handler();
    });
}

void TTrackBar::userEndAction() {
    runUserAction([&] {
        if (const auto handler = OnChange) handler();
    });
}

}  // namespace tolvara
