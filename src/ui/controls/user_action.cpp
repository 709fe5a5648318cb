#include "ui/controls/user_action.h"

#include <algorithm>
#include <exception>

#include "common/file_name.h"
#include "ui/controls/utf8.h"

namespace tolvara {

namespace {

void deliver(ErrorReport* report, const std::string& message) {
    if (!report) return;
    // A failing report must not turn a reported error into a crash.
    try {
        report->reportError(message);
    } catch (...) {
    }
}

// Lower-cases one code point: ASCII and the Latin-1 capitals (the multiplication
// sign U+00D7 is not a letter).
char32_t lowerCodePoint(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

}  // namespace

void UserActionGuard::run(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        deliver(report_, e.what());
    } catch (...) {
        deliver(report_, "Exception inconnue");
    }
    if (const auto after = afterAction) {
        try {
            after();
        } catch (...) {
        }
    }
}

UserActionGuard& UserActionGuard::silent() {
    static UserActionGuard guard;
    return guard;
}

std::string errorReportText(const std::string& message) {
    if (message.empty()) return message;
    // Compared as an unsigned byte: the last byte of a multi-byte UTF-8
    // character is above "." as the character itself is.
    const unsigned char last = static_cast<unsigned char>(message.back());
    return last > '.' ? message + "." : message;
}

std::string applicationTitle(const std::string& executablePath) {
    std::string name = fileNameOf(executablePath);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return name;

    const std::size_t firstLength = std::min(utf8::sequenceLength(static_cast<unsigned char>(name[0])), name.size());
    std::string title = name.substr(0, firstLength);
    for (std::size_t i = firstLength; i < name.size();) {
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        const std::size_t length = utf8::sequenceLength(lead);
        if (length == 1) {
            title += static_cast<char>(lowerCodePoint(lead));
            ++i;
        } else if (length == 2 && i + 1 < name.size()) {
            // Two-byte sequences hold the Latin-1 letters; re-encode after lowering.
            const char32_t c = lowerCodePoint(((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu));
            title += static_cast<char>(0xC0 | (c >> 6));
            title += static_cast<char>(0x80 | (c & 0x3F));
            i += 2;
        } else {
            title += name.substr(i, length);
            i += length;
        }
    }
    return title;
}

}  // namespace tolvara
