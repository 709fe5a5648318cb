/*
 * Checking a button unchecks every checked sibling under the same parent and then runs OnClick; a
 * user click runs that through the guard.
 */
#include "ui/controls/radio_button.h"

namespace tolvara {

TRadioButton::TRadioButton(std::string name, std::string caption, bool checked)
    : CaptionedControl(std::move(name), std::move(caption)), checked_(checked) {}

void TRadioButton::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    viewChanged();
    if (!checked) return;
    if (parent()) {
        for (Control* sibling : parent()->children()) {
            auto* button = dynamic_cast<TRadioButton*>(sibling);
            // Siblings of other kinds are skipped by the cast, and a button without a parent has
            // no siblings to uncheck.
            if (button && button != this && button->checked_) {
                // Unchecked directly: a button losing its check runs no handler.
                button->checked_ = false;
                button->viewChanged();
            }
        }
    }
    if (const auto handler = OnClick) handler();
}

void TRadioButton::userClick() {
    if (checked_) return;
    runUserAction([&] { setChecked(true); });
}

}  // namespace tolvara
