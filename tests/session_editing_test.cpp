// Editing finished measurements in the session: a point moved and every text
// that reports it, a calibration's end and the rows under its scale, and the
// history of moves with undo and redo.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/measure_session.h"
#include "support/jpeg_writer.h"
#include "ui/form/language.h"

namespace tolvara {
namespace {

// Language index 1 gives the English captions; index 0 gives French.
const ResultsTexts& english() { return captionsFor(1).results; }

// Keeps every notification in order, so a test can compare the exact list of changes a command
// reported.
struct Listener : SessionListener {
    void sessionChanged(const SessionChanges& changes) override { calls.push_back(changes); }
    std::vector<SessionChanges> calls;
};

// A session over a 400 x 300 picture of 254 DPI: 0.1 mm per pixel. Presses
// are in picture pixels (the view at 100 %).
struct Session {
    // Follows the window's order for an opening: the file, its stated density, the pixels, then
    // the reset of the scale, with 300 DPI when the file states none. At 254 DPI this gives 25.4 /
    // 254 = 0.1 mm per pixel.
    Session() {
        s.setListener(&listener);
        s.activate();
        s.showLanguage();
        testing::JpegRecipe recipe;
        recipe.width = 400;
        recipe.height = 300;
        recipe.densityUnit = 1;
        recipe.xDensity = recipe.yDensity = 254;
        const std::string path = dir.file("photo.jpg");
        testing::writeFile(path, testing::makeJpeg(recipe));
        Picture picture;
        const std::optional<int> stated = picture.loadFromFile(path).statedDensityDpi;
        Bitmap pixels = picture.decode();
        s.openFile(std::move(picture));
        s.fileDensityShown(stated);
        s.showPicture(path, std::move(pixels));
        s.resetForPicture(stated.value_or(300));
        // Drops the notifications from setting up, so each test counts only what its own actions
        // send.
        listener.calls.clear();
    }
    // Detaches the listener while both members are still alive.
    ~Session() { s.setListener(nullptr); }

    void press(int mode, const std::vector<TPoint>& presses, int knownLength = 10) {
        // The mode is chosen only when it differs, since choosing a mode, even the same one,
        // starts a new history and would leave nothing to undo.
        if (s.mode() != mode) s.chooseMode(mode);
        for (TPoint p : presses) (void)s.press(100, knownLength, p.X, p.Y);
    }
    // A drag of point `point` of row `row` through `steps`, one step in all.
    void drag(int row, int point, const std::vector<TPoint>& steps) {
        // Bracketing the moves with beginMove and endMove makes the whole drag a single undo step.
        s.beginMove();
        for (TPoint p : steps) s.movePoint(row, point, p);
        s.endMove();
    }
    std::vector<std::string> cells(std::size_t row) const {
        // at() throws on a row index out of range rather than reading past the rows.
        return s.results().cells(s.results().rows.at(row), english());
    }
    // Cell 2 is the value column.
    std::string value(std::size_t row) const { return cells(row)[2]; }

    testing::TempDir dir;
    Listener listener;
    MeasureSession s;
};

// One edit of a finished measurement: the measuring to do, which point of its last row to move and
// where, and the value, points and result label expected afterwards.
struct MoveCase {
    const char* name;
    std::function<void(Session&)> measure;  // the last row is the one moved
    int point;
    TPoint to;
    std::string value, points, resultText;
};

// Worked numbers at 0.1 mm per pixel. (0, 100) leaves 100 pixels, so 10 mm. (-50, 1000) is kept at
// (0, 299), so 29.9 mm. A chain through (100, 50) is 111.80 + 50 = 161.80 pixels, so 16.18 mm.
// Moving an angle's vertex onto one arm's point leaves that arm no length, so the value is empty.
TEST(SessionEditing, AMovedPointGivesItsRowAndTheResultLabelTheirNewNumbers) {
    const auto segment = [](Session& w) { w.press(kSegmentMode, {{0, 0}, {0, 300}}); };
    const auto chain = [](Session& w) {
        w.press(kSegmentsMode, {{0, 0}, {100, 0}, {100, 100}});
        w.s.endChain();
    };
    const MoveCase cases[] = {
        {"a segment's end", segment, 1, {0, 100}, "10", "(0, 0) (0, 100)", "Metric : 10 mm"},
        {"a segment's start", segment, 0, {0, 200}, "10", "(0, 200) (0, 300)", "Metric : 10 mm"},
        {"beyond the picture: kept on its edge", segment, 1, {-50, 1000}, "29.9", "(0, 0) (0, 299)",
         "Metric : 29.9 mm"},
        {"an angle's vertex", [](Session& w) { w.press(kAngleMode, {{10, 0}, {0, 0}, {0, 10}}); }, 1, {5, 5},
         "180", "(10, 0) (5, 5) (0, 10)", "Metric : 180°"},
        {"an angle's end", [](Session& w) { w.press(kAngleMode, {{10, 0}, {0, 0}, {0, 10}}); }, 2, {10, 10},
         "45", "(10, 0) (0, 0) (10, 10)", "Metric : 45°"},
        {"an arm shrunk to nothing", [](Session& w) { w.press(kAngleMode, {{10, 0}, {0, 0}, {0, 10}}); }, 1,
         {10, 0}, "", "(10, 0) (10, 0) (0, 10)", "Metric : "},
        {"a chain's middle point", chain, 1, {100, 50}, "16.18", "(0, 0) (100, 50) (100, 100)", "Metric : 16.18 mm"},
        {"a chain's last point", chain, 2, {100, 0}, "10", "(0, 0) (100, 0) (100, 0)", "Metric : 10 mm"},
    };
    for (const MoveCase& c : cases) {
        Session w;
        c.measure(w);
        // The row moved is the last one, whatever number of rows the case's presses made.
        const int row = static_cast<int>(w.s.results().rows.size()) - 1;
        w.listener.calls.clear();
        w.s.movePoint(row, c.point, c.to);
        EXPECT_EQ(w.value(static_cast<std::size_t>(row)), c.value) << c.name;
        EXPECT_EQ(w.cells(static_cast<std::size_t>(row))[7], c.points) << c.name;
        EXPECT_EQ(w.s.resultText(), c.resultText) << c.name;
        // A single notification per move, naming both the rows and the result label.
        EXPECT_EQ(w.listener.calls, (std::vector<SessionChanges>{{.measurements = true, .labels = true}})) << c.name;
    }
}

// Four presses make two rows: 30 mm and then 10 mm. The label reports the second row, so moving
// the first row's end to 200 pixels only changes that row, to 20 mm, and the notification names
// the measurements alone.
TEST(SessionEditing, TheResultLabelFollowsOnlyTheMeasurementItReports) {
    Session w;
    w.press(kSegmentMode, {{0, 0}, {0, 300}, {0, 0}, {0, 100}});
    ASSERT_EQ(w.s.resultText(), "Metric : 10 mm");
    w.listener.calls.clear();
    w.s.movePoint(0, 1, {0, 200});
    EXPECT_EQ(w.value(0), "20");
    EXPECT_EQ(w.s.resultText(), "Metric : 10 mm");
    EXPECT_EQ(w.listener.calls, (std::vector<SessionChanges>{{.measurements = true}}));
    // The red segment of the last press stays on the row it drew.
    EXPECT_EQ(w.s.state().segment, (tsegment{{0, 0}, {0, 100}}));
    // Moving the reported row updates the label and the red segment together: 50 pixels × 0.1 = 5
    // mm.
    w.s.movePoint(1, 1, {0, 50});
    EXPECT_EQ(w.s.state().segment, (tsegment{{0, 0}, {0, 50}}));
    EXPECT_EQ(w.s.resultText(), "Metric : 5 mm");

    // Once the label says something else, no move brings a number back to it.
    w.s.chooseLanguage(1);
    w.s.showLanguage();
    w.s.movePoint(1, 1, {0, 150});
    EXPECT_EQ(w.s.resultText(), "Metric : ");

    // In French, in the same words as the press's.
    w.s.chooseLanguage(0);
    w.s.showLanguage();
    // A new press makes row 2 the one the label reports, so moving it writes 120 × 0.1 = 12 mm in
    // French. Row 1 is then moved to 150 so the next checks can try moving it to the same place
    // again.
    w.press(kSegmentMode, {{0, 0}, {0, 100}});
    w.s.movePoint(2, 1, {0, 120});
    EXPECT_EQ(w.s.resultText(), "Mesure : 12 mm");
    w.s.movePoint(1, 1, {0, 150});

    // A move to where the point already is changes nothing.
    w.listener.calls.clear();
    // A move to the point's current place, a row that does not exist, and a point index past a
    // segment's two points are all ignored without a notification.
    w.s.movePoint(1, 1, {0, 150});
    w.s.movePoint(7, 0, {0, 0});
    w.s.movePoint(1, 2, {0, 0});
    EXPECT_TRUE(w.listener.calls.empty());
}

// Rows: a segment under the file's density, the calibration, a segment under it.
struct Calibrated : Session {
    Calibrated() {
        press(kSegmentMode, {{0, 0}, {0, 300}});
        press(kManualScaleMode, {{0, 0}, {0, 50}}, 10);  // 0.2 mm per pixel
        press(kSegmentMode, {{0, 0}, {0, 100}});
    }
};

// The calibration row's value is in pixels per mm, the inverse of its scale. Moving its end to 100
// gives 10 / 100 = 0.1 mm per pixel, so the row reads 10. The segment under it becomes 100 × 0.1 =
// 10 mm, while row 0 keeps its 30 mm under the file's density.
TEST(SessionEditing, ACalibrationsEndChangesItsScaleAndTheRowsUnderIt) {
    Calibrated w;
    ASSERT_EQ(w.value(2), "20");
    ASSERT_EQ(w.s.scaleText(), " mm / 50 = 5 pixels / mm");
    w.s.movePoint(1, 1, {0, 100});  // 0.1 mm per pixel
    EXPECT_EQ(w.value(0), "30") << "another scale";
    EXPECT_EQ(w.value(1), "10");
    EXPECT_EQ(w.cells(1)[5], "Manual scale: 10 mm over 100 pixels");
    EXPECT_EQ(w.value(2), "10");
    EXPECT_EQ(w.cells(2)[4], "0.1");
    EXPECT_EQ(w.s.resultText(), "Metric : 10 mm") << "it reports the last segment";
    // The scale in force: its label, and the next presses.
    EXPECT_EQ(w.s.scaleText(), " mm / 100 = 10 pixels / mm");
    // The calibration segment kept by the state follows the moved end too.
    EXPECT_EQ(w.s.state().s_echelle, (tsegment{{0, 0}, {0, 100}}));
    // The scale in force is the moved calibration: 200 × 0.1 = 20 mm, kept under the same scale id
    // as row 2.
    w.press(kSegmentMode, {{0, 0}, {0, 200}});
    EXPECT_EQ(w.value(3), "20");
    EXPECT_EQ(w.s.results().rows[3].scaleId, w.s.results().rows[2].scaleId);

    // Onto its other end, a calibration would measure nothing: the move is refused.
    w.listener.calls.clear();
    // Both ends at (0, 0) would be zero pixels. The move is refused without a notification and
    // without a history step.
    w.s.movePoint(1, 1, {0, 0});
    EXPECT_TRUE(w.listener.calls.empty());
    EXPECT_EQ(w.value(1), "10");
    ASSERT_TRUE(w.s.undo());
    EXPECT_EQ(w.s.results().rows.size(), 3u) << "the refused move is no step: the undo takes the press back";
    EXPECT_EQ(w.value(1), "10");
}

TEST(SessionEditing, ACalibrationNoLongerInForceChangesOnlyItsOwnRows) {
    Calibrated w;
    w.s.densityTyped(127);
    w.s.useDensity(127);  // 0.2 mm per pixel, from the field
    const std::optional<std::string> label3 = w.s.scaleText();
    w.s.movePoint(1, 0, {0, -50});  // kept inside: (0, 0) stays, nothing moves
    w.s.movePoint(1, 1, {0, 25});   // 0.4 mm per pixel
    EXPECT_EQ(w.value(1), "2.5");
    EXPECT_EQ(w.value(2), "40");
    EXPECT_EQ(w.value(0), "30");
    EXPECT_EQ(w.s.scaleText(), label3);
    w.press(kSegmentMode, {{0, 0}, {0, 100}});
    EXPECT_EQ(w.value(3), "20") << "the field's scale";
}

// Actions on a session, and the plain sequence whose state they must give.
struct HistoryCase {
    const char* name;
    std::function<void(Session&)> actions;
    std::function<void(Session&)> same;
};

// Each case runs on two fresh sessions. They are compared by snapshot, by every cell of every row,
// and by both labels.
TEST(SessionEditing, UndoAndRedoStepThroughDragsNudgesAndTheOtherSteps) {
    // Two segments of 30 and 10 mm, each taken as two presses, so each press is a step of its own.
    const auto two = [](Session& w) { w.press(kSegmentMode, {{0, 0}, {0, 300}, {10, 10}, {110, 10}}); };
    const HistoryCase cases[] = {
        {"a drag is one step",
         [&](Session& w) {
             two(w);
             w.drag(0, 1, {{0, 280}, {0, 250}, {5, 200}});
             EXPECT_TRUE(w.s.undo());
         },
         two},
        {"a drag redone",
         [&](Session& w) {
             two(w);
             w.drag(0, 1, {{0, 280}, {5, 200}});
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.redo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(0, 1, {5, 200});
         }},
        {"nudges one at a time",
         [&](Session& w) {
             two(w);
             w.s.movePoint(1, 0, {11, 10});
             w.s.movePoint(1, 0, {12, 10});
             w.s.movePoint(1, 0, {22, 10});
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.undo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(1, 0, {11, 10});
         }},
        {"redone in the order undone",
         [&](Session& w) {
             two(w);
             w.s.movePoint(1, 0, {11, 10});
             w.drag(0, 0, {{0, 5}});
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.redo());
             EXPECT_TRUE(w.s.redo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(1, 0, {11, 10});
         }},
        {"a new step drops what could be redone",
         [&](Session& w) {
             two(w);
             w.drag(0, 1, {{0, 100}});
             EXPECT_TRUE(w.s.undo());
             w.press(kSegmentMode, {{5, 5}, {5, 50}});
             EXPECT_FALSE(w.s.redo());
         },
         [&](Session& w) {
             two(w);
             w.press(kSegmentMode, {{5, 5}, {5, 50}});
         }},
        {"a delete undone and redone, then a move undone",
         [&](Session& w) {
             two(w);
             w.s.movePoint(1, 1, {200, 10});
             w.s.deleteMeasurements({0});
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.redo());
             w.s.movePoint(0, 1, {300, 10});
             EXPECT_TRUE(w.s.undo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(1, 1, {200, 10});
             w.s.deleteMeasurements({0});
         }},
        {"a clear undone brings the moved rows back",
         [&](Session& w) {
             two(w);
             w.s.movePoint(0, 1, {0, 100});
             w.s.clearMeasurements();
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.redo());
             EXPECT_TRUE(w.s.undo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(0, 1, {0, 100});
         }},
        {"a calibration's move undone puts its scale and the next presses back",
         [](Session& w) {
             w.press(kManualScaleMode, {{0, 0}, {0, 50}});
             w.drag(0, 1, {{0, 80}, {0, 100}});
             EXPECT_TRUE(w.s.undo());
             w.press(kSegmentMode, {{0, 0}, {0, 100}});
         },
         [](Session& w) {
             w.press(kManualScaleMode, {{0, 0}, {0, 50}});
             w.press(kSegmentMode, {{0, 0}, {0, 100}});
         }},
        {"a mode change in between: nothing to undo, nor to redo",
         [&](Session& w) {
             two(w);
             w.s.movePoint(0, 1, {0, 100});
             EXPECT_TRUE(w.s.undo());
             w.s.chooseMode(kAngleMode);
             EXPECT_FALSE(w.s.redo());
             w.s.movePoint(0, 1, {0, 200});
             EXPECT_TRUE(w.s.undo());
             EXPECT_FALSE(w.s.undo());
         },
         [&](Session& w) {
             two(w);
             w.s.chooseMode(kAngleMode);
         }},
        {"a delete during a drag: two steps",
         [&](Session& w) {
             two(w);
             w.s.beginMove();
             w.s.movePoint(0, 1, {0, 100});
             w.s.deleteMeasurements({1});
             w.s.endMove();
             EXPECT_TRUE(w.s.undo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(0, 1, {0, 100});
         }},
        {"a mode change during a drag: nothing from before it to undo",
         [&](Session& w) {
             two(w);
             w.s.beginMove();
             w.s.movePoint(0, 1, {0, 100});
             w.s.chooseMode(kAngleMode);
             w.s.endMove();
             EXPECT_FALSE(w.s.undo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(0, 1, {0, 100});
             w.s.chooseMode(kAngleMode);
         }},
        {"a drag still open when undone ends first",
         [&](Session& w) {
             two(w);
             w.s.beginMove();
             w.s.movePoint(0, 1, {0, 100});
             EXPECT_TRUE(w.s.undo());
             EXPECT_TRUE(w.s.redo());
         },
         [&](Session& w) {
             two(w);
             w.s.movePoint(0, 1, {0, 100});
         }},
    };
    for (const HistoryCase& c : cases) {
        // A fresh pair for each case, so no case sees the history of another.
        Session edited, plain;
        c.actions(edited);
        c.same(plain);
        EXPECT_TRUE(edited.s.snapshot() == plain.s.snapshot()) << c.name;
        ASSERT_EQ(edited.s.results().rows.size(), plain.s.results().rows.size()) << c.name;
        // Comparing row by row lets a failure name the row that differs.
        for (std::size_t i = 0; i < plain.s.results().rows.size(); ++i)
            EXPECT_EQ(edited.cells(i), plain.cells(i)) << c.name << ", row " << i;
        EXPECT_EQ(edited.s.resultText(), plain.s.resultText()) << c.name;
        EXPECT_EQ(edited.s.scaleText(), plain.s.scaleText()) << c.name;
    }
}

}  // namespace
}  // namespace tolvara
