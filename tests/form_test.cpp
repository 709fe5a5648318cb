// The window's handlers driven through its control objects, as a user would.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "support/jpeg_writer.h"
#include "support/keyboard.h"
#include "support/recording_canvas.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

using testing::JpegSpec;
using testing::RecordingCanvas;
using testing::TempDir;

const tsegment kUnsetSegment{kUnsetPoint, kUnsetPoint};
const tangle kUnsetAngle{kUnsetPoint, kUnsetPoint, kUnsetPoint};

class Form : public ::testing::Test {
protected:
    Form() {
        f.PaintBox1.testCanvas = &canvas;
        f.guard.report = [this](const std::string& m) { errors.push_back(m); };
        f.OpenPictureDialog1.chooser = [this](const std::string&) { return chosen; };
    }

    // Writes a picture of the given size and density into the test's folder.
    std::string picture(const std::string& name, int width, int height, int dpi) {
        JpegSpec spec;
        spec.width = width;
        spec.height = height;
        spec.densityUnit = 1;
        spec.xDensity = spec.yDensity = dpi;
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(spec));
        return path;
    }

    void open(const std::string& path) {
        chosen = path;
        f.Button1.userClick();
    }

    // Places a calibration of `mm` millimetres over 100 pixels.
    void calibrate(int mm) {
        f.RadioGroup1.userSelect(kManualScaleMode);
        testing::selectAllAndType(f.SpinEdit2, std::to_string(mm));
        f.PaintBox1.userMouseDown(0, 0);
        f.PaintBox1.userMouseDown(30, 0);  // 100 picture pixels at zoom 30
    }

    MeasureState& s() { return unit.state; }

    Unit1 unit;
    TForm1 f{unit};
    RecordingCanvas canvas;
    std::vector<std::string> errors;
    std::optional<std::string> chosen;
    TempDir dir;
};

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
    EXPECT_EQ(f.PaintBox1.paintCount(), 0);
}

TEST_F(Form, ActivationBringsTheWorkingStateAndEnglish) {
    f.SpinEdit1.setText("72");  // not read by the activation
    f.userActivate();
    EXPECT_EQ(s().debut, kUnsetPoint);
    EXPECT_EQ(s().segment, kUnsetSegment);
    EXPECT_EQ(s().angle, kUnsetAngle);
    EXPECT_EQ(s().s_echelle, kUnsetSegment);
    EXPECT_EQ(s().echelle, 127.0 / 1500.0);
    EXPECT_EQ(s().echelle2, -1.0);
    EXPECT_EQ(s().langue, 1);
    EXPECT_EQ(f.Button1.caption(), "Open an image");
    EXPECT_EQ(f.Label4.caption(), "Metric : ");
    EXPECT_EQ(f.RadioGroup1.items()[3], "Manual scale");
    EXPECT_EQ(f.PaintBox1.paintCount(), 0);
    // Only once.
    s().langue = 0;
    f.userActivate();
    EXPECT_EQ(s().langue, 0);
}

class Activated : public Form {
protected:
    Activated() { f.userActivate(); }
};

TEST_F(Activated, PressesBeforeAnyPictureUseTheLayoutSizeAndZoom30) {
    f.PaintBox1.userMouseDown(15, 45);
    EXPECT_EQ(s().debut, (TPoint{50, 150}));
    f.PaintBox1.userMouseDown(15, 75);  // 100 px at 300 dpi
    EXPECT_EQ(f.Label4.caption(), "Metric : 8.47 mm");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Activated, TrackBarBeforeAnyPictureEmptiesTheView) {
    f.TrackBar1.userMoveTo(50);
    EXPECT_EQ(f.Label1.caption(), "Zoom : 50 %");
    EXPECT_EQ(f.PaintBox1.width(), 0);
    EXPECT_EQ(f.PaintBox1.height(), 0);
    f.PaintBox1.userMouseDown(1, 1);  // no area: nothing to press
    EXPECT_EQ(s().debut, kUnsetPoint);
}

TEST_F(Activated, TypingADpiWithTheManualButtonCheckedSwitchesBack) {
    f.RadioGroup1.userSelect(kSegmentsMode);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(3, 0);
    f.RadioButton2.userClick();
    EXPECT_EQ(s().echelle, -1.0);
    EXPECT_EQ(f.Label4.caption(), "");
    EXPECT_EQ(s().segments.size(), 1u);  // the chain stays
    f.Label4.setCaption("shown");

    testing::selectAllAndType(f.SpinEdit1, "72");
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_FALSE(f.RadioButton2.checked());
    EXPECT_TRUE(s().segments.empty());
    EXPECT_EQ(s().debut, kUnsetPoint);
    EXPECT_EQ(f.Label4.caption(), "");
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 72));
}

TEST_F(Activated, EachKeystrokeAppliesTheNumberTypedSoFar) {
    f.RadioButton2.userClick();
    std::vector<double> scales;
    f.SpinEdit1.OnChange = [&] {
        f.SpinEdit1Change();
        scales.push_back(s().echelle);
    };
    testing::selectAllAndType(f.SpinEdit1, "72");
    EXPECT_EQ(scales, (std::vector<double>{static_cast<double>(25.4L / 7), static_cast<double>(25.4L / 72)}));
}

TEST_F(Activated, TypingADpiWithTheDpiButtonCheckedOnlySetsTheScale) {
    f.PaintBox1.userMouseDown(3, 3);
    const int paints = f.PaintBox1.paintCount();
    testing::selectAllAndType(f.SpinEdit1, "600");
    EXPECT_EQ(s().debut, (TPoint{10, 10}));
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 600));
    EXPECT_EQ(f.PaintBox1.paintCount(), paints);
}

TEST_F(Activated, EmptyingTheDpiFieldReadsAsOne) {
    f.RadioButton2.userClick();
    f.SpinEdit1.userEditText("");
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(s().echelle, 25.4);
}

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
    f.RadioButton2.userClick();
    f.RadioButton1.userClick();
    EXPECT_EQ(s().echelle, -0.1);
}

TEST_F(Activated, TheManualButtonLeavesNoScale) {
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(0, 30);
    f.RadioButton2.userClick();
    EXPECT_EQ(s().echelle, -1.0);
    EXPECT_EQ(s().segment, kUnsetSegment);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(0, 30);
    EXPECT_EQ(f.Label4.caption(), "");  // no scale: no length
}

TEST_F(Activated, ChoosingManualScaleModeChecksTheManualButtonOnce) {
    calibrate(25);
    EXPECT_EQ(f.Label3.caption(), " mm / 100 = 4 pixels / mm");
    EXPECT_EQ(s().echelle, 0.25);
    EXPECT_TRUE(f.RadioButton2.checked());
    // Back to the mode with the button already checked: the scale stays.
    f.RadioGroup1.userSelect(kSegmentMode);
    f.RadioGroup1.userSelect(kManualScaleMode);
    EXPECT_EQ(s().echelle, 0.25);
    f.RadioGroup1.userSelect(kSegmentMode);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(0, 60);
    EXPECT_EQ(f.Label4.caption(), "Metric : 50 mm");
}

TEST_F(Activated, ModeChangeUnsetsOnlyTheStartPointAndKeepsEachModesPoints) {
    f.RadioGroup1.userSelect(kSegmentsMode);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(3, 0);
    f.PaintBox1.userMouseDown(3, 3);
    const std::vector<tsegment> chain = s().segments;
    ASSERT_EQ(chain.size(), 2u);
    f.RadioGroup1.userSelect(kAngleMode);
    EXPECT_EQ(s().debut, kUnsetPoint);  // the chain marker goes
    EXPECT_EQ(s().segments, chain);     // the chain stays until a press elsewhere
    f.PaintBox1.userMouseDown(3, 0);
    f.PaintBox1.userMouseDown(0, 0);
    const tangle angle = s().angle;
    EXPECT_TRUE(s().segments.empty());  // a press in Angle mode clears the chain

    f.RadioGroup1.userSelect(kSegmentMode);
    f.RadioGroup1.userSelect(kAngleMode);
    EXPECT_EQ(s().angle, angle);  // found as it was left
    f.PaintBox1.userMouseDown(0, 3);
    EXPECT_EQ(f.Label4.caption(), "Metric : 90°");
}

TEST_F(Activated, ResetScaleWithoutPictureUnsetsTheCalibrationAndReturnsToTheField) {
    calibrate(25);
    const int paints = f.PaintBox1.paintCount();
    f.Button2.userClick();
    EXPECT_EQ(s().s_echelle, kUnsetSegment);
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(s().echelle, 127.0 / 1500.0);
    EXPECT_EQ(f.Label3.caption(), " mm ");
    EXPECT_GT(f.PaintBox1.paintCount(), paints);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Activated, ResetScaleAfterCalibrationWithTheFieldAtTheFilesDensity) {
    open(picture("a.jpg", 400, 300, 72));
    calibrate(25);
    ASSERT_EQ(s().echelle, 0.25);
    ASSERT_EQ(f.SpinEdit1.text(), "72");
    f.Button2.userClick();
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 72));
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(f.Label3.caption(), " mm ");
}

TEST_F(Activated, ResetScaleRereadsTheFilesDensity) {
    open(picture("a.jpg", 40, 30, 150));
    testing::selectAllAndType(f.SpinEdit1, "400");
    f.Button2.userClick();
    EXPECT_EQ(f.SpinEdit1.text(), "150");
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 150));
}

TEST_F(Activated, OpeningAPictureReadsItsDensityAndSizesTheView) {
    f.RadioGroup1.userSelect(kSegmentsMode);
    f.PaintBox1.userMouseDown(0, 0);
    f.PaintBox1.userMouseDown(3, 0);
    f.Label4.setCaption("kept");
    f.Label3.setCaption("kept too");
    open(picture("a.jpg", 1005, 401, 72));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(f.SpinEdit1.text(), "72");
    EXPECT_EQ(unit.b.width(), 1005);
    EXPECT_EQ(f.Label1.caption(), "Zoom : 30 %");
    EXPECT_EQ(f.PaintBox1.width(), 302);  // Round(301.5)
    EXPECT_EQ(f.PaintBox1.height(), 120);
    EXPECT_TRUE(s().segments.empty());
    EXPECT_EQ(s().debut, kUnsetPoint);
    EXPECT_EQ(s().echelle, static_cast<double>(25.4L / 72));
    EXPECT_EQ(s().echelle2, -1.0);
    EXPECT_EQ(f.Label3.caption(), "kept too");
    // The last paint shows the new picture without the old marks.
    canvas.beginPaint();
    f.PaintBox1.repaint();
    ASSERT_EQ(canvas.drawn().size(), 1u);
    EXPECT_EQ(canvas.drawn()[0].op, testing::CanvasOp::StretchDraw);
}

TEST_F(Activated, OpeningEndsWithTheOldMarksGoneAndTheDpiButtonChecked) {
    const std::string path = picture("a.jpg", 100, 100, 300);
    calibrate(25);  // the manual button is now checked
    f.RadioGroup1.userSelect(kSegmentMode);
    f.PaintBox1.userMouseDown(5, 5);
    ASSERT_TRUE(f.RadioButton2.checked());
    canvas.beginPaint();
    open(path);  // same density as the field: the field does not change
    EXPECT_TRUE(f.RadioButton1.checked());
    EXPECT_EQ(s().echelle, 127.0 / 1500.0);
    // Whatever was painted last has no circle of the old start point.
    std::vector<testing::CanvasCall> lastPaint;
    for (const auto& call : canvas.drawn()) {
        if (call.op == testing::CanvasOp::StretchDraw) lastPaint.clear();
        lastPaint.push_back(call);
    }
    ASSERT_FALSE(lastPaint.empty());
    EXPECT_EQ(lastPaint.size(), 1u);
}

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

struct BadFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
    const char* dpiAfter;  // the DPI field afterwards
};

TEST_F(Activated, ABadFileIsReportedAndThePreviousPictureStays) {
    const std::string good = picture("good.jpg", 50, 40, 300);
    open(good);
    testing::selectAllAndType(f.SpinEdit1, "200");
    const BadFile cases[] = {
        {"text.jpg", {'h', 'e', 'l', 'l', 'o'}, "Erreur JPEG #53", "200"},
        {"empty.jpg", {}, "Erreur JPEG #42", "300"},
    };
    for (const BadFile& c : cases) {
        testing::selectAllAndType(f.SpinEdit1, "200");
        errors.clear();
        const std::string path = dir.file(c.name);
        testing::writeFile(path, c.bytes);
        s().debut = TPoint{3, 3};
        open(path);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0], c.message);
        EXPECT_EQ(unit.b.width(), 50) << c.name;
        EXPECT_EQ(f.OpenPictureDialog1.fileName(), path);
        EXPECT_EQ(f.SpinEdit1.text(), c.dpiAfter) << c.name;
        EXPECT_EQ(s().debut, (TPoint{3, 3})) << c.name;  // the open-image reset did not run
    }
}

TEST_F(Activated, AFileThatCannotBeOpenedIsReported) {
    const std::string missing = dir.file("missing.jpg");
    open(missing);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Impossible d'ouvrir le fichier \"" + missing + "\". No such file or directory");
    const std::string fifo = dir.file("fifo.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    open(fifo);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].rfind("Impossible d'ouvrir le fichier \"" + fifo + "\". ", 0), 0u);
    // Reset scale now reads the failed file: the same error, no crash.
    f.Button2.userClick();
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(Activated, ErrorsOfAPressReachTheReportAndStopTheHandler) {
    f.RadioGroup1.userSelect(kManualScaleMode);
    testing::selectAllAndType(f.SpinEdit2, "0");
    f.PaintBox1.userMouseDown(0, 0);
    const int paints = f.PaintBox1.paintCount();
    f.PaintBox1.userMouseDown(30, 40);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errorReportText(errors[0]), "Division par zéro en virgule flottante.");
    EXPECT_EQ(s().echelle, 0.0);
    EXPECT_EQ(f.PaintBox1.paintCount(), paints);
}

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
    f.PaintBox1.userMouseDown(3, 3);
    EXPECT_EQ(f.Label4.caption(), "Mesure : 45°");
    f.RadioGroup2.userSelect(1);
    EXPECT_EQ(f.GroupBox1.caption(), "Scale");
    EXPECT_EQ(f.RadioGroup2.items()[0], "French");
}

TEST_F(Activated, TheWheelScrollsLinesOfEightPixels) {
    open(picture("tall.jpg", 64, 2000, 72));
    f.TrackBar1.userMoveTo(100);
    f.ScrollBox1.setClientSize(800, 600);
    f.ScrollBox1.screenToClient = [](TPoint p) { return TPoint{p.X - 100, p.Y - 100}; };
    EXPECT_TRUE(f.ScrollBox1.userWheel(-120, {150, 150}));
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    f.ScrollBox1.userWheel(-1, {150, 150});  // only the sign counts
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 48);
    f.ScrollBox1.userWheel(240, {150, 150});
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    EXPECT_FALSE(f.ScrollBox1.userWheel(-120, {50, 150}));  // outside the client area
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    f.wheelScrollLines = 0;
    EXPECT_TRUE(f.ScrollBox1.userWheel(-120, {150, 150}));
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 24);
    f.wheelScrollLines = 1000;
    f.ScrollBox1.userWheel(-120, {150, 150});
    EXPECT_EQ(f.ScrollBox1.vertPosition(), 2000 - 600);  // stays within the range
}

TEST_F(Activated, TheRadiusFieldRepaintsWithTheRadiusAsTyped) {
    f.PaintBox1.userMouseDown(30, 30);
    canvas.beginPaint();
    testing::selectAllAndType(f.SpinEdit3, "1");
    const auto drawn = canvas.drawn();
    ASSERT_FALSE(drawn.empty());
    const auto& circle = drawn.back();
    EXPECT_EQ(circle.op, testing::CanvasOp::Ellipse);
    EXPECT_EQ(circle.x2 - circle.x1, 2);
}

}  // namespace
}  // namespace tolvara
