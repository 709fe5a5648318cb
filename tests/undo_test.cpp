// Taking presses back: after presses P1 ... Pn and one undo, the window must be
// what a second window shows after P1 ... Pn-1 alone, in every mode, failed
// presses included.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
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
