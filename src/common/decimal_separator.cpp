/*
 * Keeps the separator in a function-local static, built on first use, so it exists before any
 * caller at start-up reads it.
 */
#include "common/decimal_separator.h"

namespace tolvara {

namespace {
std::string& separatorStorage() {
    static std::string separator = ".";
    return separator;
}
}  // namespace

const std::string& decimalSeparator() { return separatorStorage(); }

void setDecimalSeparator(std::string separator) {
    separatorStorage() = separator.empty() ? std::string(".") : std::move(separator);
}

}  // namespace tolvara
