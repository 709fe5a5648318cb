#include "common/natural_order.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace tolvara {

// glibc's strverscmp would do for the numbers, but it orders leading zeros
// as fractions ("010" before "09") and letters by case; file managers'
// users expect neither.

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char folded(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// A maximal run of digits starting at `at`, without its leading zeros.
std::string_view numberAt(std::string_view s, std::size_t& at) {
    const std::size_t start = at;
    while (at < s.size() && isDigit(s[at])) ++at;
    std::size_t first = start;
    while (first < at && s[first] == '0') ++first;
    return s.substr(first, at - first);
}

// -1, 0 or 1 as `a` comes before, alike or after `b` by the rules without
// the byte order.
int compareNaturally(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = numberAt(a, i), y = numberAt(b, j);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            continue;
        }
        // A run of digits meets another byte: no other byte lies among the
        // digits, so its first digit decides as the whole run would.
        const unsigned char x = folded(a[i]), y = folded(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool hasPictureExtension(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kExtensions{".jpg", ".jpeg", ".jpe", ".png", ".tif", ".tiff"};
    return std::any_of(kExtensions.begin(), kExtensions.end(), [&](std::string_view e) {
        if (name.size() <= e.size()) return false;
        const std::string_view end = name.substr(name.size() - e.size());
        return std::equal(end.begin(), end.end(), e.begin(), [](char c, char l) { return folded(c) == l; });
    });
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
    if (const int c = compareNaturally(a, b); c != 0) return c < 0;
    return a < b;
}

std::vector<std::string> picturesOfFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return {};
    std::vector<std::string> names;
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) return {};
        std::string name = entries->path().filename().string();
        std::error_code kind;
        if (name.starts_with('.') || !hasPictureExtension(name) || !entries->is_regular_file(kind)) continue;
        names.push_back(std::move(name));
    }
    if (error) return {};
    std::sort(names.begin(), names.end(), naturalLess);
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (std::string& name : names) name = prefix + name;
    return names;
}

}  // namespace tolvara
