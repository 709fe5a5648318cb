// The window's handlers driven through its control objects, as a user would.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/fake_desktop.h"
#include "support/jpeg_writer.h"
#include "support/keyboard.h"
#include "support/recording_canvas.h"
#include "measure/number_text.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

using testing::JpegRecipe;
using testing::RecordingCanvas;
using testing::TempDir;

// Expected values for a segment and an angle whose points are all kUnsetPoint, which is what
// activation leaves in the state.
const tsegment kUnsetSegment{kUnsetPoint, kUnsetPoint};
const tangle kUnsetAngle{kUnsetPoint, kUnsetPoint, kUnsetPoint};

// Fixture that builds one window over its own session and fake desktop. Members are built in
// declaration order, so `session` and `desktop` exist before `f` is given them, and `canvas`
// exists before `repaints` records paints of `f.PaintBox1` onto it.
class Form : public ::testing::Test {
protected:
    Form() {
        // Messages the desktop reports are collected here instead of being shown, so a test can
        // count them and compare their text.
        desktop.report = [this](const std::string& m) { errors.push_back(m); };
        // The open dialog answers with whatever `chosen` holds at that moment. An empty optional
        // is treated as a cancelled dialog.
        desktop.answer(f.OpenPictureDialog1, [this](const std::string&) { return chosen; });
    }

    // Writes a picture of the given size and density into the test's folder.
    std::string picture(const std::string& name, int width, int height, int dpi) {
        // The recipe's unset fields keep their defaults. Only the size and the density are set, so
        // each picture differs from another only in those.
        JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        // In JFIF, density unit 1 means dots per inch, so the file states `dpi` as its DPI.
        recipe.densityUnit = 1;
        recipe.xDensity = recipe.yDensity = dpi;
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(recipe));
        return path;
    }

    // Goes through the same path a user takes: set the dialog's answer, then click the open
    // button.
    void open(const std::string& path) {
        chosen = path;
        f.Button1.userClick();
    }

    // Places a calibration of `mm` millimetres over 100 pixels.
    void calibrate(int mm) {
        // Choosing manual scale mode checks the manual button. The next two presses then make a
        // calibration instead of a measurement.
        f.RadioGroup1.userSelect(kManualScaleMode);
        // The known length goes into SpinEdit2 before the presses, because the second press reads
        // it. For example, 25 mm over 100 pixels gives 0.25 mm per pixel.
        testing::selectAllAndType(f.SpinEdit2, std::to_string(mm));
        f.PaintBox1.userMouseDown(0, 0);
        f.PaintBox1.userMouseDown(30, 0);  // 100 picture pixels at zoom 30
    }

    // Shortcut to the measurement state that the window's handlers write into.
    MeasureState& s() { return session.state(); }

    // `session` and `desktop` come before `f`, since the window is built from both of them.
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f{session, desktop};
    RecordingCanvas canvas;
    // Counts the repaints of the paint box, so a test can tell whether a handler redrew the view.
    testing::RepaintRecorder repaints{f.PaintBox1, canvas};
    std::vector<std::string> errors;
    // Left empty until a test calls `open`, so an unprepared dialog answers as if cancelled.
    std::optional<std::string> chosen;
    // The temporary folder that every picture and export file of the test is written to.
    TempDir dir;
};

// Before activation the state holds its initial values. For example, `echelle` is 0 and not the
// 300 DPI scale, and no handler has repainted yet.
TEST_F(Form, BuildingTheWindowRunsNoHandler) {
    EXPECT_EQ(s().debut, (TPoint{0, 0}));
    EXPECT_EQ(s().echelle, 0.0);
    EXPECT_EQ(f.Button1.caption(), "Ouvrir une image");
    EXPECT_EQ(f.Label1.caption(), "Zoom :");
    EXPECT_EQ(f.PaintBox1.width(), 105);
    EXPECT_EQ(f.PaintBox1.height(), 105);
    EXPECT_EQ(f.SpinEdit1.text(), "300");
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(f.RadioGroup2.itemIndex(), 1);
    EXPECT_EQ(repaints.count(), 0);
}

// Activation puts the state into working order and switches the captions to English, which is
// language 1.
TEST_F(Form, ActivationBringsTheWorkingStateAndEnglish) {
    f.SpinEdit1.setText("72");  // not read by the activation
    f.userActivate();
    EXPECT_EQ(s().debut, kUnsetPoint);
    EXPECT_EQ(s().segment, kUnsetSegment);
    EXPECT_EQ(s().angle, kUnsetAngle);
    EXPECT_EQ(s().s_echelle, kUnsetSegment);
    // 127 / 1500 is exactly 25.4 / 300: the millimetres per pixel at the field's default of 300
    // DPI. The field was set to 72 above, so the test shows activation ignores it.
    EXPECT_EQ(s().echelle, 127.0 / 1500.0);
    // `echelle2` starts at -1, the same value the manual button gives `echelle` when there is no
    // scale.
    EXPECT_EQ(s().echelle2, -1.0);
    EXPECT_EQ(s().langue, 1);
    EXPECT_EQ(f.Button1.caption(), "Open an image");
    EXPECT_EQ(f.Label4.caption(), "Metric : ");
    EXPECT_EQ(f.RadioGroup1.items()[3], "Manual scale");
    EXPECT_EQ(repaints.count(), 0);
    // Only once.
    s().langue = 0;
    // Activating a second time leaves the language as the test set it, so the activation's setup
    // runs only once.
    f.userActivate();
    EXPECT_EQ(s().langue, 0);
}

// Fixture for tests that begin after activation, with English captions and the 300 DPI scale.
class Activated : public Form {
protected:
    Activated() { f.userActivate(); }
};

// With no picture open, the view keeps its layout size and the zoom is 30 %. Press (15, 45) maps
// to picture point (15 / 0.3, 45 / 0.3) = (50, 150).
TEST_F(Activated, PressesBeforeAnyPictureUseTheLayoutSizeAndZoom30) {
    f.PaintBox1.userMouseDown(15, 45);
    EXPECT_EQ(s().debut, (TPoint{50, 150}));
    f.PaintBox1.userMouseDown(15, 75);  // 100 px at 300 dpi
    // The second press is 100 pixels below the first. At 25.4 / 300 mm per pixel that is 8.4667
    // mm, shown rounded to 8.47.
    EXPECT_EQ(f.Label4.caption(), "Metric : 8.47 mm");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Activated, TrackBarBeforeAnyPictureEmptiesTheView) {
    // Moving the zoom with no picture sizes the view from an empty bitmap, which gives 0 by 0.
    f.TrackBar1.userMoveTo(50);
    EXPECT_EQ(f.Label1.caption(), "Zoom : 50 %");
    EXPECT_EQ(f.PaintBox1.width(), 0);
    EXPECT_EQ(f.PaintBox1.height(), 0);
    f.PaintBox1.userMouseDown(1, 1);  // no area: nothing to press
    EXPECT_EQ(s().debut, kUnsetPoint);
}

// The manual button clears the scale but keeps a segment chain. Typing a DPI afterwards rechecks
// the DPI button and clears the chain, the start point and the shown measurement.
TEST_F(Activated, TypingADpiWithTheManualButtonCheckedSwitchesBack) {
    f.RadioGroup1.userSelect(kSegmentsMode);
    f.PaintBox1.userMouseDown(0, 0);
    // At zoom 30, the press 3 screen pixels to the right is 10 picture pixels away, so this is one
    // segment.
    f.PaintBox1.userMouseDown(3, 0);
    f.RadioButton2.userClick();
    EXPECT_EQ(s().echelle, -1.0);
    EXPECT_EQ(f.Label4.caption(), "");
    EXPECT_EQ(s().segments.size(), 1u);  // the chain stays
    // A caption set by hand, used to show that typing into the DPI field empties Label4.
    f.Label4.setCaption("shown");

    testing::selectAllAndType(f.SpinEdit1, "72");
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_FALSE(f.RadioButton2.checked());
    EXPECT_TRUE(s().segments.empty());
    EXPECT_EQ(s().debut, kUnsetPoint);
    EXPECT_EQ(f.Label4.caption(), "");
    // EXPECT_EQ compares doubles exactly, so the expected quotient is formed in long double and
    // then rounded once to double.
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 72));
}

// Typing one character at a time fires the change handler after each character. "72" is applied
// first as 7 and then as 72.
TEST_F(Activated, EachKeystrokeAppliesTheNumberTypedSoFar) {
    f.RadioButton2.userClick();
    std::vector<double> scales;
    // The handler is wrapped so the scale can be recorded after each change it handles.
    f.SpinEdit1.OnChange = [&] {
        f.SpinEdit1Change();
        scales.push_back(s().echelle);
    };
    testing::selectAllAndType(f.SpinEdit1, "72");
    // 25.4 / 7 comes from the first keystroke and 25.4 / 72 from the second.
    EXPECT_EQ(scales, (std::vector<double>{static_cast<double>(25.4L / 7), static_cast<double>(25.4L / 72)}));
}

// With the DPI button already checked, typing only replaces the scale. The start point (3, 3) /
// 0.3 = (10, 10) stays, and no repaint happens.
TEST_F(Activated, TypingADpiWithTheDpiButtonCheckedOnlySetsTheScale) {
    f.PaintBox1.userMouseDown(3, 3);
    const int paints = repaints.count();
    testing::selectAllAndType(f.SpinEdit1, "600");
    EXPECT_EQ(s().debut, (TPoint{10, 10}));
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 600));
    EXPECT_EQ(repaints.count(), paints);
}

// An empty field is read as 1 DPI. This rechecks the DPI button and sets the scale to 25.4 / 1 =
// 25.4 mm per pixel.
TEST_F(Activated, EmptyingTheDpiFieldReadsAsOne) {
    f.RadioButton2.userClick();
    f.SpinEdit1.userEditText("");
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(s().echelle, 25.4);
}

// A field reading 0 leaves the manual button checked and the scale at -1, with nothing reported.
TEST_F(Activated, ADpiOfZeroChangesNothing) {
    f.RadioButton2.userClick();
    testing::selectAllAndType(f.SpinEdit1, "0");
    EXPECT_TRUE(f.RadioButton2.checked());
    EXPECT_EQ(s().echelle, -1.0);
    // The DPI button with a field reading 0: the failing division is dropped.
    f.RadioButton1.userClick();
    EXPECT_EQ(s().echelle, -1.0);
    EXPECT_TRUE(errors.empty());
    // A negative reading gives a negative scale.
    testing::selectAllAndType(f.SpinEdit1, "-254");
    // Clicking the manual button and then the DPI button applies the field again. 25.4 / -254 =
    // -0.1.
    f.RadioButton2.userClick();
    f.RadioButton1.userClick();
    EXPECT_EQ(s().echelle, -0.1);
}

// The manual button unsets both the scale and the segment just measured. A new segment then shows
// no length.
TEST_F(Activated, TheManualButtonLeavesNoScale) {
    f.PaintBox1.userMouseDown(0, 0);
    // (0, 30) at zoom 30 is 100 picture pixels below the first press.
    f.PaintBox1.userMouseDown(0, 30);
    f.RadioButton2.userClick();
    EXPECT_EQ(s().echelle, -1.0);
    EXPECT_EQ(s().segment, kUnsetSegment);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(0, 30);
    EXPECT_EQ(f.Label4.caption(), "");  // no scale: no length
}

// `calibrate(25)` puts 25 mm over 100 pixels, which is 0.25 mm per pixel, and Label3 shows 100 /
// 25 = 4 pixels per mm.
TEST_F(Activated, ChoosingManualScaleModeChecksTheManualButtonOnce) {
    calibrate(25);
    EXPECT_EQ(f.Label3.caption(), " mm / 100 = 4 pixels / mm");
    EXPECT_EQ(s().echelle, 0.25);
    EXPECT_TRUE(f.RadioButton2.checked());
    // Back to the mode with the button already checked: the scale stays.
    f.RadioGroup1.userSelect(kSegmentMode);
    // Coming back to manual scale mode while the manual button is still checked does not reset the
    // scale to -1.
    f.RadioGroup1.userSelect(kManualScaleMode);
    EXPECT_EQ(s().echelle, 0.25);
    f.RadioGroup1.userSelect(kSegmentMode);
    f.PaintBox1.userMouseDown(0, 0);
    // (0, 60) at zoom 30 is 200 picture pixels, and 200 * 0.25 = 50 mm.
    f.PaintBox1.userMouseDown(0, 60);
    EXPECT_EQ(f.Label4.caption(), "Metric : 50 mm");
}

// Changing mode unsets only `debut`. The chain and the angle each stay until a press in some mode
// replaces them.
TEST_F(Activated, ModeChangeUnsetsOnlyTheStartPointAndKeepsEachModesPoints) {
    f.RadioGroup1.userSelect(kSegmentsMode);
    f.PaintBox1.userMouseDown(0, 0);
    // Three presses at zoom 30 make a chain of two segments: (0, 0) to (10, 0) to (10, 10).
    f.PaintBox1.userMouseDown(3, 0);
    f.PaintBox1.userMouseDown(3, 3);
    const std::vector<tsegment> chain = s().segments;
    ASSERT_EQ(chain.size(), 2u);
    f.RadioGroup1.userSelect(kAngleMode);
    EXPECT_EQ(s().debut, kUnsetPoint);  // the chain marker goes
    EXPECT_EQ(s().segments, chain);     // the chain stays until a press elsewhere
    // The first two presses place an arm end at (10, 0) and the vertex at (0, 0).
    f.PaintBox1.userMouseDown(3, 0);
    f.PaintBox1.userMouseDown(0, 0);
    const tangle angle = s().angle;
    EXPECT_TRUE(s().segments.empty());  // a press in Angle mode clears the chain

    f.RadioGroup1.userSelect(kSegmentMode);
    // A trip through Segment mode leaves the angle untouched, so the third press completes it.
    f.RadioGroup1.userSelect(kAngleMode);
    EXPECT_EQ(s().angle, angle);  // found as it was left
    // The third point (0, 10) is perpendicular to the first arm, which gives 90°.
    f.PaintBox1.userMouseDown(0, 3);
    EXPECT_EQ(f.Label4.caption(), "Metric : 90°");
}

// Reset scale with no picture unsets the calibration segment, rechecks the DPI button and sets the
// scale back to the field's 300 DPI. Label3 returns to its bare " mm ", and the view is repainted.
TEST_F(Activated, ResetScaleWithoutPictureUnsetsTheCalibrationAndReturnsToTheField) {
    calibrate(25);
    const int paints = repaints.count();
    f.Button2.userClick();
    EXPECT_EQ(s().s_echelle, kUnsetSegment);
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(s().echelle, 127.0 / 1500.0);
    EXPECT_EQ(f.Label3.caption(), " mm ");
    EXPECT_GT(repaints.count(), paints);
    EXPECT_TRUE(errors.empty());
}

// After a calibration, reset scale goes back to the density the open file states, which is 72
// here, not to the calibrated 0.25.
TEST_F(Activated, ResetScaleAfterCalibrationWithTheFieldAtTheFilesDensity) {
    open(picture("a.jpg", 400, 300, 72));
    calibrate(25);
    ASSERT_EQ(s().echelle, 0.25);
    // Opening the picture wrote its 72 DPI into the field, and the calibration did not change it.
    ASSERT_EQ(f.SpinEdit1.text(), "72");
    f.Button2.userClick();
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 72));
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(f.Label3.caption(), " mm ");
}

// A typed 400 is overwritten by the density read from the open file again, 150.
TEST_F(Activated, ResetScaleRereadsTheFilesDensity) {
    open(picture("a.jpg", 40, 30, 150));
    testing::selectAllAndType(f.SpinEdit1, "400");
    f.Button2.userClick();
    EXPECT_EQ(f.SpinEdit1.text(), "150");
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 150));
}

// Opening a picture writes its density into the field and sets the zoom to 30 %. The view is sized
// to the rounded picture size at that zoom, and the chain and start point are cleared.
TEST_F(Activated, OpeningAPictureReadsItsDensityAndSizesTheView) {
    f.RadioGroup1.userSelect(kSegmentsMode);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(3, 0);
    f.Label4.setCaption("kept");
    f.Label3.setCaption("kept too");
    open(picture("a.jpg", 1005, 401, 72));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(f.SpinEdit1.text(), "72");
    EXPECT_EQ(session.bitmap().width(), 1005);
    EXPECT_EQ(f.Label1.caption(), "Zoom : 30 %");
    EXPECT_EQ(f.PaintBox1.width(), 302);  // Round(301.5)
    // 401 * 0.3 = 120.3, which rounds to 120.
    EXPECT_EQ(f.PaintBox1.height(), 120);
    EXPECT_TRUE(s().segments.empty());
    EXPECT_EQ(s().debut, kUnsetPoint);
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 72));
    // Opening sets `echelle2` back to -1.
    EXPECT_EQ(s().echelle2, -1.0);
    // Label3 is not rewritten by opening a picture.
    EXPECT_EQ(f.Label3.caption(), "kept too");
    // The last paint shows the new picture without the old marks.
    canvas.beginPaint();
    f.PaintBox1.repaint();
    // A single StretchDraw with nothing after it: the picture is drawn and no old mark is.
    ASSERT_EQ(canvas.drawn().size(), 1u);
    EXPECT_EQ(canvas.drawn()[0].op, testing::CanvasOp::StretchDraw);
}

// Even with the manual button checked before, opening ends with the DPI button checked, the scale
// at the file's 300 DPI, and no trace of the old start point.
TEST_F(Activated, OpeningEndsWithTheOldMarksGoneAndTheDpiButtonChecked) {
    const std::string path = picture("a.jpg", 100, 100, 300);
    calibrate(25);  // the manual button is now checked
    f.RadioGroup1.userSelect(kSegmentMode);
    // A start point whose circle would show in a paint if it survived the opening.
    f.PaintBox1.userMouseDown(5, 5);
    ASSERT_TRUE(f.RadioButton2.checked());
    canvas.beginPaint();
    open(path);  // same density as the field: the field does not change
    EXPECT_TRUE(f.RadioButton1.checked());
    // 127 / 1500 is the file's 300 DPI: 25.4 / 300.
    EXPECT_EQ(s().echelle, 127.0 / 1500.0);
    // Whatever was painted last has no circle of the old start point.
    std::vector<testing::CanvasCall> lastPaint;
    // Each StretchDraw starts a new paint, so after the loop `lastPaint` holds the last picture
    // draw plus every call made after it.
    for (const auto& call : canvas.drawn()) {
        if (call.op == testing::CanvasOp::StretchDraw) lastPaint.clear();
        lastPaint.push_back(call);
    }
    ASSERT_FALSE(lastPaint.empty());
    // Only the picture draw is present, with no ellipse for the old start point.
    EXPECT_EQ(lastPaint.size(), 1u);
}

// A new density reaches the DPI field before the new picture is shown: its
// handlers run then, and their repaint shows the old picture, as when the DPI
// is typed; the same density runs none of them.
TEST_F(Activated, OpeningRunsTheDpiFieldsHandlersOverTheOldPictureWhenTheDensityDiffers) {
    const std::string old = picture("old.jpg", 100, 100, 300);
    // 300 is the old picture's density and 96 differs from it. Each pass reopens the old picture
    // first, so both passes start alike.
    for (const int dpi : {300, 96}) {
        SCOPED_TRACE(dpi);
        open(old);
        // With the manual button checked, a new density in the field sets off the field's
        // handlers, which recheck the DPI button and repaint.
        f.RadioButton2.userClick();
        canvas.beginPaint();
        open(picture("new" + std::to_string(dpi) + ".jpg", 200, 50, dpi));
        ASSERT_TRUE(errors.empty());
        // Each paint of a picture, by the view's width it was drawn at (30 %).
        std::vector<int> paintedWidths;
        for (const auto& call : canvas.drawn())
            if (call.op == testing::CanvasOp::StretchDraw) paintedWidths.push_back(call.x2 + 1 - call.x1);
        ASSERT_FALSE(paintedWidths.empty());
        // At 96 DPI the first paint is of the old picture, drawn by the DPI field's handlers. At
        // 300 DPI the first paint is already the new picture.
        EXPECT_EQ(paintedWidths.front(), dpi == 300 ? 60 : 30);
        EXPECT_EQ(std::count(paintedWidths.begin(), paintedWidths.end(), 30), dpi == 300 ? 0 : 1);
        EXPECT_EQ(paintedWidths.back(), 60);
        EXPECT_EQ(std::count(paintedWidths.begin(), paintedWidths.end(), 60), 1) << "the new picture is painted once";
        EXPECT_EQ(f.SpinEdit1.text(), std::to_string(dpi));
        EXPECT_TRUE(f.RadioButton1.checked());
        EXPECT_EQ(s().echelle, static_cast<double>(25.4L / dpi));
    }
}

// A cancelled dialog keeps the previous file name, the start point (1 / 0.3 ≈ 3.33 becomes 3) and
// the picture, and reports nothing.
TEST_F(Activated, CancellingTheDialogChangesNothing) {
    const std::string path = picture("a.jpg", 20, 20, 72);
    open(path);
    chosen.reset();
    f.PaintBox1.userMouseDown(1, 1);
    f.Button1.userClick();
    EXPECT_EQ(f.OpenPictureDialog1.fileName(), path);
    EXPECT_EQ(s().debut, (TPoint{3, 3}));
    EXPECT_TRUE(errors.empty());
}

// One unreadable file: its name, its bytes, the message expected in the report, and the DPI
// field's text afterwards.
struct BadFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
    const char* dpiAfter;  // the DPI field afterwards
};

TEST_F(Activated, ABadFileIsReportedAndThePreviousPictureStays) {
    const std::string good = picture("good.jpg", 50, 40, 300);
    open(good);
    // The field is changed away from the good file's 300, so a density read from a bad file would
    // show up in the field.
    testing::selectAllAndType(f.SpinEdit1, "200");
    const BadFile cases[] = {
        {"text.jpg", {'h', 'e', 'l', 'l', 'o'}, "Erreur JPEG #53", "200"},
        // Fails only at decoding, once its density is known: the field stays too.
        {"empty.jpg", {}, "Erreur JPEG #42", "200"},
    };
    // Each case starts from the same field, an empty error list and a known start point.
    for (const BadFile& c : cases) {
        testing::selectAllAndType(f.SpinEdit1, "200");
        errors.clear();
        const std::string path = dir.file(c.name);
        testing::writeFile(path, c.bytes);
        // Set directly, so that if the open-image reset ran it would be seen as `debut` changing.
        s().debut = TPoint{3, 3};
        open(path);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0], c.message);
        // The good picture, 50 pixels wide, is still the session's bitmap after the failure.
        EXPECT_EQ(session.bitmap().width(), 50) << c.name;
        // The dialog keeps the bad file's name even though opening it failed.
        EXPECT_EQ(f.OpenPictureDialog1.fileName(), path);
        EXPECT_EQ(f.SpinEdit1.text(), c.dpiAfter) << c.name;
        EXPECT_EQ(s().debut, (TPoint{3, 3})) << c.name;  // the open-image reset did not run
    }
}

// The busy pointer shows while a file opens and goes however the opening
// ends; a cancelled dialog opens nothing and shows nothing.
TEST_F(Activated, TheDesktopShowsTheBusyPointerWhileAFileOpens) {
    const std::string good = picture("good.jpg", 40, 30, 96);
    const std::string bad = dir.file("bad.jpg");
    testing::writeFile(bad, {'n', 'o'});
    // One way of answering the dialog, with the busy states the desktop should see in order and
    // the number of reports expected.
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::vector<bool> busy;
        std::size_t errors;
    };
    const Case cases[] = {
        {"a picture", good, {true, false}, 0},
        {"a bad file", bad, {true, false}, 1},
        {"a missing file", dir.file("missing.jpg"), {true, false}, 1},
        {"cancelled", std::nullopt, {}, 0},
    };
    for (const Case& c : cases) {
        // The busy history and the error list are cleared for each case, so each expectation
        // covers only that click.
        desktop.busy.clear();
        errors.clear();
        chosen = c.chosen;
        f.Button1.userClick();
        // Each file that was tried shows busy then not busy, even when it fails. A cancel shows
        // neither.
        EXPECT_EQ(desktop.busy, c.busy) << c.name;
        EXPECT_EQ(errors.size(), c.errors) << c.name;
    }
}

// Each time the captions are written, the desktop is told the language,
// for its own texts to follow.
TEST_F(Form, TheDesktopIsToldEachLanguageShown) {
    // A fixture built without activation, so the first caption writing is the activation's own.
    EXPECT_EQ(desktop.languagesShown, 0) << "building the window writes no captions";
    f.userActivate();
    EXPECT_EQ(desktop.languagesShown, 1);
    EXPECT_EQ(desktop.lastLanguage, 1);
    // Choosing language 0 writes the captions again, and that is the second time the desktop is
    // told.
    f.RadioGroup2.userSelect(0);
    EXPECT_EQ(desktop.languagesShown, 2);
    EXPECT_EQ(desktop.lastLanguage, 0);
}

// A file that cannot be opened is reported with the file's name and the system's reason.
// Afterwards, reset scale reads nothing.
TEST_F(Activated, AFileThatCannotBeOpenedIsReported) {
    const std::string missing = dir.file("missing.jpg");
    open(missing);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Impossible d'ouvrir le fichier \"" + missing + "\". No such file or directory");
    const std::string fifo = dir.file("fifo.jpg");
    // mkfifo makes a named pipe, a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    open(fifo);
    ASSERT_EQ(errors.size(), 2u);
    // Only the start of the message is compared, with rfind at position 0. The reason text after
    // it is not checked.
    EXPECT_EQ(errors[1].rfind("Impossible d'ouvrir le fichier \"" + fifo + "\". ", 0), 0u);
    // Reset scale reads the picture on display, none yet: not the failed file.
    f.Button2.userClick();
    EXPECT_EQ(errors.size(), 2u);
    // The field keeps the default 300, because no picture is on display for reset scale to read.
    EXPECT_EQ(f.SpinEdit1.text(), "300");
}

TEST_F(Activated, OpeningByNameIsOpeningThroughTheDialog) {
    // Each file is opened by a window through its dialog and by another by
    // name, both after the same measurement: they must end up alike.
    const std::string good = picture("good.jpg", 200, 100, 150);
    const std::string text = dir.file("text.jpg");
    testing::writeFile(text, {'h', 'e', 'l', 'l', 'o'});
    const std::string empty = dir.file("empty.jpg");
    testing::writeFile(empty, {});
    // Four outcomes are covered: a good picture, a non-JPEG text, an empty file and a missing
    // file.
    for (const std::string& path : {good, text, empty, dir.file("missing.jpg")}) {
        // Each window has its own session, desktop and errors. Nothing is shared between the
        // window opened through the dialog and the window opened by name.
        struct Opened {
            MeasureSession session;
            testing::FakeDesktop desktop;
            TForm1 f{session, desktop};
            std::vector<std::string> errors;
            std::optional<std::string> initial;  // where the dialog started
        } byDialog, byName;
        for (Opened* o : {&byDialog, &byName}) {
            o->desktop.report = [o](const std::string& m) { o->errors.push_back(m); };
            // The dialog answers with `path` and records the initial file it was given, so the
            // test can tell whether it was shown and where it started.
            o->desktop.answer(o->f.OpenPictureDialog1, [o, &path](const std::string& initial) {
                o->initial = initial;
                return std::optional<std::string>(path);
            });
            o->f.userActivate();
            // Both windows get the same typed DPI and start point before opening, so any reset
            // done by opening shows as a difference.
            testing::selectAllAndType(o->f.SpinEdit1, "200");
            o->f.PaintBox1.userMouseDown(3, 3);
        }
        byDialog.f.Button1.userClick();
        byName.f.userOpenPicture(path);
        // An empty `initial` means the dialog callback never ran for the window opened by name.
        EXPECT_FALSE(byName.initial) << "no dialog shown";

        EXPECT_EQ(byName.errors, byDialog.errors) << path;
        // The whole measurement state is compared with `==`, so any field reset by one path and
        // not the other makes this fail.
        EXPECT_TRUE(byName.session.state() == byDialog.session.state()) << path;
        EXPECT_EQ(byName.f.SpinEdit1.text(), byDialog.f.SpinEdit1.text()) << path;
        EXPECT_EQ(byName.f.Label1.caption(), byDialog.f.Label1.caption()) << path;
        EXPECT_EQ(byName.f.PaintBox1.width(), byDialog.f.PaintBox1.width()) << path;
        EXPECT_EQ(byName.session.bitmap().width(), byDialog.session.bitmap().width()) << path;
        // Opening by name still records the file as the dialog's file name, even when it could not
        // be opened.
        EXPECT_EQ(byName.f.OpenPictureDialog1.fileName(), path) << "the dialog's file, failed or not";

        // The dialog starts at it next time.
        byName.f.Button1.userClick();
        // The dialog's next opening starts at the file opened by name.
        EXPECT_EQ(byName.initial, path);
    }
    // Reset scale reads the density of the file opened by name.
    open(picture("other.jpg", 20, 20, 72));
    // Opening by name replaces other.jpg, at 72 DPI, with good.jpg, at 150 DPI. Reset scale must
    // then read 150.
    f.userOpenPicture(good);
    testing::selectAllAndType(f.SpinEdit1, "400");
    f.Button2.userClick();
    EXPECT_EQ(f.SpinEdit1.text(), "150");
    EXPECT_TRUE(errors.empty());
}

// A calibration of 0 mm makes the press fail with a floating-point division by zero. The report
// gets the message and the handler stops before it repaints.
TEST_F(Activated, ErrorsOfAPressReachTheReportAndStopTheHandler) {
    f.RadioGroup1.userSelect(kManualScaleMode);
    testing::selectAllAndType(f.SpinEdit2, "0");
    f.PaintBox1.userMouseDown(0, 0);
    const int paints = repaints.count();
    // The first press set the start point, and this second press makes the failing calibration.
    f.PaintBox1.userMouseDown(30, 40);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errorReportText(errors[0]), "Division par zéro en virgule flottante.");
    // The calibrated scale of 0 mm over 100 pixels is written before the failure, so `echelle` is
    // 0.
    EXPECT_EQ(s().echelle, 0.0);
    EXPECT_EQ(repaints.count(), paints);
}

// Switching language rewrites the captions and the radio items. It keeps the selected mode, the
// angle and the DPI label.
TEST_F(Activated, TheLanguageSwitchesCaptionsAndKeepsTheMeasurement) {
    f.RadioGroup1.userSelect(kAngleMode);
    f.PaintBox1.userMouseDown(3, 0);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(0, 3);
    EXPECT_EQ(f.Label4.caption(), "Metric : 90°");
    const tangle angle = s().angle;

    f.RadioGroup2.userSelect(0);
    EXPECT_EQ(s().langue, 0);
    EXPECT_EQ(f.Label4.caption(), "Mesure : ");
    EXPECT_EQ(f.Button2.caption(), "Réinitialiser l'échelle");
    EXPECT_EQ(f.Label5.caption(), "Rayon des cercles de dessin :");
    EXPECT_EQ(f.RadioGroup2.items(), (std::vector<std::string>{"Français", "Anglais"}));
    EXPECT_EQ(f.RadioGroup1.itemIndex(), kAngleMode);
    EXPECT_EQ(s().angle, angle);
    EXPECT_EQ(f.Label2.caption(), "DPI");  // not translated

    f.PaintBox1.userMouseDown(3, 0);
    f.PaintBox1.userMouseDown(0, 0);
    // The third point (10, 10) lies at 45° from the arm to (10, 0).
    f.PaintBox1.userMouseDown(3, 3);
    EXPECT_EQ(f.Label4.caption(), "Mesure : 45°");
    // Switching back to English also translates the language list's own item names.
    f.RadioGroup2.userSelect(1);
    EXPECT_EQ(f.GroupBox1.caption(), "Scale");
    EXPECT_EQ(f.RadioGroup2.items()[0], "French");
}

TEST_F(Activated, TheWheelScrollsLinesOfEightPixels) {
    open(picture("tall.jpg", 64, 2000, 72));
    f.TrackBar1.userMoveTo(100);
    f.ScrollBox1.setClientSize(800, 600);
    // Screen points are shifted by (100, 100) into the client area. (150, 150) lands at (50, 50),
    // inside 800 by 600, and (50, 150) lands at (-50, 50), outside.
    f.ScrollBox1.screenToClient = [](TPoint p) { return TPoint{p.X - 100, p.Y - 100}; };
    EXPECT_TRUE(f.ScrollBox1.userWheel(-120, {150, 150}));
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    f.ScrollBox1.userWheel(-1, {150, 150});  // only the sign counts
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 48);
    // +240 scrolls up, back to 24 from 48. Only the direction counts, the same as for -1.
    f.ScrollBox1.userWheel(240, {150, 150});
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    EXPECT_FALSE(f.ScrollBox1.userWheel(-120, {50, 150}));  // outside the client area
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    // With 0 lines per notch the wheel is still handled, returning true, but the position does not
    // move.
    desktop.lines = 0;
    EXPECT_TRUE(f.ScrollBox1.userWheel(-120, {150, 150}));
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    desktop.lines = 1000;
    f.ScrollBox1.userWheel(-120, {150, 150});
    // The 2000-pixel-tall picture at zoom 100 in a 600-pixel client area allows scrolling down to
    // at most 1400.
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 2000 - 600);  // stays within the range
}

// Typing a radius repaints at once. The start point's circle is drawn last, with a width of twice
// the radius, 2 for 1.
TEST_F(Activated, TheRadiusFieldRepaintsWithTheRadiusAsTyped) {
    // A start point whose circle is what the repaint draws.
    f.PaintBox1.userMouseDown(30, 30);
    canvas.beginPaint();
    testing::selectAllAndType(f.SpinEdit3, "1");
    const auto drawn = canvas.drawn();
    ASSERT_FALSE(drawn.empty());
    const auto& circle = drawn.back();
    EXPECT_EQ(circle.op, testing::CanvasOp::Ellipse);
    EXPECT_EQ(circle.x2 - circle.x1, 2);
}

// The results table, read as the user sees it: the grid's cells.
class Results : public Activated {
protected:
    // The cells of the grid's row `i`.
    const std::vector<std::string>& row(std::size_t i) { return f.ResultsTable.cells().at(i); }
    // The grid's row count, which equals the number of results shown.
    std::size_t rows() { return f.ResultsTable.cells().size(); }
    // A press on the view at screen coordinates, which is the only way the tests add a
    // measurement.
    void press(int x, int y) { f.PaintBox1.userMouseDown(x, y); }
    // Column indexes of the grid.
    enum { kNumber, kMode, kValue, kUnit, kScale, kSource, kPicture, kPoints };
};

// Each mode's result is checked cell by cell. At zoom 100, screen pixels are picture pixels, so
// the points in the cells are the presses as they were made.
TEST_F(Results, EachModeAddsItsRowAsTheWindowShowsIt) {
    open(picture("photo.jpg", 400, 300, 72));
    f.TrackBar1.userMoveTo(100);
    EXPECT_EQ(rows(), 0u);

    press(10, 20);
    EXPECT_EQ(rows(), 0u) << "a start point is no result";
    // 300 pixels at 25.4 / 72 mm per pixel is 105.833 mm, shown as 105.83.
    press(310, 20);
    ASSERT_EQ(f.Label4.caption(), "Metric : 105.83 mm");
    // The scale with six digits; the copy and the CSV keep all fifteen (below).
    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "Segment", "105.83", "mm", "0.352778",
                                                "File density: 72 DPI", "photo.jpg", "(10, 20) (310, 20)", ""}));

    f.RadioGroup1.userSelect(kAngleMode);
    // Press order is end, vertex, end: arms from (10, 20) to (110, 20) and down to (10, 120),
    // which make 90°.
    press(110, 20);
    press(10, 20);
    press(10, 120);
    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(row(1)[kMode], "Angle");
    EXPECT_EQ(row(1)[kValue], "90");
    EXPECT_EQ(row(1)[kUnit], "°");
    EXPECT_EQ(row(1)[kPoints], "(110, 20) (10, 20) (10, 120)") << "end, vertex, end: as placed";

    // Segments: one row, its total following the chain.
    f.RadioGroup1.userSelect(kSegmentsMode);
    press(10, 10);
    press(310, 10);
    EXPECT_EQ(row(2)[kValue], "105.83");
    // The chain's total is 300 + 150 = 450 pixels, and 450 * 25.4 / 72 = 158.75 mm. The chain's
    // single row is updated in place.
    press(310, 160);
    ASSERT_EQ(f.Label4.caption(), "Metric : 158.75 mm");
    ASSERT_EQ(rows(), 3u);
    EXPECT_EQ(row(2)[kNumber], "3");
    EXPECT_EQ(row(2)[kValue], "158.75");
    EXPECT_EQ(row(2)[kPoints], "(10, 10) (310, 10) (310, 160)");

    // Manual scale: the pixels per mm of Label3; the scale in force is the new one.
    f.RadioGroup1.userSelect(kManualScaleMode);
    press(10, 10);
    // 100 pixels over 10 mm is 10 pixels per mm, which gives a scale of 0.1 mm per pixel.
    press(110, 10);
    ASSERT_EQ(f.Label3.caption(), " mm / 100 = 10 pixels / mm");
    ASSERT_EQ(rows(), 4u);
    EXPECT_EQ(row(3), (std::vector<std::string>{"4", "Manual scale", "10", "pixels / mm", "0.1",
                                                "Manual scale: 10 mm over 100 pixels", "photo.jpg",
                                                "(10, 10) (110, 10)", ""}));
    // This press starts another calibration. Only the second point of a pair makes a row.
    press(50, 50);
    EXPECT_EQ(rows(), 4u) << "a new calibration's first point is no result";

    f.RadioGroup1.userSelect(kSegmentMode);
    press(10, 10);
    // 200 pixels at the new 0.1 mm per pixel is 20 mm, and the row names the calibration as its
    // source.
    press(210, 10);
    EXPECT_EQ(row(4)[kValue], "20");
    EXPECT_EQ(row(4)[kSource], "Manual scale: 10 mm over 100 pixels");
    EXPECT_TRUE(errors.empty());
}

// Each chain gets one row, and the rows keep the chains they were measured with. At zoom 30, a
// press at 30 is 100 picture pixels.
TEST_F(Results, ANewChainStartsANewRow) {
    open(picture("a.jpg", 400, 300, 72));
    f.RadioGroup1.userSelect(kSegmentsMode);
    auto chainOfTwo = [&] {
        press(0, 0);
        press(30, 0);
        press(30, 30);
    };
    chainOfTwo();
    ASSERT_EQ(rows(), 1u);

    // After a mode change the chain goes on, as its total on Label4 does, in a new row.
    f.RadioGroup1.userSelect(kAngleMode);
    f.RadioGroup1.userSelect(kSegmentsMode);
    // The chain continues from (100, 100) to (0, 100), while its row count goes up to two.
    press(0, 30);
    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(row(1)[kPoints], "(0, 0) (100, 0) (100, 100) (0, 100)");
    EXPECT_EQ(row(0)[kPoints], "(0, 0) (100, 0) (100, 100)") << "the first row keeps its chain";

    // A typed DPI goes on with the same chain at another scale: a new row.
    testing::selectAllAndType(f.SpinEdit1, "144");
    press(0, 60);
    ASSERT_EQ(rows(), 3u);
    EXPECT_EQ(row(2)[kSource], "Typed: 144 DPI");

    // A press in another mode clears the chain; so does opening a picture.
    f.RadioGroup1.userSelect(kSegmentMode);
    // A press in Segment mode clears the chain. The next chain of two gives one new row.
    press(0, 0);
    f.RadioGroup1.userSelect(kSegmentsMode);
    chainOfTwo();
    EXPECT_EQ(rows(), 4u);
    // Opening a picture clears the chain too, and the new rows name the new picture.
    open(picture("b.jpg", 400, 300, 72));
    chainOfTwo();
    ASSERT_EQ(rows(), 5u);
    EXPECT_EQ(row(4)[kPicture], "b.jpg");
}

// Enter ends the chain: the next press is a new chain's first point, and
// the chain after it has a row of its own; the ended chain's row and total
// stay. In the other modes Enter changes nothing.
TEST_F(Results, EnterEndsTheChainAndTheNextPressesMakeANewOne) {
    // Enter in Segments mode ends the chain without losing its row or its total. Elsewhere,
    // presses behave as though Enter had not been pressed.
    open(picture("a.jpg", 400, 300, 72));
    f.RadioGroup1.userSelect(kSegmentsMode);
    press(0, 0);
    press(30, 0);
    press(30, 30);
    ASSERT_EQ(rows(), 1u);
    const std::vector<std::string> ended = row(0);
    const std::string total = f.Label4.caption();
    // A repaint after this count shows the ended chain was taken off the view.
    const int paintsBefore = repaints.count();

    f.PaintBox1.userEnterKey();
    EXPECT_TRUE(s().segments.empty());
    EXPECT_EQ(s().debut, kUnsetPoint);
    EXPECT_GT(repaints.count(), paintsBefore) << "the ended chain leaves the view";
    EXPECT_EQ(f.Label4.caption(), total);
    // At zoom 30, the press (60, 60) is the first point (200, 200) of a new chain.
    press(60, 60);
    EXPECT_TRUE(s().segments.empty()) << "a first point, not a segment from the old chain's end";
    EXPECT_EQ(s().debut, (TPoint{200, 200}));
    EXPECT_EQ(rows(), 1u);
    press(90, 60);
    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(row(1)[kPoints], "(200, 200) (300, 200)");
    EXPECT_EQ(row(1)[kNumber], "2");
    press(90, 90);
    ASSERT_EQ(rows(), 2u) << "the new chain updates its own row";
    EXPECT_EQ(row(1)[kPoints], "(200, 200) (300, 200) (300, 300)");
    EXPECT_EQ(row(0), ended);

    // A start point alone goes too; the next press is a first point again.
    f.PaintBox1.userEnterKey();
    // A lone start point, which the next Enter unsets.
    press(0, 0);
    f.PaintBox1.userEnterKey();
    EXPECT_EQ(s().debut, kUnsetPoint);
    // This press is a new first point again, not the end of a segment.
    press(30, 0);
    EXPECT_TRUE(s().segments.empty());
    EXPECT_EQ(rows(), 2u);

    // Elsewhere Enter is no key of the measurement.
    f.RadioGroup1.userSelect(kSegmentMode);
    press(0, 0);
    // In Segment mode the start point (0, 0) survives Enter, and the next press completes the
    // segment, making the third row.
    f.PaintBox1.userEnterKey();
    EXPECT_EQ(s().debut, (TPoint{0, 0}));
    press(30, 0);
    EXPECT_EQ(rows(), 3u);
    f.RadioGroup1.userSelect(kAngleMode);
    press(30, 0);
    press(0, 0);
    // Enter between an angle's second and third points does not interrupt it. The angle still
    // completes at 90°.
    f.PaintBox1.userEnterKey();
    press(0, 30);
    EXPECT_EQ(rows(), 4u);
    EXPECT_EQ(row(3)[kValue], "90");
    EXPECT_TRUE(errors.empty());
}

// Failing presses and lengths that cannot be shown add no row. An angle needs no scale, so it is
// still added, with empty scale cells.
TEST_F(Results, PressesThatFailOrShowNoLengthAddNothing) {
    open(picture("photo.jpg", 400, 300, 72));
    f.RadioGroup1.userSelect(kAngleMode);
    press(30, 0);
    press(0, 0);
    // A third point on the vertex gives an arm of zero length, and the report gets one error.
    press(0, 0);  // an arm of no length
    ASSERT_EQ(errors.size(), 1u);

    f.RadioGroup1.userSelect(kManualScaleMode);
    press(10, 10);
    // Two presses on one point make a calibration of 0 pixels, which fails with a second error.
    press(10, 10);  // a calibration on one pixel
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(rows(), 0u);

    // No scale yet: neither a segment nor a chain shows a length; an angle still does.
    for (int mode : {kSegmentMode, kSegmentsMode}) {
        f.RadioGroup1.userSelect(mode);
        press(0, 0);
        press(30, 0);
        press(30, 30);
        press(60, 30);
    }
    EXPECT_EQ(rows(), 0u);
    f.RadioGroup1.userSelect(kAngleMode);
    press(30, 0);
    press(0, 0);
    press(0, 30);
    ASSERT_EQ(rows(), 1u);
    // An angle measured with no scale in force has empty scale and source cells.
    EXPECT_EQ(row(0)[kScale], "");
    EXPECT_EQ(row(0)[kSource], "");

    // A known length of 0 fails after writing its scale of 0: no row, but
    // the lengths measured then say where their 0 comes from.
    f.RadioGroup1.userSelect(kManualScaleMode);
    // 0 mm over 100 pixels writes a scale of 0, then fails with a division by zero, so no row is
    // made for the calibration.
    testing::selectAllAndType(f.SpinEdit2, "0");
    press(0, 0);
    press(30, 0);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(rows(), 1u);
    f.RadioGroup1.userSelect(kSegmentMode);
    press(0, 0);
    press(30, 0);
    ASSERT_EQ(rows(), 2u);
    // 100 pixels at a scale of 0 gives 0 mm. The source cell names the 0 mm calibration that set
    // it.
    EXPECT_EQ(row(1)[kValue], "0");
    EXPECT_EQ(row(1)[kScale], "0");
    EXPECT_EQ(row(1)[kSource], "Manual scale: 0 mm over 100 pixels");
}

TEST_F(Results, TheScaleSaysWhereItCameFrom) {
    // Makes a 100-pixel segment at zoom 30 and returns the newest row's source cell.
    auto measure = [&] {
        f.PaintBox1.userMouseDown(0, 0);
        f.PaintBox1.userMouseDown(30, 0);
        return row(rows() - 1)[kSource];
    };
    EXPECT_EQ(measure(), "Default: 300 DPI") << "no picture yet";
    EXPECT_EQ(row(0)[kPicture], "");

    JpegRecipe silent;
    // In JFIF, density unit 0 states no DPI, so the field keeps the default 300.
    silent.densityUnit = 0;
    testing::writeFile(dir.file("silent.jpg"), testing::makeJpeg(silent));
    open(dir.file("silent.jpg"));
    EXPECT_EQ(measure(), "Default: 300 DPI") << "the file says nothing";
    open(picture("stated.jpg", 16, 16, 300));
    EXPECT_EQ(measure(), "File density: 300 DPI") << "the same number, said by the file";

    testing::selectAllAndType(f.SpinEdit1, "150");
    EXPECT_EQ(measure(), "Typed: 150 DPI");
    // The manual button followed by the DPI button reapplies the field. The source stays "Typed",
    // the density as typed.
    f.RadioButton2.userClick();
    f.RadioButton1.userClick();
    EXPECT_EQ(measure(), "Typed: 150 DPI") << "back to the field, as typed";
    // Reset scale reads 300 from the file again, so the source returns to the file's density.
    f.Button2.userClick();
    EXPECT_EQ(measure(), "File density: 300 DPI") << "reset to the file's density";

    calibrate(20);
    f.RadioGroup1.userSelect(kSegmentMode);
    EXPECT_EQ(measure(), "Manual scale: 20 mm over 100 pixels");
    // 20 mm over 100 pixels is 0.2 mm per pixel.
    EXPECT_EQ(row(rows() - 1)[kScale], "0.2");
}

TEST_F(Results, TheLanguageRewritesHeadersModesAndSourcesNotNumbers) {
    open(picture("photo.jpg", 400, 300, 72));
    // The calibration itself adds the single row, of Manual scale mode.
    calibrate(10);
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(f.ResultsTable.headers().at(kSource), "Scale from");
    EXPECT_EQ(f.ResultsButton.caption(), "Results");

    // French rewrites headers, the mode and the source text. The value "10" stays the same.
    f.RadioGroup2.userSelect(0);
    EXPECT_EQ(f.ResultsTable.headers(), (std::vector<std::string>{"#", "Mode", "Valeur", "Unité", "mm / pixel",
                                                                  "Origine de l'échelle", "Image", "Points (pixels)",
                                                                  "Détails"}));
    EXPECT_EQ(row(0)[kMode], "Echelle manuelle");
    EXPECT_EQ(row(0)[kSource], "Echelle manuelle : 10 mm sur 100 pixels");
    EXPECT_EQ(row(0)[kValue], "10");
    EXPECT_EQ(f.ResultsButton.caption(), "Résultats");
    EXPECT_EQ(f.ClearResultsButton.caption(), "Effacer");
    EXPECT_EQ(f.ExportResultsButton.caption(), "Exporter…");
}

// A row is its measurement's data: changing the scale it was measured under
// rewrites its cells, and those of the other rows under that scale, at once.
TEST_F(Results, CellsFollowAChangeOfTheScaleTheyWereMeasuredUnder) {
    // At zoom 100, two segments measured at the file's 72 DPI share one scale. A third segment,
    // measured after typing 254 DPI, has its own scale.
    open(picture("photo.jpg", 400, 300, 72));
    f.TrackBar1.userMoveTo(100);
    press(10, 20);
    press(310, 20);  // 300 pixels at 72 DPI
    press(10, 20);
    press(10, 170);  // 150 pixels
    testing::selectAllAndType(f.SpinEdit1, "254");
    press(0, 0);
    // 100 pixels at 254 DPI is 100 * 25.4 / 254 = 10 mm.
    press(0, 100);  // 100 pixels at 254 DPI: 10 mm
    ASSERT_EQ(rows(), 3u);
    ASSERT_EQ(row(0)[kValue], "105.83");
    const std::vector<std::string> third = row(2);
    EXPECT_EQ(third[kValue], "10");

    // The session behind the window, read to get the scale id each row was measured under.
    const MeasureResults& results = f.session.results();
    ASSERT_EQ(results.rows[0].scaleId, results.rows[1].scaleId) << "measured under one scale";
    // A calibration of 10 mm over 100 pixels, given here as 0.1 mm per pixel.
    Scale calibrated = Scale::calibration(10, 100, 0.1);
    // Changing the shared scale rewrites both rows at once: 300 * 0.1 = 30 mm and 150 * 0.1 = 15
    // mm.
    f.session.changeScale(results.rows[0].scaleId, calibrated);
    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "Segment", "30", "mm", "0.1",
                                                "Manual scale: 10 mm over 100 pixels", "photo.jpg",
                                                "(10, 20) (310, 20)", ""}));
    EXPECT_EQ(row(1)[kValue], "15");
    EXPECT_EQ(row(2), third) << "measured under the typed density";
    // The results count as at risk once rows have changed, and again after a copy when a copied
    // row's scale changes.
    EXPECT_TRUE(f.resultsAtRisk());
    f.ResultsTable.userCopy({});
    f.session.changeScale(results.rows[2].scaleId, calibrated);
    // 100 pixels at 0.1 mm per pixel is 10 mm, the same number as before, but the scale behind it
    // changed.
    EXPECT_EQ(row(2)[kValue], "10");
    EXPECT_TRUE(f.resultsAtRisk()) << "the copied row's scale changed since";
}

TEST_F(Results, NumbersUseTheSeparatorOfTheirTime) {
    open(picture("photo.jpg", 400, 300, 72));
    // The separator in force during the measurement is stored in its cells. Setting the point back
    // afterwards does not change them.
    setDecimalSeparator(",");
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(30, 0);
    setDecimalSeparator(".");
    // 100 pixels at 25.4 / 72 mm per pixel is 35.28 mm, written with a comma.
    ASSERT_EQ(f.Label4.caption(), "Metric : 35,28 mm");
    EXPECT_EQ(row(0)[kValue], "35,28");
    EXPECT_EQ(row(0)[kScale], "0,352778");
    const std::string copied = f.ResultsTable.userCopy({0});
    // The copy gives the scale with fifteen significant digits, while the cell shows six.
    EXPECT_NE(copied.find("\t0,352777777777778\t"), std::string::npos) << copied;
}

TEST_F(Results, CopyDeleteAndClear) {
    open(picture("photo.jpg", 400, 300, 72));
    // Three segments of 100, 200 and 300 pixels make rows 1 to 3.
    for (int i = 1; i <= 3; ++i) {
        press(0, 0);
        press(30 * i, 0);
    }
    // Copying selected row 1 gives the header plus the 200-pixel segment: 200 * 25.4 / 72 = 70.56
    // mm.
    const std::string copied = f.ResultsTable.userCopy({1});
    EXPECT_EQ(copied, "#\tMode\tValue\tUnit\tmm / pixel\tScale from\tPicture\tPoints (pixels)\tDetails\n"
                      "2\tSegment\t70.56\tmm\t0.352777777777778\tFile density: 72 DPI\tphoto.jpg\t(0, 0) (200, 0)\t\n");
    const std::string all = f.ResultsTable.userCopy({});
    // Four newlines: one for the header and one for each of the three rows.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << "none selected: the header and every row";

    // Deleting rows 0 and 2 leaves the row numbered 2. The next result gets 4, so numbers are not
    // reused.
    f.ResultsTable.userDeleteRows({0, 2});
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(row(0)[kNumber], "2");
    press(0, 0);
    press(30, 0);
    EXPECT_EQ(row(1)[kNumber], "4");

    // Clearing empties the grid and restarts numbering at 1.
    f.ClearResultsButton.userClick();
    EXPECT_EQ(rows(), 0u);
    press(0, 0);
    press(30, 0);
    EXPECT_EQ(row(0)[kNumber], "1");
}

TEST_F(Results, ExportProposesThePicturesNameAndWritesCsv) {
    std::string proposed;
    std::optional<std::string> answer;
    // The save dialog records the name it proposes and answers with `answer`. An empty answer
    // cancels it.
    desktop.answer(f.SaveResultsDialog, [&](const std::string& name) {
        proposed = name;
        return answer;
    });
    f.ExportResultsButton.userClick();
    EXPECT_EQ(proposed, "results.csv") << "no picture yet";

    open(picture("photo.jpeg", 400, 300, 72));
    press(0, 0);
    press(30, 0);
    f.ExportResultsButton.userClick();  // cancelled
    // The proposal is the picture's path with its extension replaced by .csv. A cancelled dialog
    // writes no file.
    EXPECT_EQ(proposed, dir.file("photo.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("photo.csv")));

    answer = dir.file("out.csv");
    f.ExportResultsButton.userClick();
    std::ifstream in(*answer, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Lines end in CRLF, and the points cell, which contains commas, is quoted.
    EXPECT_EQ(csv, "\xEF\xBB\xBF#,Mode,Value,Unit,mm / pixel,Scale from,Picture,Points (pixels),Details\r\n"
                   "1,Segment,35.28,mm,0.352777777777778,File density: 72 DPI,photo.jpeg,\"(0, 0) (100, 0)\",\r\n");

    // A folder that does not exist makes the export fail, and the report names the file and the
    // reason.
    answer = dir.file("no-such-folder/out.csv");
    f.ExportResultsButton.userClick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Impossible de créer le fichier \"" + *answer + "\". No such file or directory");
}

}  // namespace
}  // namespace tolvara
