#pragma once
// A push button that stays down once clicked, until clicked again.
#include <functional>
#include <string>

#include "ui/controls/simple_controls.h"

namespace tolvara {

class TToggleButton : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;

    bool down() const { return down_; }
    // Code action: no event runs.
    void setDown(bool down);

    // Runs after each click, the button already toggled.
    std::function<void()> OnClick;

    // User action: a click toggles the button, then runs OnClick.
    void userClick();

private:
    bool down_ = false;
};

}  // namespace tolvara
