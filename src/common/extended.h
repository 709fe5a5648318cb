#pragma once
// Extended-precision arithmetic with the program's floating-point errors.
//
// Real values are computed as x87 80-bit long doubles, rounded to nearest with
// ties to even, and narrowed only where a variable stores them. An invalid
// operation, a division of a non-zero value by zero and an overflow raise an
// error at the operation itself, so whatever follows it in a handler never runs;
// underflow and inexact results pass silently.
#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "Tolvara needs the 80-bit extended long double");

namespace tolvara {

using Extended = long double;

namespace ext {

Extended add(Extended a, Extended b);
Extended sub(Extended a, Extended b);
Extended mul(Extended a, Extended b);
// 0 / 0 is an invalid operation; x / 0 for any other x a division by zero.
Extended div(Extended a, Extended b);
// The square root of a negative number is an invalid operation.
Extended sqrt(Extended a);
// The value stored in a Double: overflow when it exceeds the Double range.
double toDouble(Extended a);
// Nearest integer, halves to even, kept as a real (never out of range).
Extended roundToIntegral(Extended a);
// Nearest integer, halves to even; a NaN or a value outside 32 bits is invalid.
std::int32_t roundToInt32(Extended a);

}  // namespace ext
}  // namespace tolvara
