#include "measure/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "common/errors.h"

namespace tolvara {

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
    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
        int i = 14;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = negative ? "-" : "";
    if (exponent > 15 || exponent < -3) {
        text += digits[0];
        if (digits.size() > 1) {
            text += sep;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent - 1);  // a minus sign only, never a plus
    } else if (exponent <= 0) {
        text += "0";
        text += sep;
        text += std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent);
        if (digits.size() <= whole) {
            text += digits + std::string(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole);
            text += sep;
            text += digits.substr(whole);
        }
    }
    return text;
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
