// The settings kept between sessions, without Qt: what is read from a file's
// values (and what is refused), what a window writes as the user changes it,
// and a second window started on them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/fake_desktop.h"
#include "support/keyboard.h"
#include "ui/form/kept_settings.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

// The settings file as a map, with every write recorded.
class MapStore : public SettingsStore {
public:
    // Returns a copy, so changes made by the reader do not reach the stored values.
    SettingsValues read() override { return values; }
    // Records the changed keys as given, then merges them in; keys absent from the change keep
    // their stored value, so writes holds only each save's differences.
    void write(const SettingsValues& changed) override {
        writes.push_back(changed);
        for (const auto& [key, value] : changed) values[key] = value;
    }
    SettingsValues values;
    std::vector<SettingsValues> writes;
};

// One window with its error reports recorded, and its settings kept in a
// store: built, activated, then the kept values applied, as the program does.
struct KeptWindow {
    // Members are built in declaration order, so session and desktop exist before f, and f exists
    // before settings, which is given f.
    explicit KeptWindow(MapStore& store) : settings(f, store) {
        // Routes every reported message into errors, where the tests count them.
        desktop.report = [this](const std::string& m) { errors.push_back(m); };
        // Saving after each guarded user action is what makes every change written at once.
        f.guard.afterAction = [this] { settings.save(); };
        f.userActivate();
        // The kept values are applied only after activation, as in the program; the first-start
        // test shows that activation alone writes nothing, so the stored values are not replaced
        // by defaults.
        settings.applyRead();
    }
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f{session, desktop};
    FormSettings settings;
    std::vector<std::string> errors;
};

// One value for every key, each differing from the first-start defaults, so a test can tell a
// value that was read from a default; fr is read as language 0.
const SettingsValues kEverySetting{
    {"version", "1"},        {"language", "fr"},         {"mode", "manual-scale"},  {"zoom", "55"},
    {"knownLength", "25"},   {"radius", "7"},            {"buttons/ResultsButton", "true"},
    {"buttons/LoupeButton", "true"}, {"buttons/ShowResultsButton", "true"},
    {"buttons/OrientationButton", "true"}, {"buttons/KeepScaleButton", "true"},
    {"folders/open", "/photos"},     {"folders/export", "/tables"},
    {"window/left", "40"},   {"window/top", "30"},       {"window/width", "900"},   {"window/height", "700"},
    {"window/maximized", "false"}, {"results/width", "420"}, {"unit", "cm"},
};

TEST(KeptSettings, EveryValueIsReadBackAndWrittenAsItWasRead) {
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f(session, desktop);
    const ReadSettings read = readKeptSettings(f, kEverySetting);
    EXPECT_FALSE(read.newerVersion);
    EXPECT_EQ(read.kept.language, 0);
    EXPECT_EQ(read.kept.mode, kManualScaleMode);
    EXPECT_EQ(read.kept.zoom, 55);
    EXPECT_EQ(read.kept.knownLength, 25);
    EXPECT_EQ(read.kept.radius, 7);
    EXPECT_EQ(read.kept.unit, unitIndex(LengthUnit::Centimetre));
    EXPECT_EQ(read.kept.toggles, (std::map<std::string, bool>{
                                     {"ResultsButton", true}, {"LoupeButton", true}, {"ShowResultsButton", true},
                                     {"OrientationButton", true}, {"KeepScaleButton", true}}));
    EXPECT_EQ(read.kept.openFolder, "/photos");
    EXPECT_EQ(read.kept.exportFolder, "/tables");
    // WindowPlace holds the rectangle as left, top, width and height, then whether the window was
    // maximized.
    EXPECT_EQ(read.kept.place, (WindowPlace{{40, 30, 900, 700}, false}));
    EXPECT_EQ(read.kept.resultsWidth, 420);
    // settingsValues turns the kept values back into keys and texts; getting the same map back
    // shows nothing is lost or reformatted in the round trip.
    EXPECT_EQ(settingsValues(read.kept), kEverySetting);
}

TEST(KeptSettings, EveryModeIsKeptByItsName) {
    const struct {
        const char* name;
        int mode;
    } modes[] = {{"segment", kSegmentMode}, {"angle", kAngleMode},  {"segments", kSegmentsMode},
                 {"manual-scale", kManualScaleMode}, {"area", kAreaMode}, {"count", kCountMode},
                 {"circle", kCircleMode}};
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f(session, desktop);
    for (const auto& m : modes) {
        SettingsValues values = kEverySetting;
        values["mode"] = m.name;
        const ReadSettings read = readKeptSettings(f, values);
        EXPECT_EQ(read.kept.mode, m.mode) << m.name;
        // The written name must equal the read name, so no mode is written as its index.
        EXPECT_EQ(settingsValues(read.kept).at("mode"), m.name);
    }
}

// Each bad value loses only itself: the others are still used.
TEST(KeptSettings, AValueThatCannotBeUsedLeavesItsDefaultAndNothingElse) {
    // Each pair damages one key: a name in another case or language, a number past a bound, a
    // number written with a letter, a relative or empty folder, or a unit given by index or by an
    // unknown name. Among them, zoom 101 and -1, radius 1 and 51, and results width 239 and 10001
    // are refused.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"language", "de"},        {"language", "0"},          {"language", ""},
        {"mode", "4"},             {"mode", "Segment"},        {"zoom", "101"},
        {"zoom", "-1"},            {"zoom", "3O"},             {"zoom", "99999999999"},
        {"knownLength", "0"},      {"knownLength", "1000001"}, {"knownLength", "2.5"},
        {"radius", "1"},           {"radius", "51"},           {"buttons/ResultsButton", "yes"},
        {"folders/open", "photos"}, {"folders/export", ""},     {"window/width", "0"},
        {"window/left", "-100001"}, {"window/height", "tall"},   {"results/width", "239"},
        {"results/width", "10001"}, {"results/width", "wide"},   {"results/width", ""},
        {"unit", "µm"},            {"unit", "mm²"},            {"unit", "2"},
    };
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f(session, desktop);
    const KeptSettings all = readKeptSettings(f, kEverySetting).kept;
    for (const auto& c : cases) {
        SettingsValues values = kEverySetting;
        values[c.key] = c.value;
        // The expectation starts from the fully read settings and drops only the damaged field, so
        // any other field lost to the bad value fails the comparison.
        KeptSettings expected = all;
        const std::string key = c.key;
        if (key == "language") expected.language.reset();
        if (key == "mode") expected.mode.reset();
        if (key == "zoom") expected.zoom.reset();
        if (key == "knownLength") expected.knownLength.reset();
        if (key == "radius") expected.radius.reset();
        if (key == "buttons/ResultsButton") expected.toggles.erase("ResultsButton");
        if (key == "folders/open") expected.openFolder.reset();
        if (key == "folders/export") expected.exportFolder.reset();
        // A prefix test: any bad window key drops the whole placement, which is kept or refused as
        // a unit.
        if (key.rfind("window/", 0) == 0) expected.place.reset();
        if (key == "results/width") expected.resultsWidth.reset();
        if (key == "unit") expected.unit.reset();
        const ReadSettings read = readKeptSettings(f, values);
        EXPECT_TRUE(read.kept == expected) << c.key << "=" << c.value;
        EXPECT_FALSE(read.newerVersion) << c.key << "=" << c.value;
    }
}

TEST(KeptSettings, ANewerVersionsFileIsNotUsedButADamagedVersionIsOnlyDamage) {
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f(session, desktop);
    SettingsValues values = kEverySetting;
    values["version"] = "2";
    // Version 2 is above the version 1 this reader writes, so nothing in the file is used.
    ReadSettings read = readKeptSettings(f, values);
    EXPECT_TRUE(read.newerVersion);
    EXPECT_TRUE(read.kept == KeptSettings{});

    // Versions that are not numbers, or are not above 1, count only as damage: the other values
    // are still read.
    for (const char* version : {"x", "", "0", "-3"}) {
        values["version"] = version;
        read = readKeptSettings(f, values);
        EXPECT_FALSE(read.newerVersion) << version;
        EXPECT_EQ(read.kept.zoom, 55) << version;
    }
    values.erase("version");
    // A file without any version is read like a current one.
    EXPECT_EQ(readKeptSettings(f, values).kept.language, 0) << "no version: a file by hand";
}

TEST(KeptSettings, NoSettingsIsTheFirstStartAndNothingIsWrittenBeforeTheValuesAreIn) {
    MapStore store;
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f(session, desktop);
    FormSettings settings(f, store);
    f.guard.afterAction = [&] { settings.save(); };
    f.userActivate();
    // Activation alone writes nothing; before applyRead the window holds only defaults.
    EXPECT_TRUE(store.writes.empty()) << "the defaults would replace the user's values";
    settings.applyRead();
    // Nothing ran: the window is as at any first start; the settings of its window are written.
    EXPECT_EQ(f.Label1.caption(), "Zoom :");
    EXPECT_EQ(f.Button1.caption(), "Open an image");
    EXPECT_EQ(f.PaintBox1.width(), 105);
    EXPECT_FALSE(f.ResultsButton.down());
    EXPECT_EQ(f.OpenPictureDialog1.folder(), "");
    // One write holds the defaults; the folders, window place and results width are absent because
    // none was set or given.
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.values, (SettingsValues{{"version", "1"},
                                            {"language", "en"},
                                            {"mode", "segment"},
                                            {"zoom", "30"},
                                            {"knownLength", "10"},
                                            {"radius", "3"},
                                            {"unit", "mm"},
                                            {"buttons/ResultsButton", "false"},
                                            {"buttons/LoupeButton", "false"},
                                            {"buttons/ShowResultsButton", "false"},
                                            {"buttons/OrientationButton", "false"},
                                            {"buttons/KeepScaleButton", "false"}}));
}

TEST(KeptSettings, EachChangeIsWrittenAfterTheActionThatMadeIt) {
    MapStore store;
    KeptWindow w(store);
    // Clears the writes made while the window started, so the counts below see only these actions.
    store.writes.clear();

    // Moving the slider is one action, and its save writes just the zoom that changed.
    w.f.TrackBar1.userMoveTo(64);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0], (SettingsValues{{"zoom", "64"}}));
    w.f.TrackBar1.userEndAction();
    EXPECT_EQ(store.writes.size(), 1u) << "nothing changed: nothing written";

    testing::selectAllAndType(w.f.SpinEdit2, "0");
    EXPECT_EQ(store.values.at("knownLength"), "10") << "a length out of the field's range is not kept";
    testing::typeKeys(w.f.SpinEdit2, "8");
    EXPECT_EQ(store.values.at("knownLength"), "8");

    // Index 0 of the language group is French, written as fr.
    w.f.RadioGroup2.userSelect(0);
    w.f.ResultsButton.userClick();
    EXPECT_EQ(store.values.at("language"), "fr");
    EXPECT_EQ(store.values.at("buttons/ResultsButton"), "true");

    // The folders of the dialogs, once a file was accepted in them.
    w.desktop.answer(w.f.OpenPictureDialog1, [](const std::string&) { return std::string("/nowhere/p.jpg"); });
    w.f.Button1.userClick();  // the file is missing: reported, yet the dialog's folder is where the user went
    EXPECT_EQ(store.values.at("folders/open"), "/nowhere");
    w.desktop.answer(w.f.SaveResultsDialog, [](const std::string&) { return std::string("/no/such/folder/r.csv"); });
    w.f.ExportResultsButton.userClick();
    EXPECT_EQ(store.values.at("folders/export"), "/no/such/folder");
    // One report each, for the missing picture and for the export that could not be written.
    EXPECT_EQ(w.errors.size(), 2u);
}

// The window's values, given to the saving: written when they change, the
// results panel's width read back within its bounds.
TEST(KeptSettings, TheResultsWidthTheWindowGivesIsWrittenAndReadWithinItsBounds) {
    MapStore store;
    KeptWindow w(store);
    store.writes.clear();
    // The first argument is the window placement, left out here; the second is the results panel's
    // width.
    w.settings.save(std::nullopt, 420);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0], (SettingsValues{{"results/width", "420"}}));
    w.settings.save(std::nullopt, 420);
    w.settings.save();
    EXPECT_EQ(store.writes.size(), 1u) << "unchanged, or not given: nothing written";

    const struct {
        const char* value;
        std::optional<int> read;
    } cases[] = {{"240", 240}, {"10000", 10000}, {"239", std::nullopt}, {"10001", std::nullopt}, {"-560", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(readKeptSettings(w.f, {{"results/width", c.value}}).kept.resultsWidth, c.read) << c.value;
}

// A second window on the same settings shows each value and has run its handler.
TEST(KeptSettings, ASecondWindowPutsEveryValueBackThroughItsHandlers) {
    MapStore store;
    {
        // The first window lives only in this block and is gone before the second starts on the
        // same store.
        KeptWindow first(store);
        first.f.RadioGroup2.userSelect(0);
        first.f.RadioGroup1.userSelect(kManualScaleMode);
        first.f.TrackBar1.userMoveTo(55);
        testing::selectAllAndType(first.f.SpinEdit2, "25");
        testing::selectAllAndType(first.f.SpinEdit3, "7");
        first.f.UnitBox.userSelect(unitIndex(LengthUnit::Centimetre));
        first.f.ResultsButton.userClick();
        first.f.ShowResultsButton.userClick();
        first.f.KeepScaleButton.userClick();
        first.f.SaveResultsDialog.setFolder("/tables");
        // The explicit save makes the export folder, set directly on the dialog, be written too.
        first.settings.save();
    }
    // Only the second window's writes are kept, so any write made while it puts the values back
    // fails the check below.
    store.writes.clear();
    KeptWindow second(store);
    EXPECT_TRUE(store.writes.empty()) << "values half put back were written over the others";
    TForm1& f = second.f;
    EXPECT_EQ(f.RadioGroup2.itemIndex(), 0);
    EXPECT_EQ(f.Button1.caption(), "Ouvrir une image") << "RadioGroup2Click ran";
    EXPECT_EQ(f.ResultsButton.caption(), "Résultats");
    EXPECT_EQ(f.RadioGroup1.itemIndex(), kManualScaleMode);
    EXPECT_TRUE(f.RadioButton2.checked()) << "RadioGroup1Click ran";
    // An echelle of -1.0 is the no-scale state that the manual mode starts in.
    EXPECT_EQ(second.session.state().echelle, -1.0) << "RadioButton2Click ran: no scale until a calibration";
    EXPECT_EQ(f.Label4.caption(), "") << "as after the user's mode change";
    EXPECT_EQ(f.TrackBar1.position(), 55);
    EXPECT_EQ(f.Label1.caption(), "Zoom : 55 %") << "TrackBar1Change ran";
    EXPECT_EQ(f.PaintBox1.width(), 0) << "the zoom applied to the empty picture";
    EXPECT_EQ(f.SpinEdit2.text(), "25");
    EXPECT_EQ(f.SpinEdit3.text(), "7");
    EXPECT_EQ(second.session.unit(), LengthUnit::Centimetre) << "UnitBoxChange ran";
    EXPECT_EQ(f.ResultsTable.headers().at(4), "cm / pixel");
    EXPECT_TRUE(f.ResultsButton.down());
    EXPECT_TRUE(f.ShowResultsButton.down());
    EXPECT_TRUE(f.KeepScaleButton.down());
    EXPECT_EQ(f.SaveResultsDialog.folder(), "/tables");
    EXPECT_EQ(f.SpinEdit1.text(), "300") << "the density is not kept";
    EXPECT_TRUE(second.errors.empty());
}

TEST(KeptSettings, ANewerVersionsFileIsNeverOverwritten) {
    MapStore store;
    store.values = kEverySetting;
    // Version 7 is newer than this reader, so no value is applied and the window keeps its English
    // captions.
    store.values["version"] = "7";
    KeptWindow w(store);
    EXPECT_EQ(w.f.Button1.caption(), "Open an image");
    w.f.TrackBar1.userMoveTo(64);
    w.settings.save(WindowPlace{{1, 2, 300, 200}, false});
    // Neither the user's slider move nor an explicit save with a placement may write over the
    // newer file.
    EXPECT_TRUE(store.writes.empty());
}

TEST(KeptSettings, OutOfRangeValuesAreReplacedAtTheFirstSave) {
    MapStore store;
    // Zoom 500 is out of range, and radius 9 is within it.
    store.values = {{"version", "1"}, {"zoom", "500"}, {"radius", "9"}};
    KeptWindow w(store);
    EXPECT_EQ(w.f.TrackBar1.position(), 30);
    EXPECT_EQ(w.f.SpinEdit3.text(), "9");
    // The applied default replaces the bad zoom in the store at once, while the valid radius stays
    // as read.
    EXPECT_EQ(store.values.at("zoom"), "30") << "written at once after the values were put back";
    EXPECT_EQ(store.values.at("radius"), "9");
}

// A placement is kept only when the middle of its top edge lies on a screen. Each screen covers
// the columns from left up to, but not including, left plus width, and the rows from top up to,
// but not including, top plus height.
TEST(KeptSettings, TheWindowGoesBackOnlyWhereAScreenStillHoldsIt) {
    const std::vector<ScreenRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // In the first case the top middle is 100 + 1454 / 2 = 827 at row 80, on the first screen. At
    // left 1500 and width 1000 it is 2000, inside the second screen's 1920 to 3199, and at -400 it
    // is 100, on the first. A top of 1080 is one row below the first screen's last row.
    const struct {
        ScreenRect window;
        bool placed;
    } cases[] = {
        {{100, 80, 1454, 843}, true},
        {{2000, 100, 800, 600}, true},     // on the second screen
        {{1500, 50, 1000, 600}, true},     // across both: its top middle is on the second
        {{-700, 10, 1000, 600}, false},    // top middle left of every screen
        {{-400, 10, 1000, 600}, true},     // partly off the left edge, still grabbed
        {{3300, 100, 400, 300}, false},    // where a third screen was
        {{100, 1080, 400, 300}, false},    // below the first screen
        {{100, -1, 400, 300}, false},      // its top edge above every screen
    };
    for (const auto& c : cases) {
        const WindowPlace place{c.window, true};
        const std::optional<WindowPlace> where = placeOnScreens(place, screens);
        EXPECT_EQ(where.has_value(), c.placed) << c.window.left << "," << c.window.top;
        if (where) {
            // A kept placement comes back unchanged, with its maximized flag.
            EXPECT_EQ(*where, place);
        }
    }
    // No placement, or no screens at all, places nothing.
    EXPECT_FALSE(placeOnScreens(std::nullopt, screens));
    EXPECT_FALSE(placeOnScreens(WindowPlace{{10, 10, 100, 100}, false}, {}));
}

}  // namespace
}  // namespace tolvara
