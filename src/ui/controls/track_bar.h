#pragma once
// The track bar: a slider over an integer range, both ends reachable.
#include <functional>
#include <string>

#include "ui/controls/control.h"

namespace tolvara {

class TTrackBar : public Control {
public:
    // Starts at `position` clamped into the range; no event runs.
    TTrackBar(std::string name, int minValue, int maxValue, int position);

    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    int position() const { return position_; }

    // Runs for every movement message: each step of a drag, each key or wheel
    // step, the end of an action, and a change of position made by code.
    std::function<void()> OnChange;

    // Code action: clamps into the range; runs OnChange only when the
    // position changes. Errors of OnChange propagate.
    void setPosition(int position);

    // User actions.
    // One step of a drag, a key or a wheel notch, to `position` (clamped):
    // one movement message, so OnChange runs once per call, as the slider
    // reports it, even when the clamped position is the one already held.
    void userMoveTo(int position);
    // The end of the user's action (mouse released, key up): OnChange runs
    // once more, without a change of position.
    void userEndAction();

private:
    int clamp(int v) const;

    int min_;
    int max_;
    int position_;
};

}  // namespace tolvara
