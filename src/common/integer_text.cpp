/*
 * Parses a signed decimal text into an int, and refuses any byte that is not a digit after the
 * optional sign.
 */
#include "common/integer_text.h"

#include <climits>
#include <cstddef>

namespace tolvara {

std::optional<int> readInteger(const std::string& text) {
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
    // The magnitude may reach INT_MAX + 1, so "-2147483648" gives INT_MIN, while "2147483648" gets
    // this far and is refused here.
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace tolvara
