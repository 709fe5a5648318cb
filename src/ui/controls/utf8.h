#pragma once
// Walking UTF-8 text one character at a time, for keystrokes and backspaces.
// Malformed bytes count as characters of their own, so nothing is ever lost.
#include <cstddef>
#include <string>

namespace tolvara::utf8 {

// Length of the character starting with byte `lead` (1 for a stray byte).
inline std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC0 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    return 1;
}

// The character of `text` starting at `pos`, cut short at the end of the text.
inline std::string characterAt(const std::string& text, std::size_t pos) {
    return text.substr(pos, sequenceLength(static_cast<unsigned char>(text[pos])));
}

// Where the last character of a non-empty `text` starts.
inline std::size_t lastCharacterStart(const std::string& text) {
    std::size_t pos = text.size() - 1;
    std::size_t continuation = 0;
    while (pos > 0 && continuation < 3 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) {
        --pos;
        ++continuation;
    }
    // A run of continuation bytes without its lead: take the last byte alone.
    if (sequenceLength(static_cast<unsigned char>(text[pos])) != continuation + 1) return text.size() - 1;
    return pos;
}

}  // namespace tolvara::utf8
