/*
 * Writes the session's pictures, scales and measurement rows as one line of JSON and reads such
 * text back. Reading refuses the whole text at the first field that is missing, mistyped or out of
 * range, and every refusal goes through damaged as a RecoveryFileError. Rows are checked against
 * the scales read before them, and each row's value is computed once so that one the arithmetic
 * refuses never gets in. The file's place comes from XDG_STATE_HOME or HOME, and writing it makes
 * its missing folders first.
 */
#include "session/recovery_file.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "common/errors.h"
#include "common/file_write.h"

namespace tolvara {

namespace {

using nlohmann::json;

constexpr int kRecoveryVersion = 1;
// The number of bytes a separator may take (one character of UTF-8).
constexpr std::size_t kMaxSeparatorBytes = 4;

[[noreturn]] void damaged(const std::string& why) { throw RecoveryFileError(why); }

// Refuses a non-object as well as a missing key, so nested values can be passed in without a type
// check first.
const json& at(const json& object, const char* key) {
    if (!object.is_object()) damaged("not an object");
    const auto it = object.find(key);
    if (it == object.end()) damaged(std::string("no ") + key);
    return *it;
}

// The range is checked in 64 bits before narrowing: 3000000000 with most INT32_MAX is refused, not
// wrapped.
int integerAt(const json& object, const char* key, std::int64_t least, std::int64_t most) {
    const json& value = at(object, key);
    if (!value.is_number_integer()) damaged(std::string(key) + " not an integer");
    const std::int64_t n = value.get<std::int64_t>();
    if (n < least || n > most) damaged(std::string(key) + " out of range");
    return static_cast<int>(n);
}

double numberAt(const json& object, const char* key) {
    const json& value = at(object, key);
    if (!value.is_number()) damaged(std::string(key) + " not a number");
    const double d = value.get<double>();
    if (!std::isfinite(d)) damaged(std::string(key) + " not finite");
    return d;
}

std::string stringAt(const json& object, const char* key) {
    const json& value = at(object, key);
    if (!value.is_string()) damaged(std::string(key) + " not a string");
    return value.get<std::string>();
}

// Empty or longer than four bytes is refused; the bytes are not checked to be one character.
std::string separatorAt(const json& object) {
    std::string s = stringAt(object, "decimalSeparator");
    if (s.empty() || s.size() > kMaxSeparatorBytes) damaged("bad decimal separator");
    return s;
}

json scaleJson(const Scale& s) {
    return {{"source", static_cast<int>(s.source)}, {"mmPerPixel", s.mmPerPixel},
            {"dpi", s.dpi},                         {"knownLength", s.knownLength},
            {"pixelDistance", s.pixelDistance},     {"decimalSeparator", s.decimalSeparator}};
}

Scale scaleOf(const json& j) {
    Scale s;
    // Bounded by the values of None and Calibration, so no integer outside them reaches the cast.
    s.source = static_cast<Scale::Source>(
        integerAt(j, "source", static_cast<int>(Scale::Source::None), static_cast<int>(Scale::Source::Calibration)));
    s.mmPerPixel = numberAt(j, "mmPerPixel");
    s.dpi = integerAt(j, "dpi", 0, INT32_MAX);
    s.knownLength = integerAt(j, "knownLength", INT32_MIN, INT32_MAX);
    s.pixelDistance = numberAt(j, "pixelDistance");
    s.decimalSeparator = separatorAt(j);
    return s;
}

}  // namespace

std::string recoveryText(const RecoveredSession& session) {
    json scales = json::array();
    for (const Scale& s : session.results.scales) scales.push_back(scaleJson(s));
    json rows = json::array();
    for (const Measurement& row : session.results.rows) {
        json points = json::array();
        for (const TPoint& p : row.points) points.push_back({p.X, p.Y});
        // A mode with no kind name is written with an empty kind.
        const char* kind = kindOfMode(row.mode);
        rows.push_back({{"number", row.number},
                        {"kind", kind ? kind : ""},
                        {"points", std::move(points)},
                        {"picture", row.picture},
                        {"scale", row.scaleId},
                        {"decimalSeparator", row.decimalSeparator}});
    }
    json pictures = json::array();
    for (const auto& [path, picture] : session.pictures)
        pictures.push_back({{"path", path}, {"name", picture.name}, {"width", picture.width}, {"height", picture.height}});
    const json file = {{"tolvaraRecovery", kRecoveryVersion},
                       {"pictureOnDisplay", session.pictureOnDisplay},
                       {"pictures", std::move(pictures)},
                       {"nextNumber", session.results.nextNumber},
                       {"scales", std::move(scales)},
                       {"rows", std::move(rows)}};
    // JSON holds UTF-8 only: the stray bytes of a file name that is not are
    // left out, and such a picture is not found again on restoring (its rows
    // are restored all the same).
    return file.dump(-1, ' ', false, json::error_handler_t::ignore) + "\n";
}

RecoveredSession readRecovery(std::string_view text) {
    try {
        checkJsonBounds(text);
    } catch (const MeasuresFileError& e) {
        damaged(e.what());
    }
    // Without exceptions: text that does not parse comes back discarded.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) damaged("not JSON");
    if (integerAt(doc, "tolvaraRecovery", kRecoveryVersion, kRecoveryVersion) != kRecoveryVersion) damaged("version");

    RecoveredSession session;
    session.pictureOnDisplay = stringAt(doc, "pictureOnDisplay");
    const json& pictures = at(doc, "pictures");
    if (!pictures.is_array()) damaged("pictures not an array");
    // A path listed twice keeps its last entry.
    for (const json& p : pictures)
        session.pictures[stringAt(p, "path")] =
            MeasuredPicture{stringAt(p, "name"), integerAt(p, "width", 1, INT32_MAX), integerAt(p, "height", 1, INT32_MAX)};

    MeasureResults& results = session.results;
    const json& scales = at(doc, "scales");
    if (!scales.is_array()) damaged("scales not an array");
    // Scales come first, so each row's scale id can be bounded by how many were read.
    for (const json& s : scales) results.scales.push_back(scaleOf(s));

    const json& rows = at(doc, "rows");
    if (!rows.is_array()) damaged("rows not an array");
    std::set<int> numbers;
    for (const json& r : rows) {
        Measurement row;
        // At most INT32_MAX - 1, so the highest number plus one still fits in an int as
        // nextNumber's lower bound.
        row.number = integerAt(r, "number", 1, INT32_MAX - 1);
        if (!numbers.insert(row.number).second) damaged("a number twice");
        const std::optional<int> mode = modeOfKind(stringAt(r, "kind"));
        if (!mode) damaged("unknown kind");
        row.mode = *mode;
        const json& points = at(r, "points");
        // The point count is checked against the kind before any point is read.
        if (!points.is_array() || !fitsMode(row.mode, points.size())) damaged("points");
        for (const json& p : points) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer()) damaged("point");
            const std::int64_t x = p[0].get<std::int64_t>(), y = p[1].get<std::int64_t>();
            if (x < 0 || y < 0 || x > INT32_MAX || y > INT32_MAX) damaged("point out of range");
            row.points.push_back({static_cast<int>(x), static_cast<int>(y)});
        }
        row.picture = stringAt(r, "picture");
        // With no scales the upper bound is -1, so any row at all is refused.
        row.scaleId = integerAt(r, "scale", 0, static_cast<std::int64_t>(results.scales.size()) - 1);
        row.decimalSeparator = separatorAt(r);
        results.rows.push_back(std::move(row));
    }
    // At least one past the highest row number: rows numbered 3 and 7 need nextNumber 8 or more,
    // and no rows need 1 or more.
    results.nextNumber = integerAt(doc, "nextNumber", numbers.empty() ? 1 : *numbers.rbegin() + 1, INT32_MAX);
    // Every row as the table will show it: one the arithmetic refuses never gets there.
    try {
        // The separator does not matter here; only an EMathError from the computation is wanted.
        for (const Measurement& row : results.rows)
            (void)measuredValue(row.mode, row.points, results.scaleOf(row).mmPerPixel, ".");
    } catch (const EMathError& e) {
        damaged(e.what());
    }
    return session;
}

// XDG_STATE_HOME is used only when it is an absolute path; an empty result means neither variable
// gave a place.
std::string recoveryFilePath(const std::function<const char*(const char*)>& getenv) {
    const char* state = getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/Tolvara/recovery.json";
    const char* home = getenv("HOME");
    if (!home || !*home) return "";
    return std::string(home) + "/.local/state/Tolvara/recovery.json";
}

void writeRecoveryFile(const std::string& path, std::string_view text) {
    // Each folder of the path, from the top: the missing ones are made.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // A folder already there is no error; new ones get owner-only access.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw EFCreateError(path, std::strerror(errno));
    }
    writeWholeFile(path, text);
}

}  // namespace tolvara
