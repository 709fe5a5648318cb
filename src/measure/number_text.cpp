#include "measure/number_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "common/errors.h"

namespace tolvara {

namespace {

// The general form of the number 0.`digits` x 10^`exponent` (digits without
// leading or trailing zeros): the exponent form when more than `maxWhole`
// digits would stand before the point or more than three zeros after it.
std::string generalForm(bool negative, const std::string& digits, int exponent, int maxWhole, const std::string& sep) {
    std::string text = negative ? "-" : "";
    if (exponent > maxWhole || exponent < -3) {
        text += digits[0];
        if (digits.size() > 1) text += sep + digits.substr(1);
        text += 'E';
        text += std::to_string(exponent - 1);  // a minus sign only, never a plus
    } else if (exponent <= 0) {
        text += "0" + sep + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent);
        if (digits.size() <= whole) {
            text += digits + std::string(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole) + sep + digits.substr(whole);
        }
    }
    return text;
}

// `digits` cut to `count`, rounded half up on the digit after them alone;
// `exponent` grows when the rounding carries out of the first digit.
void roundHalfUp(std::string& digits, int& exponent, std::size_t count) {
    if (digits.size() <= count) return;
    const bool roundUp = digits[count] >= '5';
    digits.resize(count);
    if (roundUp) {
        int i = static_cast<int>(count) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatGeneral15(Extended v) { return formatGeneral15(v, decimalSeparator()); }

std::string formatGeneral15(Extended v, std::string_view sep) {
    if (!std::isfinite(v)) throw EInvalidOp();
    if (v == 0) return "0";

    // 18 significant digits, correctly rounded to nearest (ties to even).
    // to_chars never consults the process locale: the toolkit sets the C
    // library's locale from the environment, and printf would then write the
    // user's separator between the digits.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    const std::string_view scientific(buf, static_cast<std::size_t>(written.ptr - buf));  // "-d.ddde+xx"
    const bool negative = scientific.front() == '-';
    const std::size_t mark = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, mark))
        if (c >= '0' && c <= '9') digits += c;
    std::string_view power = scientific.substr(mark + 1);
    if (power.front() == '+') power.remove_prefix(1);  // from_chars takes a minus sign only
    int exponent = 0;
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    ++exponent;  // v = 0.d1d2... * 10^exponent

    // Down to 15 digits, half up on the sixteenth alone.
    roundHalfUp(digits, exponent, 15);
    return generalForm(negative, digits, exponent, 15, std::string(sep));
}

namespace {

// A number text read back: 0.`digits` x 10^`exponent`, digits without
// leading or trailing zeros (empty for zero).
struct NumberParts {
    bool negative = false;
    std::string digits;
    int exponent = 0;
    std::string sep;  // as written; empty when the text has none
};

std::optional<NumberParts> numberParts(std::string_view rest) {
    NumberParts n;
    n.negative = !rest.empty() && rest.front() == '-';
    if (n.negative) rest.remove_prefix(1);
    std::size_t i = 0;
    while (i < rest.size() && isDigit(rest[i])) n.digits += rest[i++];
    const std::size_t wholeDigits = n.digits.size();
    n.exponent = static_cast<int>(wholeDigits);
    // The separator is whatever stands between the digits.
    while (i < rest.size() && !isDigit(rest[i]) && rest[i] != 'E') n.sep += rest[i++];
    while (i < rest.size() && isDigit(rest[i])) n.digits += rest[i++];
    // One character of at most four bytes, between digits.
    if (wholeDigits == 0 || n.sep.size() > 4 || (!n.sep.empty() && n.digits.size() == wholeDigits)) return std::nullopt;
    if (i < rest.size() && rest[i] == 'E') {
        int power = 0;
        const auto [end, error] = std::from_chars(rest.data() + i + 1, rest.data() + rest.size(), power);
        if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
        n.exponent += power;
        i = rest.size();
    }
    if (i != rest.size()) return std::nullopt;
    const std::size_t first = n.digits.find_first_not_of('0');
    n.digits.erase(0, first == std::string::npos ? n.digits.size() : first);
    n.exponent -= static_cast<int>(first == std::string::npos ? 0 : first);
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    return n;
}

}  // namespace

bool isNumberText(std::string_view text) { return numberParts(text).has_value(); }

std::string significantDigitsText(std::string_view text, int count) {
    std::optional<NumberParts> n = numberParts(text);
    // Not a number text, or zero: as it is.
    if (!n || n->digits.empty() || count < 1) return std::string(text);
    roundHalfUp(n->digits, n->exponent, static_cast<std::size_t>(count));
    return generalForm(n->negative, n->digits, n->exponent, count, n->sep.empty() ? decimalSeparator() : n->sep);
}

std::string twoDecimalText(Extended v) { return twoDecimalText(v, decimalSeparator()); }

std::string twoDecimalText(Extended v, std::string_view sep) {
    // h is the extended value nearest 0.01. Ties are those of v * 100 as formed
    // in extended precision, so the Double nearest 12.345 gives 12.35 while the
    // extended value nearest 12.345 gives 12.34.
    constexpr Extended h = 0.01L;
    if (!std::isfinite(v)) throw EInvalidOp();
    const Extended hundredths = ext::roundToIntegral(ext::mul(v, 100.0L));
    return formatGeneral15(ext::mul(hundredths, h), sep);
}

}  // namespace tolvara
