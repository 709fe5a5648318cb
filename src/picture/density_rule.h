#pragma once
// The density a picture file states, made a whole number of dots per inch.
#include <cstdint>
#include <optional>

namespace tolvara {

// The density of a picture whose file does not say, or says 0, in dots per inch.
inline constexpr int kDefaultDensityDpi = 300;

// round(numerator / denominator), halves to even, computed exactly: the
// numerator is a value the file stores exactly (a binary fraction of at most
// 64 significant bits), the denominator a small positive integer. A result of
// 0, or one that is not a finite non-negative value within 32 bits, means the
// file said nothing usable: none.
std::optional<int> dpiFromExactQuotient(long double numerator, long double denominator);

}  // namespace tolvara
