#include "common/extended.h"

#include <cmath>

#include "common/errors.h"

namespace tolvara::ext {

namespace {
// Operands are finite in this program; a NaN or infinity appearing from finite
// operands is the fault to report.
Extended checked(Extended result) {
    if (std::isnan(result)) throw EInvalidOp();
    if (std::isinf(result)) throw EOverflow();
    return result;
}
void requireNumber(Extended a) {
    if (std::isnan(a)) throw EInvalidOp();
}
}  // namespace

Extended add(Extended a, Extended b) {
    requireNumber(a);
    requireNumber(b);
    return checked(a + b);
}

Extended sub(Extended a, Extended b) {
    requireNumber(a);
    requireNumber(b);
    return checked(a - b);
}

Extended mul(Extended a, Extended b) {
    requireNumber(a);
    requireNumber(b);
    return checked(a * b);
}

Extended div(Extended a, Extended b) {
    requireNumber(a);
    requireNumber(b);
    if (b == 0) {
        if (a == 0) throw EInvalidOp();
        throw EZeroDivide();
    }
    return checked(a / b);
}

Extended sqrt(Extended a) {
    requireNumber(a);
    if (a < 0) throw EInvalidOp();
    return std::sqrt(a);
}

double toDouble(Extended a) {
    requireNumber(a);
    double d = static_cast<double>(a);
    if (std::isinf(d) && !std::isinf(a)) throw EOverflow();
    return d;
}

Extended roundToIntegral(Extended a) {
    requireNumber(a);
    // The default rounding mode is to nearest, ties to even; nearbyint honours it.
    return std::nearbyint(a);
}

std::int32_t roundToInt32(Extended a) {
    Extended r = roundToIntegral(a);
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw EInvalidOp();
    return static_cast<std::int32_t>(r);
}

}  // namespace tolvara::ext
