#include "ui/controls/spin_edit.h"

#include <algorithm>
#include <climits>

#include "common/decimal_separator.h"

namespace tolvara {

TSpinEdit::TSpinEdit(std::string name, int minValue, int maxValue, int value)
    : Control(std::move(name)), min_(minValue), max_(maxValue) {
    text_ = std::to_string(clamp(value));
}

std::optional<int> TSpinEdit::readInteger(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stop before the 64-bit accumulator could overflow on long digit runs.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

int TSpinEdit::value() const { return readInteger(text_).value_or(min_); }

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
        if (clamp(v) != v) setValue(v);
    });
}

}  // namespace tolvara
