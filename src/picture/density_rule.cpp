#include "picture/density_rule.h"

#include <cmath>
#include <limits>

namespace tolvara {

std::optional<int> dpiFromExactQuotient(long double numerator, long double denominator) {
    if (!std::isfinite(numerator) || numerator < 0 || !(denominator > 0)) return std::nullopt;
    // fmodl is exact, so is the whole quotient: no product with an inexact
    // constant such as 0.0254 decides on which side of a half a value falls.
    const long double remainder = std::fmod(numerator, denominator);
    long double whole = (numerator - remainder) / denominator;
    const long double twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && std::fmod(whole, 2.0L) != 0)) whole += 1;
    if (whole == 0 || whole > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace tolvara
