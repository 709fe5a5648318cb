// The recovery file: a session there and back, its place, and every damaged
// file refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "measure/press.h"
#include "measure/state.h"
#include "session/recovery_file.h"
#include "support/jpeg_writer.h"

namespace tolvara {
namespace {

// Builds one results row from its parts; the separator defaults to "." so only the rows written
// under a comma setting pass one.
Measurement row(int number, int mode, std::vector<TPoint> points, int scaleId, std::string picture,
                std::string separator = ".") {
    Measurement m;
    m.number = number;
    m.mode = mode;
    m.points = std::move(points);
    m.scaleId = scaleId;
    m.picture = std::move(picture);
    m.decimalSeparator = std::move(separator);
    return m;
}

// Two pictures' rows of every kind, under every source of scale, numbers with
// gaps (rows deleted) and two separators (the regional setting changed).
RecoveredSession aSession() {
    RecoveredSession s;
    MeasureResults& t = s.results;
    t.scales.push_back(Density{Scale::Source::FileDensity, 72}.scale(72));
    t.scales.push_back(Scale::none());
    // The calibration's millimetres per pixel is 7 over the distance between its two points. It
    // carries "," as its separator, as do the two b.tif rows that use it.
    const double d = calibrationDistance({{0, 0}, {3, 4}});
    Scale calibration = Scale::calibration(7, d, 7 / d);
    calibration.decimalSeparator = ",";
    t.scales.push_back(calibration);
    t.scales.push_back(Density{Scale::Source::TypedDensity, 150}.scale(150));
    // The row numbers 1, 3, 4, 5 and 7 leave gaps. Each scale id indexes t.scales, so 0 to 3 are
    // the only valid ids here.
    t.rows.push_back(row(1, kSegmentMode, {{1, 2}, {3, 4}}, 0, "a.jpg"));
    t.rows.push_back(row(3, kAngleMode, {{10, 0}, {0, 0}, {0, 10}}, 1, "a.jpg"));
    t.rows.push_back(row(4, kManualScaleMode, {{0, 0}, {3, 4}}, 2, "b.tif", ","));
    t.rows.push_back(row(5, kSegmentsMode, {{0, 0}, {3, 4}, {3, 40}}, 2, "b.tif", ","));
    // A segment whose two points coincide is kept and must come back. This differs from the
    // zero-length angle arm, which the damage cases below refuse.
    t.rows.push_back(row(7, kSegmentMode, {{0, 0}, {0, 0}}, 3, "a.jpg"));
    t.nextNumber = 9;
    // Pictures are keyed by full path and hold a name, a width and a height. The picture on
    // display is one of these keys.
    s.pictures["/photos/a.jpg"] = {"a.jpg", 640, 480};
    s.pictures["/scans/b.tif"] = {"b.tif", 20, 50};
    s.pictureOnDisplay = "/scans/b.tif";
    return s;
}

TEST(RecoveryFile, ASessionComesBackEqual) {
    const RecoveredSession s = aSession();
    // The round trip must give back an equal session. An empty session, with no rows, scales or
    // pictures, must also read back.
    EXPECT_EQ(readRecovery(recoveryText(s)), s);
    RecoveredSession empty;
    EXPECT_EQ(readRecovery(recoveryText(empty)), empty);
}

TEST(RecoveryFile, RefusesTheFileCutAtEveryByte) {
    const std::string text = recoveryText(aSession());
    // Every prefix, from the empty string up to but not including the last '}', must be refused.
    // Whatever may follow that brace is not tried.
    const std::size_t end = text.rfind('}');
    for (std::size_t size = 0; size <= end; ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW((void)readRecovery(text.substr(0, size)), RecoveryFileError);
    }
}

TEST(RecoveryFile, RefusesADamagedSessionWhole) {
    const struct {
        const char* name;
        std::function<void(RecoveredSession&)> damage;
    } cases[] = {
        {"a scale id beyond the scales", [](RecoveredSession& s) { s.results.rows[0].scaleId = 4; }},
        {"a number twice", [](RecoveredSession& s) { s.results.rows[1].number = 1; }},
        {"a next number taken", [](RecoveredSession& s) { s.results.nextNumber = 7; }},
        {"an angle of two points", [](RecoveredSession& s) { s.results.rows[1].points.pop_back(); }},
        {"a negative point", [](RecoveredSession& s) { s.results.rows[0].points[0].X = -1; }},
        {"an arm of zero length", [](RecoveredSession& s) { s.results.rows[1].points[0] = {0, 0}; }},
        {"a calibration over nothing", [](RecoveredSession& s) { s.results.scales[2].mmPerPixel = 0; }},
        {"an unknown mode", [](RecoveredSession& s) { s.results.rows[0].mode = 99; }},
        {"an empty separator", [](RecoveredSession& s) { s.results.rows[0].decimalSeparator.clear(); }},
        {"a picture of no size", [](RecoveredSession& s) { s.pictures["/photos/a.jpg"].width = 0; }},
    };
    // Each case damages a fresh copy that recoveryText still writes. The refusal must therefore
    // come from readRecovery's own checks of the content.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveredSession s = aSession();
        c.damage(s);
        EXPECT_THROW((void)readRecovery(recoveryText(s)), RecoveryFileError);
    }
    // None of these is a usable recovery object: empty text, JSON null, an array, a version of 2,
    // a bare version of 1 with no session, and 1e999, which overflows a double.
    for (const char* text : {"", "null", "[]", "{\"tolvaraRecovery\": 2}", "{\"tolvaraRecovery\": 1}",
                             "{\"tolvaraRecovery\": 1e999}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)readRecovery(text), RecoveryFileError);
    }
    // A hundred thousand nested opening brackets must end in RecoveryFileError like any other bad
    // text.
    EXPECT_THROW((void)readRecovery(std::string(100000, '[')), RecoveryFileError);
}

TEST(RecoveryFile, LiesInTheStateFolder) {
    const struct {
        const char* state;
        const char* home;
        const char* path;
    } cases[] = {
        {"/var/state", "/home/ada", "/var/state/Tolvara/recovery.json"},
        {nullptr, "/home/ada", "/home/ada/.local/state/Tolvara/recovery.json"},
        {"", "/home/ada", "/home/ada/.local/state/Tolvara/recovery.json"},
        // A relative folder is not one to trust: the default.
        {"state", "/home/ada", "/home/ada/.local/state/Tolvara/recovery.json"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        // Unset variables map to nullptr, and at() throws for any other name. An absolute
        // XDG_STATE_HOME is used as given; an unset, empty or relative one falls back to
        // HOME/.local/state. With neither variable set, the path is empty.
        const std::map<std::string, const char*> env{{"XDG_STATE_HOME", c.state}, {"HOME", c.home}};
        EXPECT_EQ(recoveryFilePath([&](const char* name) { return env.at(name); }), c.path);
    }
}

TEST(RecoveryFile, IsWrittenWithItsFoldersMade) {
    testing::TempDir dir;
    const std::string path = dir.file("state/Tolvara/recovery.json");
    // The state/Tolvara folders do not exist yet, so the write must make them. The second write
    // then replaces an existing file.
    writeRecoveryFile(path, "{}");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    writeRecoveryFile(path, recoveryText(aSession()));
    // The first entry listed in the folder must be the file itself.
    EXPECT_EQ(std::filesystem::directory_iterator(dir.file("state/Tolvara"))->path(), path) << "no part left behind";
}

}  // namespace
}  // namespace tolvara
