#pragma once
// Whole numbers written as text, as a user types them or a settings file
// keeps them.
#include <optional>
#include <string>

namespace tolvara {

// The number `text` writes, or none when it is not a decimal integer with an
// optional sign ("+" or "-") that fits 32 bits. Nothing else is allowed: no
// blank, no separator, no fraction; leading zeros are.
std::optional<int> readInteger(const std::string& text);

}  // namespace tolvara
