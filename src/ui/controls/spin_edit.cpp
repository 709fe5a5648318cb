/*
 * Holds the number only as text. Every change of text goes through changeText, which ignores
 * identical text and otherwise calls viewChanged, then OnChange. Clamping happens only in
 * setValue, userStep and userLoseFocus.
 */
#include "ui/controls/spin_edit.h"

#include <algorithm>

#include "common/decimal_separator.h"
#include "common/integer_text.h"

namespace tolvara {

TSpinEdit::TSpinEdit(std::string name, int minValue, int maxValue, int value)
    : Control(std::move(name)), min_(minValue), max_(maxValue) {
    // The text is set directly rather than through changeText, so no OnChange runs while the
    // control is built.
    text_ = std::to_string(clamp(value));
}

int TSpinEdit::value() const { return readInteger(text_).value_or(min_); }

// Works in long long so that value() + 1 at the int maximum cannot overflow. With a range of 1 to
// 10, 15 gives 10 and -3 gives 1.
int TSpinEdit::clamp(long long v) const {
    // A range given upside down pins every value to the minimum.
    return static_cast<int>(std::max<long long>(min_, std::min<long long>(v, max_)));
}

void TSpinEdit::changeText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    viewChanged();
    // A copy: the handler may replace OnChange while it runs.
    if (const auto handler = OnChange) handler();
}

void TSpinEdit::setValue(int v) { changeText(std::to_string(clamp(v))); }

void TSpinEdit::setText(std::string text) { changeText(text); }

bool TSpinEdit::acceptsKeystroke(const std::string& character) {
    if (character.size() == 1) {
        const char c = character[0];
        if ((c >= '0' && c <= '9') || c == '+' || c == '-') return true;
    }
    return character == decimalSeparator();
}

void TSpinEdit::userEditText(const std::string& newText) {
    runUserAction([&] { changeText(newText); });
}

void TSpinEdit::userStep(int direction) {
    if (direction == 0) return;
    runUserAction([&] { changeText(std::to_string(clamp(static_cast<long long>(value()) + (direction > 0 ? 1 : -1)))); });
}

void TSpinEdit::userLoseFocus() {
    runUserAction([&] {
        const int v = value();
        // Non-numeric text reads as the minimum, which clamp returns unchanged, so such text is
        // left alone.
        if (clamp(v) != v) setValue(v);
    });
}

}  // namespace tolvara
