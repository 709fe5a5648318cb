#pragma once
// The decimal separator of the number texts the program writes and reads.
#include <string>

namespace tolvara {

// The user's regional symbol, which the window sets at start-up and on a
// change of regional settings. It is one character (possibly several bytes
// of UTF-8); "." by default, and for an empty one.
const std::string& decimalSeparator();
void setDecimalSeparator(std::string separator);

}  // namespace tolvara
