#pragma once
// The radio button. Buttons sharing a parent (Control::setParent) are linked:
// checking one unchecks the others.
#include <functional>
#include <string>

#include "ui/controls/simple_controls.h"

namespace tolvara {

class TRadioButton : public CaptionedControl {
public:
    TRadioButton(std::string name, std::string caption, bool checked = false);

    bool checked() const { return checked_; }

    // Runs when the button goes from unchecked to checked, by the user or by
    // code; never for the siblings unchecked on the way, never when the button
    // was already checked. The siblings are already unchecked when it runs.
    std::function<void()> OnClick;

    // Code action: errors of OnClick propagate. Checking an unchecked button
    // unchecks its siblings, then runs OnClick; unchecking runs nothing.
    void setChecked(bool checked);

    // User action: a click; does nothing on the button already checked.
    void userClick();

private:
    bool checked_;
};

}  // namespace tolvara
