// Taking presses back: after presses P1 ... Pn and one undo, the window must be
// what a second window shows after P1 ... Pn-1 alone, in every mode, failed
// presses included.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/jpeg_writer.h"
#include "support/keyboard.h"
#include "support/recorded_window.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

struct Press {
    int x, y;  // view pixels at the start-up zoom of 30 %
};

// One window, activated, with its paints and error reports recorded.
struct Window : testing::RecordedWindow {
    void press(Press p) { RecordedWindow::press(p.x, p.y); }
    void press(const std::vector<Press>& presses) {
        for (Press p : presses) press(p);
    }
};

// The two windows show the same (the row an undone press added gone, a
// chain's row back to its previous total).
using testing::expectSameWindow;

struct UndoCase {
    const char* name;
    int mode;
    std::vector<Press> presses;  // P1 ... Pn, in `mode`
    const char* knownLength = "10";
    std::vector<Press> chainFirst = {};  // a chain of Segments mode made before choosing `mode`
    int errorsOfLastPress = 0;           // how many reports Pn raised
};

const std::vector<UndoCase>& undoCases() {
    static const std::vector<UndoCase> cases{
        {"segment start", kSegmentMode, {{3, 3}}},
        {"segment end and its length", kSegmentMode, {{3, 3}, {33, 3}}},
        {"a new start keeps the last segment", kSegmentMode, {{3, 3}, {33, 3}, {6, 30}}},
        {"a second segment", kSegmentMode, {{3, 3}, {33, 3}, {6, 30}, {6, 90}}},
        {"a segment press clearing a chain", kSegmentMode, {{9, 9}}, "10", {{0, 0}, {30, 0}, {30, 30}}},
        {"angle first end", kAngleMode, {{30, 0}}},
        {"angle vertex", kAngleMode, {{30, 0}, {0, 0}}},
        {"angle reported", kAngleMode, {{30, 0}, {0, 0}, {0, 30}}},
        {"a new angle keeps the last result", kAngleMode, {{30, 0}, {0, 0}, {0, 30}, {60, 60}}},
        {"an arm of zero length fails", kAngleMode, {{30, 0}, {9, 9}, {9, 9}}, "10", {}, 1},
        {"an angle press clearing a chain", kAngleMode, {{9, 9}}, "10", {{0, 0}, {30, 0}}},
        {"chain start", kSegmentsMode, {{0, 0}}},
        {"chain first segment", kSegmentsMode, {{0, 0}, {30, 0}}},
        {"chain third segment: the previous total", kSegmentsMode, {{0, 0}, {30, 0}, {30, 30}, {60, 90}}},
        {"calibration first end", kManualScaleMode, {{0, 0}}, "25"},
        {"calibration: the scale before it comes back", kManualScaleMode, {{0, 0}, {30, 0}}, "25"},
        {"a third press starts a new calibration", kManualScaleMode, {{0, 0}, {30, 0}, {3, 3}}, "25"},
        {"a second calibration: the first one's scale", kManualScaleMode, {{0, 0}, {30, 0}, {3, 3}, {3, 63}}, "25"},
        {"calibration on one pixel fails", kManualScaleMode, {{0, 0}, {0, 0}}, "25", {}, 1},
        {"a known length of 0 fails after the scale", kManualScaleMode, {{0, 0}, {30, 0}}, "0", {}, 1},
        {"a calibration press clearing a chain", kManualScaleMode, {{9, 9}}, "25", {{0, 0}, {30, 0}}},
        {"outline corner", kAreaMode, {{0, 0}, {30, 0}}},
        {"outline closed on its first corner: its row goes", kAreaMode, {{0, 0}, {30, 0}, {30, 30}, {1, 1}}},
        {"a new outline after a closed one", kAreaMode, {{0, 0}, {30, 0}, {30, 30}, {1, 1}, {60, 60}}},
        {"count's first point and its row", kCountMode, {{3, 3}}},
        {"count: the count before", kCountMode, {{3, 3}, {9, 9}, {15, 15}}},
        {"circle's third point and its row", kCircleMode, {{30, 0}, {60, 30}, {30, 60}}},
        {"circle of points in line", kCircleMode, {{0, 0}, {10, 10}, {20, 20}}},
        {"a new circle after three points", kCircleMode, {{30, 0}, {60, 30}, {30, 60}, {5, 5}}},
    };
    return cases;
}

// Brings a fresh window to where the case's presses begin.
void prepare(Window& w, const UndoCase& c) {
    if (!c.chainFirst.empty()) {
        w.f.RadioGroup1.userSelect(kSegmentsMode);
        w.press(c.chainFirst);
    }
    testing::selectAllAndType(w.f.SpinEdit2, c.knownLength);
    w.f.RadioGroup1.userSelect(c.mode);
}

class UndoAPress : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoAPress, IsAsIfTheLastPressNeverHappened) {
    const UndoCase& c = GetParam();
    Window undone, neverPressed;
    prepare(undone, c);
    prepare(neverPressed, c);
    undone.press(c.presses);
    const std::vector<Press> allButLast(c.presses.begin(), c.presses.end() - 1);
    neverPressed.press(allButLast);
    ASSERT_EQ(undone.errors.size(), neverPressed.errors.size() + static_cast<std::size_t>(c.errorsOfLastPress));

    undone.f.userUndoPress();
    expectSameWindow(undone, neverPressed, c.name);
    EXPECT_EQ(undone.errors.size(), neverPressed.errors.size() + static_cast<std::size_t>(c.errorsOfLastPress))
        << "an undo reports nothing";

    // The window carries on from there as the other one does.
    undone.press({12, 15});
    neverPressed.press({12, 15});
    expectSameWindow(undone, neverPressed, std::string(c.name) + ", then a press");
}

TEST_P(UndoAPress, RepeatedWalksBackToTheModesStartAndNoFurther) {
    const UndoCase& c = GetParam();
    Window undone, modeJustChosen;
    prepare(undone, c);
    prepare(modeJustChosen, c);
    undone.press(c.presses);
    for (std::size_t i = 0; i < c.presses.size(); ++i) undone.f.userUndoPress();
    expectSameWindow(undone, modeJustChosen, c.name);

    const int paints = undone.repaints.count();
    undone.f.userUndoPress();
    EXPECT_EQ(undone.repaints.count(), paints) << "nothing left to take back: not even a repaint";
    expectSameWindow(undone, modeJustChosen, std::string(c.name) + ", one undo too many");
}

INSTANTIATE_TEST_SUITE_P(EveryMode, UndoAPress, ::testing::ValuesIn(undoCases()),
                         [](const ::testing::TestParamInfo<UndoCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Actions other than a press, applied between two presses in Segments mode.
struct Between {
    const char* name;
    std::function<void(TForm1&, const std::string& picture)> act;
    bool startsNewHistory;
};

TEST(UndoHistory, StartsAgainWhenTheScaleModeLanguageOrPictureChangeButNotTheView) {
    testing::TempDir dir;
    const std::string picture = dir.file("p.jpg");
    {
        testing::JpegRecipe recipe;
        recipe.width = 300;
        recipe.height = 300;
        recipe.xDensity = recipe.yDensity = 150;
        testing::writeFile(picture, testing::makeJpeg(recipe));
    }
    const Between actions[] = {
        {"mode change", [](TForm1& f, const std::string&) { f.RadioGroup1.userSelect(kSegmentMode); }, true},
        {"mode change and back",
         [](TForm1& f, const std::string&) {
             f.RadioGroup1.userSelect(kAngleMode);
             f.RadioGroup1.userSelect(kSegmentsMode);
         },
         true},
        {"DPI typed", [](TForm1& f, const std::string&) { testing::typeKeys(f.SpinEdit1, "0"); }, true},
        {"DPI typed as 0", [](TForm1& f, const std::string&) { testing::selectAllAndType(f.SpinEdit1, "0"); }, true},
        {"manual scale button", [](TForm1& f, const std::string&) { f.RadioButton2.userClick(); }, true},
        {"manual then DPI button",
         [](TForm1& f, const std::string&) {
             f.RadioButton2.userClick();
             f.RadioButton1.userClick();
         },
         true},
        {"reset scale", [](TForm1& f, const std::string&) { f.Button2.userClick(); }, true},
        {"picture opened", [](TForm1& f, const std::string& p) { f.userOpenPicture(p); }, true},
        {"language", [](TForm1& f, const std::string&) { f.RadioGroup2.userSelect(0); }, true},
        {"zoom", [](TForm1& f, const std::string&) { f.TrackBar1.userMoveTo(60); }, false},
        {"circle radius", [](TForm1& f, const std::string&) { testing::selectAllAndType(f.SpinEdit3, "7"); }, false},
        {"known length", [](TForm1& f, const std::string&) { testing::selectAllAndType(f.SpinEdit2, "40"); }, false},
        {"a missing picture",
         [](TForm1& f, const std::string& p) { f.userOpenPicture(p + ".missing"); }, false},
    };
    for (const Between& a : actions) {
        Window w, expected;
        for (Window* x : {&w, &expected}) {
            x->f.RadioGroup1.userSelect(kSegmentsMode);
            x->press({{0, 0}, {30, 0}});
        }
        w.press({30, 30});
        // After a new start the press stays: the undo has nothing to take back.
        if (a.startsNewHistory) expected.press({30, 30});
        for (Window* x : {&w, &expected}) a.act(x->f, picture);
        w.f.userUndoPress();
        expectSameWindow(w, expected, a.name);
    }
}

}  // namespace
}  // namespace tolvara

namespace tolvara {
namespace {

// Clear and Delete in the results table are steps of the history: an undo
// brings the rows back, numbers and all, then goes on with the presses.
TEST(UndoHistory, ClearAndDeleteOfResultsAreTakenBackBeforeThePresses) {
    Window w;
    const std::vector<Press> segment1{{0, 0}, {30, 0}}, segment2{{0, 0}, {60, 0}}, segment3{{0, 0}, {90, 0}};
    Window oneRow, twoRows, threeRows;
    for (Window* x : {&w, &oneRow, &twoRows, &threeRows}) x->press(segment1);
    for (Window* x : {&w, &twoRows, &threeRows}) x->press(segment2);
    for (Window* x : {&w, &threeRows}) x->press(segment3);

    w.f.ResultsTable.userDeleteRows({0, 2});
    ASSERT_EQ(w.f.ResultsTable.cells().size(), 1u);
    w.f.ClearResultsButton.userClick();
    ASSERT_TRUE(w.f.ResultsTable.cells().empty());
    w.f.ResultsTable.userDeleteRows({});  // nothing selected: nothing to take back
    w.f.ClearResultsButton.userClick();   // already empty: likewise

    w.f.userUndoPress();
    ASSERT_EQ(w.f.ResultsTable.cells().size(), 1u);
    EXPECT_EQ(w.f.ResultsTable.cells()[0][0], "2") << "the row deleted before the Clear, with its number";
    w.f.userUndoPress();
    expectSameWindow(w, threeRows, "Delete taken back");
    w.f.userUndoPress();
    w.f.userUndoPress();
    expectSameWindow(w, twoRows, "then the presses");
    w.f.userUndoPress();
    w.f.userUndoPress();
    expectSameWindow(w, oneRow, "and further");

    // After an undone Clear, numbering goes on from the rows brought back.
    Window cleared;
    cleared.press(segment1);
    cleared.f.ClearResultsButton.userClick();
    cleared.f.userUndoPress();
    cleared.press(segment2);
    ASSERT_EQ(cleared.f.ResultsTable.cells().size(), 2u);
    EXPECT_EQ(cleared.f.ResultsTable.cells()[1][0], "2");
    EXPECT_TRUE(cleared.errors.empty());
}

// Enter ending a chain is a step of the history: an undo brings the chain
// back, to go on from its last point and in its row; an Enter that ended
// nothing leaves nothing to take back.
TEST(UndoHistory, EnterEndingAChainIsTakenBackLikeAPress) {
    // The steps of a script: 'a' ... 'e' press at their points, 'E' is Enter,
    // 'U' an undo.
    auto play = [](Window& w, std::string_view script) {
        const Press points[] = {{0, 0}, {30, 0}, {30, 30}, {60, 90}, {90, 30}};
        for (char step : script) {
            if (step == 'E')
                w.f.PaintBox1.userEnterKey();
            else if (step == 'U')
                w.f.userUndoPress();
            else
                w.press(points[step - 'a']);
        }
    };
    const struct {
        const char* name;
        const char* steps;
        const char* sameAs;
    } cases[] = {
        {"the chain comes back", "abcEU", "abc"},
        {"and goes on in its row", "abcEUd", "abcd"},
        {"the new chain's first point taken back", "abcEdU", "abcE"},
        {"its first segment taken back", "abcEdeU", "abcEd"},
        {"then the old chain's presses", "abcEdUUU", "ab"},
        {"a second Enter is no step", "abcEEU", "abc"},
        {"a start point alone", "aEU", "a"},
    };
    for (const auto& c : cases) {
        Window w, expected;
        for (Window* x : {&w, &expected}) x->f.RadioGroup1.userSelect(kSegmentsMode);
        play(w, c.steps);
        play(expected, c.sameAs);
        expectSameWindow(w, expected, c.name);
        EXPECT_TRUE(w.errors.empty()) << c.name;
    }
}

// Closing asks about rows never exported nor copied as they are now.
TEST(ResultsAtRisk, UntilEveryRowIsExportedOrCopiedAsItIsNow) {
    testing::TempDir dir;
    Window w;
    EXPECT_FALSE(w.f.resultsAtRisk()) << "an empty table";
    w.press({{0, 0}, {30, 0}});
    w.press({{0, 0}, {60, 0}});
    EXPECT_TRUE(w.f.resultsAtRisk());
    w.f.ResultsTable.userCopy({1});
    EXPECT_TRUE(w.f.resultsAtRisk()) << "row 1 was not copied";
    w.f.ResultsTable.userCopy({0});
    EXPECT_FALSE(w.f.resultsAtRisk());

    // A chain's row changes with every press: handed out only as it was.
    w.f.RadioGroup1.userSelect(kSegmentsMode);
    w.press({{0, 0}, {30, 0}});
    w.f.ResultsTable.userCopy({});
    EXPECT_FALSE(w.f.resultsAtRisk());
    w.press({30, 30});
    EXPECT_TRUE(w.f.resultsAtRisk());

    // An export: cancelled, failed, then done.
    std::optional<std::string> answer;
    w.desktop.answer(w.f.SaveResultsDialog, [&](const std::string&) { return answer; });
    w.f.ExportResultsButton.userClick();
    EXPECT_TRUE(w.f.resultsAtRisk()) << "cancelled";
    answer = dir.file("missing/out.csv");
    w.f.ExportResultsButton.userClick();
    EXPECT_TRUE(w.f.resultsAtRisk()) << "failed";
    EXPECT_EQ(w.errors.size(), 1u);
    answer = dir.file("out.csv");
    w.f.ExportResultsButton.userClick();
    EXPECT_FALSE(w.f.resultsAtRisk());

    // Deleting or clearing loses nothing handed out; numbers start again
    // after a Clear, and a new row 1 is a new row.
    w.f.ResultsTable.userDeleteRows({0});
    EXPECT_FALSE(w.f.resultsAtRisk());
    w.f.ClearResultsButton.userClick();
    EXPECT_FALSE(w.f.resultsAtRisk());
    w.f.userUndoPress();
    EXPECT_FALSE(w.f.resultsAtRisk()) << "the rows brought back were exported";
    w.f.ClearResultsButton.userClick();
    w.f.RadioGroup1.userSelect(kSegmentMode);
    w.press({{0, 0}, {90, 0}});
    EXPECT_TRUE(w.f.resultsAtRisk());
}

}  // namespace
}  // namespace tolvara
