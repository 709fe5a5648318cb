#pragma once
// The integer spin edit: an edit box holding a number as text, with arrow
// buttons. The number is always read back from the text, so what the user
// typed is what the program reads, in range or not.
#include <functional>
#include <string>

#include "ui/controls/control.h"

namespace tolvara {

class TSpinEdit : public Control {
public:
    // Starts showing `value` clamped into minValue ... maxValue; no event runs.
    TSpinEdit(std::string name, int minValue, int maxValue, int value);

    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    const std::string& text() const { return text_; }

    // The number the text reads as: a decimal integer with an optional sign
    // that fits 32 bits reads as written, NOT clamped (0, a negative number or
    // one above the maximum read as typed); any other text (empty, "1.5",
    // "12a", "-", beyond 32 bits...) reads as the minimum.
    int value() const;

    // Run once after every change of the text, whatever made it; never when
    // the text stays the same.
    std::function<void()> OnChange;

    // Code actions: errors of OnChange propagate to the caller.
    // Clamps `v` into the range and writes its text only when it differs.
    void setValue(int v);
    // Writes the text as given (no filtering, no clamping).
    void setText(std::string text);

    // User actions, each guarded on its own: an error in OnChange is reported
    // and the next action still comes.
    //
    // One edit by the user that leaves the box showing `newText` (what an
    // editor widget reports after a keystroke, a cut or a paste): one change
    // when it differs. The view applies acceptsKeystroke to typed keys itself.
    void userEditText(const std::string& newText);
    // An arrow button or arrow key: direction > 0 up, < 0 down, 0 nothing.
    // value() plus or minus 1, then written as setValue does (clamped).
    void userStep(int direction);
    // Losing the keyboard focus: a number outside the range is replaced by the
    // clamped number (a change); an empty or non-numeric text stays.
    void userLoseFocus();

    // A keystroke the box takes: a digit, "+", "-" or the decimal separator
    // (decimalSeparator(), one character of UTF-8).
    static bool acceptsKeystroke(const std::string& character);

private:
    void changeText(const std::string& text);
    int clamp(long long v) const;

    int min_;
    int max_;
    std::string text_;
};

}  // namespace tolvara
