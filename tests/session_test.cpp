// The measurement session without any control: presses in every mode, the
// scale's sources and resets, the history, what an opening takes and gives
// back, and the one notification of what changed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "session/measure_session.h"
#include "support/jpeg_writer.h"
#include "ui/form/language.h"

namespace tolvara {
namespace {

// Language index 1 gives the English captions.
const ResultsTexts& english() { return captionsFor(1).results; }

// Every notification the session sends.
struct Listener : SessionListener {
    void sessionChanged(const SessionChanges& changes) override { calls.push_back(changes); }
    std::vector<SessionChanges> calls;
};

// A press at picture pixels: the view at 100 %.
struct Press {
    int x, y;
};

// No picture is opened here, so the scale in force is the default 300 DPI that activation leaves.
struct Session {
    Session() {
        s.setListener(&listener);
        // As the window's activation does, its captions written.
        s.activate();
        s.showLanguage();
    }
    // Detaches the listener while both members are still alive.
    ~Session() { s.setListener(nullptr); }

    // Presses in `mode`, chosen first unless it is the mode already; an error
    // of a press is counted, as the window's guard would.
    void press(int mode, const std::vector<Press>& presses, int knownLength = 10) {
        // Choosing a mode, even the same one, starts a new history, so a mode is chosen only when
        // it differs.
        if (s.mode() != mode) s.chooseMode(mode);
        for (Press p : presses) {
            try {
                (void)s.press(100, knownLength, p.x, p.y);
            } catch (const std::exception&) {
                ++errors;
            }
        }
    }
    // Opens a JPEG of `width` x `height` that states `dpi` (none: says nothing),
    // as the window does when the DPI field shows `fieldDpi`.
    void open(const std::string& name, int width, int height, std::optional<int> dpi) {
        testing::JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        // In the JFIF header, unit 1 means dots per inch, and unit 0 with a density of 1 states
        // only a 1:1 aspect. In the second case the file states no DPI.
        recipe.densityUnit = dpi ? 1 : 0;
        recipe.xDensity = recipe.yDensity = dpi.value_or(1);
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(recipe));
        Picture picture;
        const std::optional<int> stated = picture.loadFromFile(path).statedDensityDpi;
        Bitmap pixels = picture.decode();
        s.openFile(std::move(picture));
        s.fileDensityShown(stated);
        s.showPicture(path, std::move(pixels));
        // A file without a stated density falls back to 300 DPI, the same as the session's
        // default.
        s.resetForPicture(stated.value_or(300));
    }
    std::vector<std::string> cells(std::size_t row) const {
        return s.results().cells(s.results().rows.at(row), english());
    }

    testing::TempDir dir;
    Listener listener;
    MeasureSession s;
    int errors = 0;
};

// 25.4 / 300 ≈ 0.0846667 mm per pixel.
const double kDefaultScale = 25.4 / 300;

// `errors` counts the presses expected to throw, and most cases expect none.
struct PressCase {
    const char* name;
    int mode;
    std::vector<Press> presses;
    int knownLength;
    std::optional<std::string> resultText, scaleText;  // none: as activation left it
    std::vector<std::string> rowValues;                // the value cell of each row
    int errors = 0;
};

class SessionPresses : public ::testing::TestWithParam<PressCase> {};

// Each case runs on a fresh session. Besides the label and the value cells, every row recorded
// must carry the mode of its presses.
TEST_P(SessionPresses, ReportAndRecordAsTheModeSays) {
    const PressCase& c = GetParam();
    Session w;
    w.press(c.mode, c.presses, c.knownLength);
    EXPECT_EQ(w.errors, c.errors);
    // When the case gives no result text, the label must still read its bare prefix.
    EXPECT_EQ(w.s.resultText(), c.resultText.value_or("Metric : "));
    EXPECT_EQ(w.s.scaleText(), c.scaleText);
    std::vector<std::string> values;
    for (std::size_t i = 0; i < w.s.results().rows.size(); ++i) values.push_back(w.cells(i)[2]);
    EXPECT_EQ(values, c.rowValues);
    for (const Measurement& m : w.s.results().rows) EXPECT_EQ(m.mode, c.mode);
}

// 500 pixels at the default 300 DPI are 42.33 mm; a chain of 50 + 60 pixels 9.31 mm.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, SessionPresses,
    ::testing::Values(
        PressCase{"segmentStart", kSegmentMode, {{0, 0}}, 10, std::nullopt, std::nullopt, {}},
        PressCase{"segment", kSegmentMode, {{0, 0}, {300, 400}}, 10, "Metric : 42.33 mm", std::nullopt, {"42.33"}},
        PressCase{"twoSegments", kSegmentMode, {{0, 0}, {300, 400}, {0, 0}, {0, 0}}, 10, "Metric : 0 mm",
                  std::nullopt, {"42.33", "0"}},
        PressCase{"angle", kAngleMode, {{10, 0}, {0, 0}, {0, 10}}, 10, "Metric : 90°", std::nullopt, {"90"}},
        PressCase{"angleWithAnArmOfNoLength", kAngleMode, {{10, 0}, {0, 0}, {0, 0}}, 10, std::nullopt, std::nullopt,
                  {}, 1},
        PressCase{"chainGrowsItsOneRow", kSegmentsMode, {{0, 0}, {30, 40}, {30, 100}}, 10, "Metric : 9.31 mm",
                  std::nullopt, {"9.31"}},
        PressCase{"calibration", kManualScaleMode, {{0, 0}, {0, 100}}, 10, std::nullopt,
                  " mm / 100 = 10 pixels / mm", {"10"}},
        PressCase{"calibrationStartedAgain", kManualScaleMode, {{0, 0}, {0, 100}, {5, 5}}, 10, std::nullopt, " mm ",
                  {"10"}},
        PressCase{"calibrationOnOnePixel", kManualScaleMode, {{7, 7}, {7, 7}}, 10, std::nullopt, std::nullopt, {},
                  1},
        PressCase{"calibrationOfNoLength", kManualScaleMode, {{0, 0}, {0, 100}}, 0, std::nullopt, std::nullopt, {},
                  1}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

// 25 mm over 100 pixels gives 0.25 mm per pixel. The state's own scale must be that same number,
// not a copy kept apart.
TEST(SessionScale, ACalibrationIsTheScaleInForceEvenWhenItsInverseFails) {
    Session w;
    w.press(kManualScaleMode, {{0, 0}, {0, 100}}, 25);
    EXPECT_EQ(w.s.scale().source, Scale::Source::Calibration);
    EXPECT_EQ(w.s.scale().mmPerPixel, 0.25);
    EXPECT_EQ(w.s.scale().knownLength, 25);
    EXPECT_EQ(w.s.scale().pixelDistance, 100);
    EXPECT_EQ(w.s.state().echelle, w.s.scale().mmPerPixel) << "one value";

    // A known length of 0: the scale of 0 is written before 1 / 0 fails.
    w.press(kManualScaleMode, {{0, 0}, {0, 40}}, 0);
    // The calibration of no length throws, yet the scale is still replaced: 0 mm per pixel over 40
    // pixels, seen both in the scale and in the state.
    EXPECT_EQ(w.errors, 1);
    EXPECT_EQ(w.s.scale().mmPerPixel, 0);
    EXPECT_EQ(w.s.scale().knownLength, 0);
    EXPECT_EQ(w.s.scale().pixelDistance, 40);
    EXPECT_EQ(w.s.state().echelle, 0);
}

// Each case acts on an activated session, then checks the scale in force.
struct ScaleCase {
    const char* name;
    std::function<void(Session&)> act;
    Scale::Source source;
    double mmPerPixel;
    int dpi = 0;
};

// Worked values: 25.4 / 254 = 0.1 and 25.4 / 127 = 0.2 mm per pixel. Typing the file's own 127
// keeps the source as the file's density. Using 0 throws EZeroDivide and leaves the file's scale
// as it was.
TEST(SessionScale, SourcesAndResets) {
    const ScaleCase cases[] = {
        {"activated", [](Session&) {}, Scale::Source::DefaultDensity, kDefaultScale, 300},
        {"typed density",
         [](Session& w) {
             w.s.densityTyped(254);
             w.s.useDensity(254);
         },
         Scale::Source::TypedDensity, 0.1, 254},
        {"file density", [](Session& w) { w.open("a.jpg", 20, 10, 127); }, Scale::Source::FileDensity, 0.2, 127},
        {"a file without density", [](Session& w) { w.open("b.jpg", 20, 10, std::nullopt); },
         Scale::Source::DefaultDensity, kDefaultScale, 300},
        {"the file's number in the field is no typed one",
         [](Session& w) {
             w.open("a.jpg", 20, 10, 127);
             w.s.densityTyped(127);
             w.s.useDensity(127);
         },
         Scale::Source::FileDensity, 0.2, 127},
        {"a field reading 0 changes nothing",
         [](Session& w) {
             w.open("a.jpg", 20, 10, 127);
             w.s.densityTyped(0);
             EXPECT_THROW(w.s.useDensity(0), EZeroDivide);
         },
         Scale::Source::FileDensity, 0.2, 127},
        {"manual scale chosen", [](Session& w) { w.s.calibrationChosen(true); }, Scale::Source::None, kNoScale},
        {"manual scale not in force", [](Session& w) { w.s.calibrationChosen(false); },
         Scale::Source::DefaultDensity, kDefaultScale, 300},
        {"a calibration, then the reset to the file's density",
         [](Session& w) {
             w.open("a.jpg", 20, 10, 127);
             w.press(kManualScaleMode, {{0, 0}, {0, 100}});
             EXPECT_EQ(w.s.scale().source, Scale::Source::Calibration);
             w.s.resetCalibration();
             EXPECT_EQ(w.s.pictureDensity(), 127);
             w.s.fileDensityShown(w.s.pictureDensity());
             w.s.useDensity(127);
         },
         Scale::Source::FileDensity, 0.2, 127},
        {"a new picture replaces a calibration",
         [](Session& w) {
             w.press(kManualScaleMode, {{0, 0}, {0, 100}});
             w.open("b.jpg", 20, 10, 254);
         },
         Scale::Source::FileDensity, 0.1, 254},
    };
    // A fresh session for each case, so each one starts from activation's default 300 DPI.
    for (const ScaleCase& c : cases) {
        Session w;
        c.act(w);
        EXPECT_EQ(w.s.scale().source, c.source) << c.name;
        EXPECT_DOUBLE_EQ(w.s.scale().mmPerPixel, c.mmPerPixel) << c.name;
        EXPECT_EQ(w.s.scale().dpi, c.dpi) << c.name;
        // The state's scale must equal the session's scale after every kind of change.
        EXPECT_EQ(w.s.state().echelle, w.s.scale().mmPerPixel) << c.name << ": the state's scale is the same value";
    }
}

// Before any picture there is no density to return. One calibration press followed by a reset must
// clear both calibration points and write the uncalibrated text.
TEST(SessionScale, ResetWritesTheUncalibratedTextAndDropsTheCalibrationPoints) {
    Session w;
    EXPECT_EQ(w.s.pictureDensity(), std::nullopt) << "no picture yet";
    w.press(kManualScaleMode, {{0, 0}});
    w.s.resetCalibration();
    EXPECT_EQ(w.s.scaleText(), " mm ");
    EXPECT_TRUE(isUnset(w.s.state().s_echelle.A));
    EXPECT_TRUE(isUnset(w.s.state().s_echelle.B));
}

// A step taken back leaves the session as a second one that never took it.
struct UndoCase {
    const char* name;
    std::function<void(Session&)> before;  // on both sessions
    std::function<void(Session&)> step;    // on the first only, then undone
};

// Besides the snapshot, this compares `debut`, the row count, both labels and the scale in force,
// so a start point left over by a step would show.
void expectSame(const Session& a, const Session& b, const std::string& what) {
    EXPECT_TRUE(a.s.snapshot() == b.s.snapshot()) << what;
    EXPECT_EQ(a.s.state().debut, b.s.state().debut) << what;
    EXPECT_EQ(a.s.results().rows.size(), b.s.results().rows.size()) << what;
    EXPECT_EQ(a.s.resultText(), b.s.resultText()) << what;
    EXPECT_EQ(a.s.scaleText(), b.s.scaleText()) << what;
    EXPECT_TRUE(a.s.scale() == b.s.scale()) << what;
}

// Failing presses are steps too. An angle closing on its vertex throws, and so does a calibration
// of no length, which has already written a scale of 0. Undoing either must still match the
// session that never pressed.
TEST(SessionUndo, TakesBackPressesDeletesAndClearsOneAtATime) {
    const auto segments = [](Session& w) { w.press(kSegmentMode, {{0, 0}, {30, 0}, {0, 0}, {60, 0}}); };
    const UndoCase cases[] = {
        {"a start point", [](Session&) {}, [](Session& w) { w.press(kSegmentMode, {{3, 3}}); }},
        {"a segment's end", [](Session& w) { w.press(kSegmentMode, {{3, 3}}); },
         [](Session& w) { w.press(kSegmentMode, {{30, 3}}); }},
        {"an angle", [](Session& w) { w.press(kAngleMode, {{10, 0}, {0, 0}}); },
         [](Session& w) { w.press(kAngleMode, {{0, 10}}); }},
        {"an angle that fails", [](Session& w) { w.press(kAngleMode, {{10, 0}, {0, 0}}); },
         [](Session& w) { w.press(kAngleMode, {{0, 0}}); }},
        {"a chain's total", [](Session& w) { w.press(kSegmentsMode, {{0, 0}, {30, 0}}); },
         [](Session& w) { w.press(kSegmentsMode, {{30, 30}}); }},
        {"a calibration", [](Session& w) { w.press(kManualScaleMode, {{0, 0}}); },
         [](Session& w) { w.press(kManualScaleMode, {{0, 100}}); }},
        {"a calibration of no length", [](Session& w) { w.press(kManualScaleMode, {{0, 0}}); },
         [](Session& w) { w.press(kManualScaleMode, {{0, 100}}, 0); }},
        {"a chain ended", [](Session& w) { w.press(kSegmentsMode, {{0, 0}, {30, 0}, {30, 30}}); },
         [](Session& w) { w.s.endChain(); }},
        {"a delete", segments, [](Session& w) { w.s.deleteMeasurements({0}); }},
        {"a clear", segments, [](Session& w) { w.s.clearMeasurements(); }},
    };
    // A fresh pair of sessions for each case.
    for (const UndoCase& c : cases) {
        Session undone, never;
        c.before(undone);
        c.before(never);
        c.step(undone);
        ASSERT_TRUE(undone.s.undo()) << c.name;
        expectSame(undone, never, c.name);
        // And on from there alike.
        undone.press(kSegmentMode, {{5, 5}, {50, 5}});
        never.press(kSegmentMode, {{5, 5}, {50, 5}});
        expectSame(undone, never, std::string(c.name) + ", then a segment");
    }
}

// Each command comes after a finished segment and must leave nothing to undo, including choosing
// the mode already in force.
TEST(SessionUndo, NothingToTakeBackAfterACommandThatStartsANewHistory) {
    const std::pair<const char*, std::function<void(Session&)>> starts[] = {
        {"mode", [](Session& w) { w.s.chooseMode(kAngleMode); }},
        {"the same mode again", [](Session& w) { w.s.chooseMode(kSegmentMode); }},
        {"language", [](Session& w) { w.s.chooseLanguage(0); }},
        {"typed density", [](Session& w) { w.s.densityTyped(72); }},
        {"DPI scale", [](Session& w) { w.s.densityChosen(); }},
        {"manual scale", [](Session& w) { w.s.calibrationChosen(true); }},
        {"scale reset", [](Session& w) { w.s.resetCalibration(); }},
        {"picture", [](Session& w) { w.open("a.jpg", 20, 10, 72); }},
    };
    for (const auto& [name, start] : starts) {
        Session w;
        w.press(kSegmentMode, {{0, 0}, {30, 0}});
        start(w);
        EXPECT_FALSE(w.s.undo()) << name;
    }
    // On an empty session, a delete of nothing, a clear and an end of chain change nothing, so
    // none of them becomes a step.
    Session w;
    w.s.deleteMeasurements({});
    w.s.clearMeasurements();
    w.s.endChain();
    EXPECT_FALSE(w.s.undo()) << "a delete, clear or end of chain that changed nothing is no step";
}

// An opening keeps what it replaces: the session put back is the one before,
// whatever was measured on the new picture, but for a language chosen meanwhile.
TEST(SessionOpening, PutsBackAllOrNothing) {
    // The same run is done with and without a language chosen while the new picture was open.
    for (const bool languageChanged : {false, true}) {
        Session w, reference;
        for (Session* x : {&w, &reference}) {
            x->open("a.jpg", 40, 30, 127);
            x->press(kSegmentMode, {{0, 0}, {30, 0}});
            x->press(kSegmentsMode, {{0, 0}, {0, 10}});
        }
        const std::string path = w.s.picturePath();
        // Keeping the session for an opening also takes its pixels, which only putBack gives back.
        SessionBeforeOpening before = w.s.keepBeforeOpening();
        EXPECT_TRUE(w.s.bitmap().empty()) << "the pixels go with what is kept";
        w.open("b.jpg", 20, 10, 254);
        w.press(kAngleMode, {{10, 0}, {0, 0}, {0, 10}});
        if (languageChanged) w.s.chooseLanguage(0);

        // putBack returns whether the language changed meanwhile. The language chosen meanwhile
        // stays; everything else returns to its state before the opening.
        EXPECT_EQ(w.s.putBack(std::move(before)), languageChanged);
        EXPECT_EQ(w.s.state().langue, languageChanged ? 0 : 1);
        // The language is set back by hand so the rest can be compared with the reference session.
        if (languageChanged) w.s.state().langue = 1;
        expectSame(w, reference, languageChanged ? "language changed" : "as it was");
        EXPECT_EQ(w.s.picturePath(), path);
        EXPECT_EQ(w.s.bitmap().width(), 40);
        EXPECT_TRUE(w.s.density() == reference.s.density());
        EXPECT_EQ(w.s.pictureDensity(), 127);
        // The history too: the chain's last press comes back first.
        ASSERT_TRUE(w.s.undo());
        ASSERT_TRUE(reference.s.undo());
        expectSame(w, reference, "after an undo");
    }
}

// The session owns a picture being opened until it hands it over; shown, it
// keeps what the picture replaced, for putting back should the decoding fail.
TEST(SessionOpening, OwnsTheOpeningUntilItHandsItOver) {
    // One run hands the opening over before it is shown, the other after. Only the shown one has
    // something kept to put back.
    for (const bool shown : {false, true}) {
        const std::string what = shown ? "shown" : "not shown";
        Session w;
        w.open("a.jpg", 40, 30, 127);
        w.press(kSegmentMode, {{0, 0}, {30, 0}});
        const SessionSnapshot before = w.s.snapshot();
        testing::JpegRecipe recipe;
        recipe.width = 20;
        recipe.height = 10;
        const std::string path = w.dir.file("b.jpg");
        testing::writeFile(path, testing::makeJpeg(recipe));
        Picture picture;
        (void)picture.loadFromFile(path);
        // The session takes the picture and starts the opening, but keeps showing its own 40-wide
        // bitmap.
        w.s.startOpening(path, std::move(picture), std::nullopt, {}, {});
        ASSERT_NE(w.s.opening(), nullptr) << what;
        EXPECT_EQ(w.s.opening()->fileName(), path);
        EXPECT_EQ(&w.s.shownPicture(), &w.s.bitmap()) << what << ": the session's own picture until shown";
        EXPECT_EQ(w.s.bitmap().width(), 40);
        if (shown) {
            // Once shown, the opening's 20-wide bitmap is what the session displays, and the
            // session's own bitmap is emptied into what is kept.
            w.s.showOpening();
            EXPECT_EQ(&w.s.shownPicture(), &w.s.opening()->bitmap()) << what;
            EXPECT_EQ(w.s.shownPicture().width(), 20);
            EXPECT_TRUE(w.s.bitmap().empty()) << what << ": the old pixels kept for putting back";
        }

        // Handing over leaves the session without an opening. The test then abandons it, as the
        // caller of takeOpening would.
        EndedOpening ended = w.s.takeOpening();
        EXPECT_EQ(w.s.opening(), nullptr) << what;
        ASSERT_NE(ended.opening, nullptr);
        EXPECT_EQ(ended.before.has_value(), shown) << what;
        ended.opening->abandon();
        EXPECT_EQ(ended.opening->state(), Opening::State::Abandoned);
        if (ended.before) {
            // No language changed, so putBack returns false.
            EXPECT_FALSE(w.s.putBack(std::move(*ended.before)));
        }
        // Either way the session ends as it was before the opening, with its 40-wide picture.
        EXPECT_TRUE(w.s.snapshot() == before) << what;
        EXPECT_EQ(w.s.bitmap().width(), 40) << what;
        EXPECT_EQ(w.s.takeOpening().opening, nullptr) << "nothing more to hand over";
    }
}

// One notification a command, saying what the window must show again.
TEST(SessionNotification, OnceACommandWithWhatChanged) {
    const struct {
        const char* name;
        std::function<void(Session&)> act;
        std::optional<SessionChanges> told;  // none: no notification
    } cases[] = {
        {"a start point", [](Session& w) { w.press(kSegmentMode, {{0, 0}}); }, std::nullopt},
        {"a length", [](Session& w) { w.press(kSegmentMode, {{0, 0}, {30, 0}}); },
         SessionChanges{.measurements = true, .labels = true}},
        {"a length without a scale",
         [](Session& w) {
             w.s.calibrationChosen(true);
             w.listener.calls.clear();
             w.press(kSegmentMode, {{0, 0}, {30, 0}});
         },
         std::nullopt},
        {"a chain without a scale: the bare prefix",
         [](Session& w) {
             w.s.calibrationChosen(true);
             w.listener.calls.clear();
             w.press(kSegmentsMode, {{0, 0}, {30, 0}});
         },
         SessionChanges{.labels = true}},
        {"a failed press", [](Session& w) { w.press(kManualScaleMode, {{7, 7}, {7, 7}}); }, std::nullopt},
        {"a mode", [](Session& w) { w.s.chooseMode(kAngleMode); }, std::nullopt},
        {"a language shown", [](Session& w) { w.s.showLanguage(); },
         SessionChanges{.measurements = true, .labels = true}},
        {"the DPI scale chosen", [](Session& w) { w.s.densityChosen(); }, SessionChanges{.labels = true}},
        {"the scale reset", [](Session& w) { w.s.resetCalibration(); }, SessionChanges{.labels = true}},
        {"a delete", [](Session& w) { w.s.deleteMeasurements({0}); }, SessionChanges{.measurements = true}},
        {"a scale changed", [](Session& w) { w.s.changeScale(0, Scale::none()); },
         SessionChanges{.measurements = true}},
        {"a chain ended", [](Session& w) { w.s.endChain(); }, std::nullopt},
        {"a picture shown", [](Session& w) { w.s.showPicture("a.jpg", Bitmap(2, 2, PixelFormat::Rgb24)); },
         SessionChanges{.picture = true}},
        {"a picture put back",
         [](Session& w) {
             SessionBeforeOpening before = w.s.keepBeforeOpening();
             (void)w.s.putBack(std::move(before));
         },
         SessionChanges{.measurements = true, .labels = true, .picture = true, .scale = true}},
        {"a typed density", [](Session& w) { w.s.densityTyped(72); }, SessionChanges{.scale = true}},
        {"the density field's number again", [](Session& w) { w.s.densityTyped(300); }, std::nullopt},
        {"the manual scale chosen", [](Session& w) { w.s.calibrationChosen(true); },
         SessionChanges{.labels = true, .scale = true}},
        {"a calibration", [](Session& w) { w.press(kManualScaleMode, {{0, 0}, {0, 100}}); },
         SessionChanges{.measurements = true, .labels = true, .scale = true}},
        {"a calibration that fails after its scale", [](Session& w) { w.press(kManualScaleMode, {{0, 0}, {0, 100}}, 0); },
         SessionChanges{.scale = true}},
    };
    for (const auto& c : cases) {
        Session w;
        // Notifications from activation are dropped, so only the command's own are counted.
        w.listener.calls.clear();
        c.act(w);
        if (!c.told) {
            EXPECT_TRUE(w.listener.calls.empty()) << c.name;
            continue;
        }
        // Exactly one notification, and it must name exactly the expected changes.
        ASSERT_EQ(w.listener.calls.size(), 1u) << c.name;
        EXPECT_TRUE(w.listener.calls[0] == *c.told) << c.name;
    }
}

// Measurements keep the scale they were made under by reference: a change of
// that scale changes their numbers, not those made under another one.
TEST(SessionMeasurements, FollowAChangeOfTheirScale) {
    // At 0.1 mm per pixel, 300 pixels give 30 mm. The calibration gives 10 / 50 = 0.2 mm per
    // pixel, so the last segment is 60 mm. The angle shares the density's scale id, and the
    // calibration row shares the last segment's.
    Session w;
    w.open("a.jpg", 400, 300, 254);  // 0.1 mm per pixel
    w.press(kSegmentMode, {{0, 0}, {0, 300}});
    w.press(kAngleMode, {{10, 0}, {0, 0}, {10, 10}});
    w.press(kManualScaleMode, {{0, 0}, {0, 50}}, 10);  // 0.2 mm per pixel
    w.press(kSegmentMode, {{0, 0}, {0, 300}});
    ASSERT_EQ(w.s.results().rows.size(), 4u);
    EXPECT_EQ(w.cells(0)[2], "30");
    EXPECT_EQ(w.cells(3)[2], "60");
    const int density = w.s.results().rows[0].scaleId;
    EXPECT_EQ(w.s.results().rows[1].scaleId, density);
    EXPECT_NE(w.s.results().rows[3].scaleId, density);
    EXPECT_EQ(w.s.results().rows[2].scaleId, w.s.results().rows[3].scaleId) << "the calibration's own scale";

    Density typed{Scale::Source::TypedDensity, 127};
    // Replacing the density scale by 127 DPI doubles row 0 to 60 mm and renames its source. The
    // angle keeps 45°, and the row under the calibration keeps its 60 mm.
    w.s.changeScale(density, typed.scale(127));  // 0.2 mm per pixel
    EXPECT_EQ(w.cells(0)[2], "60");
    EXPECT_EQ(w.cells(0)[4], "0.2");
    EXPECT_EQ(w.cells(0)[5], "Typed: 127 DPI");
    EXPECT_EQ(w.cells(1)[5], "Typed: 127 DPI");
    EXPECT_EQ(w.cells(1)[2], "45");
    EXPECT_EQ(w.cells(3)[2], "60");
    EXPECT_EQ(w.cells(3)[5], "Manual scale: 10 mm over 50 pixels");
}

// A scale is the setting in force when the measurements were made, not its
// value: two pictures of the same density keep two scales.
TEST(SessionMeasurements, EachSettingOfTheScaleIsAScaleOfItsOwn) {
    // Both pictures state 254 DPI and the rows have equal scale values, yet each opening and the
    // typed density give their own id. Retyping 254 after 127 counts as a new setting.
    Session w;
    w.open("a.jpg", 400, 300, 254);
    w.press(kSegmentMode, {{0, 0}, {0, 300}});
    w.open("b.jpg", 400, 300, 254);
    w.press(kSegmentMode, {{0, 0}, {0, 300}});
    w.s.densityTyped(127);
    w.s.densityTyped(254);
    w.s.useDensity(254);
    w.press(kSegmentMode, {{0, 0}, {0, 300}});
    const std::vector<Measurement>& rows = w.s.results().rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].picture, "a.jpg") << "the file's name, without its folder";
    EXPECT_EQ(rows[1].picture, "b.jpg");
    EXPECT_EQ(rows[1].points, (std::vector<TPoint>{{0, 0}, {0, 300}}));
    EXPECT_TRUE(w.s.results().scaleOf(rows[0]) == w.s.results().scaleOf(rows[1])) << "equal values";
    EXPECT_NE(rows[0].scaleId, rows[1].scaleId);
    EXPECT_NE(rows[1].scaleId, rows[2].scaleId);

    // Only the row under b.jpg's scale changes: 300 × 0.2 = 60 mm, while the two others stay at 30
    // mm.
    w.s.changeScale(rows[1].scaleId, Density{Scale::Source::FileDensity, 127}.scale(127));
    EXPECT_EQ(w.cells(0)[2], "30");
    EXPECT_EQ(w.cells(1)[2], "60");
    EXPECT_EQ(w.cells(2)[2], "30");

    // Taken back, a measurement takes its scale's id with it: the next one
    // under the same setting is kept under a new one.
    const int kept = rows[2].scaleId;
    // The two undos take back the last segment's two presses. The new segment then gets the same
    // id as the row taken back, and reads 100 × 0.1 = 10 mm.
    ASSERT_TRUE(w.s.undo());
    ASSERT_TRUE(w.s.undo());
    w.press(kSegmentMode, {{0, 0}, {0, 100}});
    ASSERT_EQ(w.s.results().rows.size(), 3u);
    EXPECT_EQ(w.s.results().rows[2].scaleId, kept);
    EXPECT_EQ(w.cells(2)[2], "10");
}

}  // namespace
}  // namespace tolvara
