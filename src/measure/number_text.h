#pragma once
// The text of every reported number.
#include <string>
#include <string_view>

#include "common/decimal_separator.h"
#include "common/extended.h"

namespace tolvara {

// `v` rounded to two decimals, R(v * 100) * 0.01 in extended precision with
// R rounding halves to even, then written by formatGeneral15. A value that is
// not a number, or an infinite one, is an invalid operation: no text shows it.
std::string twoDecimalText(Extended v);
std::string twoDecimalText(Extended v, std::string_view decimalSeparator);

// The shortest general form of `v` with 15 significant digits: 18 digits
// rounded to nearest, then 15 by rounding half up on the sixteenth; trailing
// zeros dropped; the exponent form (1.5E20, 1E-5) when more than 15 digits
// stand before the point or more than three zeros after it; no thousands
// separator; zero (negative zero too) is "0".
// Both write the decimal separator in force unless given another one.
std::string formatGeneral15(Extended v);
std::string formatGeneral15(Extended v, std::string_view decimalSeparator);

// A number text as formatGeneral15 writes it, with any one decimal separator,
// rounded to `count` significant digits (half up on the next digit alone, as
// formatGeneral15 does on its sixteenth) and written in the same general form
// with `count` in place of 15 and the separator it had. Zero, and a text that
// is not such a number, come back as they are.
std::string significantDigitsText(std::string_view text, int count);

// Whether `text` reads as a number text as formatGeneral15 writes it, with any
// one decimal separator ("12", "-0,5", "1.5E-5").
bool isNumberText(std::string_view text);

}  // namespace tolvara
