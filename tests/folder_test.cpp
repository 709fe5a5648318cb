// Moving through the folder of the picture on display from the window, and
// the scale kept from one picture to the next.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "common/file_name.h"
#include "support/jpeg_writer.h"
#include "support/keyboard.h"
#include "support/recorded_window.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

// Drives the recorded window through its controls, as a user would, and reads back what it shows.
struct SeriesWindow : testing::RecordedWindow {
    void open(const std::string& path) {
        // Set before the click, so that the opening started by Button1 takes this path.
        chosen = path;
        f.Button1.userClick();
    }
    void next() { f.NextPictureButton.userClick(); }
    void previous() { f.PreviousPictureButton.userClick(); }
    // The name of the picture on display.
    std::string shown() const { return fileNameOf(session.picturePath()); }
    // A segment of 100 picture pixels at zoom 30.
    void measureSegment() {
        // In Segment mode, two presses 30 view pixels apart span 100 picture pixels at zoom 30;
        // each measurement adds one row to the results table.
        f.RadioGroup1.userSelect(kSegmentMode);
        press(0, 0);
        press(30, 0);
    }
    // A calibration of `mm` millimetres over 100 pixels, then back to Segment.
    void calibrate(int mm) {
        // Calibration mode takes the typed millimetres for the segment pressed next, here the same
        // 100 pixels.
        f.RadioGroup1.userSelect(kManualScaleMode);
        testing::selectAllAndType(f.SpinEdit2, std::to_string(mm));
        press(0, 0);
        press(30, 0);
        // Segment mode is restored so that later measureSegment calls measure rather than
        // calibrate again.
        f.RadioGroup1.userSelect(kSegmentMode);
    }
    // The last row's cells of the results table.
    const std::vector<std::string>& lastRow() const { return f.ResultsTable.cells().back(); }
};

// The results table's columns.
enum { kValue = 2, kScale = 4, kSource = 5, kPicture = 6 };

// A JPEG of the test pattern; a density of 0 states none.
std::string writeJpeg(const testing::TempDir& dir, const std::string& name, int width, int height, int dpi) {
    testing::JpegRecipe r;
    r.width = width;
    r.height = height;
    // A dpi of 0 writes JFIF unit 0, which states no density; 1 then fills both density fields in
    // place of a real value.
    r.densityUnit = dpi > 0 ? 1 : 0;
    r.xDensity = r.yDensity = dpi > 0 ? dpi : 1;
    const std::string path = dir.file(name);
    testing::writeFile(path, testing::makeJpeg(r));
    return path;
}

// A file named as a picture that no decoder takes.
std::string writeBroken(const testing::TempDir& dir, const std::string& name) {
    const std::string path = dir.file(name);
    // Thirteen bytes of text that begin no picture format, so opening the file reports an error.
    testing::writeFile(path, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    return path;
}

// From scan2.jpg, Next reaches scan10.jpg because 10 counts after 2 as a number. scan3.txt is no
// picture and is never reached.
TEST(FolderMoves, NextAndPreviousStepInNaturalOrderAndStopAtTheEnds) {
    testing::TempDir dir;
    writeJpeg(dir, "scan1.jpg", 100, 80, 72);
    const std::string second = writeJpeg(dir, "scan2.jpg", 120, 90, 200);
    writeJpeg(dir, "scan10.jpg", 60, 40, 96);
    testing::writeFile(dir.file("scan3.txt"), {'x'});
    SeriesWindow w;
    w.open(second);
    const struct {
        const char* what;
        std::function<void(SeriesWindow&)> move;
        const char* shown;
    } steps[] = {
        {"next: numbers as numbers", &SeriesWindow::next, "scan10.jpg"},
        {"next at the end", &SeriesWindow::next, "scan10.jpg"},
        {"previous", &SeriesWindow::previous, "scan2.jpg"},
        {"previous again", &SeriesWindow::previous, "scan1.jpg"},
        {"previous at the start", &SeriesWindow::previous, "scan1.jpg"},
    };
    // Before each move, the repaint count and the dialog's file name are noted, so that a move
    // that stays put can be told from one that reopens the same picture.
    for (const auto& step : steps) {
        const int repaintsBefore = w.repaints.count();
        const std::string dialogBefore = w.f.OpenPictureDialog1.fileName();
        step.move(w);
        EXPECT_EQ(w.shown(), step.shown) << step.what;
        // After a move the dialog names the picture on display, just as if the user had chosen it
        // there.
        EXPECT_EQ(w.f.OpenPictureDialog1.fileName(), dir.file(step.shown)) << step.what << ": as the dialog's choice";
        // Only when the dialog already named the expected file, that is at an end, must the window
        // repaint nothing at all.
        if (dialogBefore == dir.file(step.shown)) {
            EXPECT_EQ(w.repaints.count(), repaintsBefore) << step.what << ": nothing happens";
        }
    }
    EXPECT_TRUE(w.errors.empty());
}

TEST(FolderMoves, WithoutAPictureNothingHappens) {
    SeriesWindow w, untouched;
    // With no picture open there is no folder to move in: both moves leave the window just like
    // one that was never touched.
    w.next();
    w.previous();
    EXPECT_TRUE(w.errors.empty());
    EXPECT_EQ(w.f.OpenPictureDialog1.fileName(), "");
    testing::expectSameWindow(w, untouched, "no picture");
}

// The picture reached by a move is the one the dialog would have opened:
// its density, its view, a new history; the results made before stay.
TEST(FolderMoves, AMoveOpensThePictureAsTheDialogDoes) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "a.jpg", 100, 80, 72);
    const std::string second = writeJpeg(dir, "b.jpg", 130, 70, 200);
    SeriesWindow moved, dialog;
    // Both windows open the same picture and measure one segment, so they start alike.
    for (SeriesWindow* w : {&moved, &dialog}) {
        w->open(first);
        w->measureSegment();
    }
    moved.next();
    // One window reaches b.jpg by Next, the other through the dialog. Everything shown must match,
    // including the density of 200 taken from b.jpg.
    dialog.open(second);
    EXPECT_EQ(moved.shown(), "b.jpg");
    EXPECT_EQ(moved.f.SpinEdit1.text(), "200");
    testing::expectSameWindow(moved, dialog, "moved to the next picture");
    // An undo in each window must act alike, which shows the move also began a new history. The
    // a.jpg row stays as the table's only row.
    for (SeriesWindow* w : {&moved, &dialog}) w->f.userUndoPress();
    testing::expectSameWindow(moved, dialog, "an undo after the move");
    EXPECT_EQ(moved.f.ResultsTable.cells().size(), 1u) << "the row of the picture before stays";
}

TEST(FolderMoves, AFailingPictureIsReportedAndTheNextMoveGoesPastIt) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "p1.jpg", 100, 80, 72);
    writeBroken(dir, "p2.jpg");
    writeJpeg(dir, "p3.jpg", 90, 60, 150);
    SeriesWindow w, before;
    for (SeriesWindow* x : {&w, &before}) {
        x->open(first);
        x->measureSegment();
    }
    // Moving onto the broken p2.jpg reports one error and puts the window back as it was on
    // p1.jpg.
    w.next();
    ASSERT_EQ(w.errors.size(), 1u) << "p2.jpg is no picture";
    testing::expectSameWindow(w, before, "the window as it was");
    // The next move starts from the failed file's place, not from p1.jpg, so it passes p2.jpg and
    // reaches p3.jpg.
    w.next();
    EXPECT_EQ(w.shown(), "p3.jpg") << "past the failed picture";
    // Going back from p3.jpg lands on p2.jpg again: a second error, and p3.jpg stays on display.
    w.previous();
    EXPECT_EQ(w.errors.size(), 2u);
    EXPECT_EQ(w.shown(), "p3.jpg");
    // A further Previous starts from p2.jpg's place and reaches p1.jpg.
    w.previous();
    EXPECT_EQ(w.shown(), "p1.jpg");

    // Another opening starts the moves afresh from the picture it leaves on
    // display, even when it fails.
    w.next();
    // From p1.jpg, Next fails on p2.jpg again: the third error.
    ASSERT_EQ(w.errors.size(), 3u);
    w.open(dir.file("gone.jpg"));
    ASSERT_EQ(w.errors.size(), 4u);
    // After the failed opening of gone.jpg, Next counts from p1.jpg, still on display. That
    // reaches p2.jpg again, not p1.jpg as gone.jpg's own place would.
    w.next();
    EXPECT_EQ(w.errors.size(), 5u) << "from p1.jpg, on display: p2.jpg again";
}

TEST(FolderMoves, APictureRemovedWhileShownStillHasItsPlace) {
    testing::TempDir dir;
    writeJpeg(dir, "p1.jpg", 40, 30, 72);
    const std::string middle = writeJpeg(dir, "p2.jpg", 40, 30, 72);
    writeJpeg(dir, "p3.jpg", 40, 30, 72);
    SeriesWindow w;
    w.open(middle);
    std::filesystem::remove(middle);
    w.next();
    EXPECT_EQ(w.shown(), "p3.jpg");
    writeJpeg(dir, "p2.jpg", 40, 30, 72);
    w.previous();
    EXPECT_EQ(w.shown(), "p2.jpg") << "a file added meanwhile counts";
    EXPECT_TRUE(w.errors.empty());
}

// A window that shows pictures while they decode, with a decoding that
// fails once a picture `failingHeight` rows high has been shown whole.
struct DecodingWindow : SeriesWindow {
    explicit DecodingWindow(int failingHeight) : failingHeight_(failingHeight) {
        // The window shows rows as the decoding publishes them, so a picture can appear whole
        // before its decoding fails.
        desktop.decodingShown = true;
        desktop.decoder = [this](const Picture& picture, const RowTarget& target, DecodeProgress& progress) {
            // Pictures of any other height decode as usual.
            if (picture.height() != failingHeight_) return picture.decodeRowsInto(target, progress);
            const Bitmap whole = picture.decode();
            // The whole picture is copied row by row at 3 bytes a pixel and published at once, so
            // the window can show it complete.
            const std::size_t width = static_cast<std::size_t>(whole.width()) * 3;
            for (int y = 0; y < whole.height(); ++y)
                std::memcpy(target.pixels + target.bytesPerLine * static_cast<std::size_t>(y), whole.scanLine(y), width);
            progress.publishRows(whole.height());
            while (!shown_ && !progress.abandoned()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Thrown once the window has shown the picture, or once the opening is abandoned. The
            // test expects the message "Erreur JPEG #36".
            throw EJpegError(36);
        };
    }
    // Advances the opening to its end (10 s at most), the failing picture
    // failing once the window shows it.
    void settle() {
        // At most 10000 rounds of about 1 ms each. Each round advances the opening and marks
        // shown_ once the failing picture's height is on display, which releases the decoding
        // thread to throw.
        for (int i = 0; i < 10000 && f.openingInProgress(); ++i) {
            f.userAdvanceOpening();
            if (f.shownPicture().height() == failingHeight_) shown_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // An ASSERT in a helper returns only from settle; the test itself goes on.
        ASSERT_FALSE(f.openingInProgress());
    }

private:
    int failingHeight_;
    // Atomic because the decoding thread polls it while the test thread sets it.
    std::atomic<bool> shown_{false};
};

// p2.jpg, 90 rows high, fails only after it was shown whole. The window must return to p1.jpg as a
// plain window left on p1.jpg shows it. The next move then passes p2.jpg and reaches p3.jpg with
// no further error.
TEST(FolderMoves, APictureFailingAfterItWasShownIsGonePastToo) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "p1.jpg", 100, 80, 72);
    writeJpeg(dir, "p2.jpg", 100, 90, 200);
    writeJpeg(dir, "p3.jpg", 100, 60, 150);
    DecodingWindow w(90);
    SeriesWindow before;
    w.open(first);
    w.settle();
    before.open(first);
    w.next();
    w.settle();
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_EQ(w.errors[0], "Erreur JPEG #36");
    testing::expectSameWindow(w, before, "put back");
    w.next();
    w.settle();
    EXPECT_EQ(w.shown(), "p3.jpg");
    EXPECT_EQ(w.errors.size(), 1u);
}

// Each kind of scale in force, set on the first picture of a series.
struct ScaleCase {
    const char* what;
    int firstDpi;  // 0: the first picture states none
    std::function<void(SeriesWindow&)> set;
    const char* source;  // the results table's source of the scale
};

// The default case states no density in s1.jpg, so the scale falls back to 300 DPI. The other
// cases set the scale on a picture of 72 DPI.
const ScaleCase kScaleCases[] = {
    {"the first file's density", 72, nullptr, "File density: 72 DPI"},
    {"the default density", 0, nullptr, "Default: 300 DPI"},
    {"a typed density", 72, [](SeriesWindow& w) { testing::selectAllAndType(w.f.SpinEdit1, "150"); },
     "Typed: 150 DPI"},
    {"a manual calibration", 72, [](SeriesWindow& w) { w.calibrate(25); }, "Manual scale: 25 mm over 100 pixels"},
};

// What shows the scale in force.
struct ScaleShown {
    Scale scale;
    std::string field, label3;
    bool densityChecked, calibrationChecked;
    // The defaulted comparison covers the scale and all four controls, so any change to one of
    // them fails the match.
    friend bool operator==(const ScaleShown&, const ScaleShown&) = default;
};

ScaleShown scaleShown(SeriesWindow& w) {
    return {w.session.scale(), w.f.SpinEdit1.text(), w.f.Label3.caption(), w.f.RadioButton1.checked(),
            w.f.RadioButton2.checked()};
}

// With the scale kept, each move must leave the scale's display unchanged, and each measure of the
// same 100 pixels must give the same length from the same source.
TEST(KeepScale, EachKindOfScaleStaysThroughTheSeriesAndAFailingPicture) {
    for (const ScaleCase& c : kScaleCases) {
        testing::TempDir dir;
        const std::string first = writeJpeg(dir, "s1.jpg", 100, 80, c.firstDpi);
        writeJpeg(dir, "s2.jpg", 120, 90, 200);
        writeBroken(dir, "s3.jpg");
        writeJpeg(dir, "s4.jpg", 70, 50, 96);
        SeriesWindow w;
        w.open(first);
        if (c.set) c.set(w);
        w.f.KeepScaleButton.userClick();
        w.measureSegment();
        const ScaleShown kept = scaleShown(w);
        const std::vector<std::string> firstRow = w.lastRow();
        EXPECT_EQ(firstRow[kSource], c.source) << c.what;

        // s2.jpg appears twice: the move onto the broken s3.jpg fails and leaves s2.jpg shown; the
        // move after that goes past s3.jpg to s4.jpg.
        for (const char* expected : {"s2.jpg", "s2.jpg", "s4.jpg"}) {
            const std::string where = std::string(c.what) + ", on to " + expected;
            w.next();
            EXPECT_EQ(w.shown(), expected) << where;
            EXPECT_TRUE(scaleShown(w) == kept) << where << ": the field shows " << w.f.SpinEdit1.text();
            w.measureSegment();
            EXPECT_EQ(w.lastRow()[kPicture], expected) << where;
            EXPECT_EQ(w.lastRow()[kSource], firstRow[kSource]) << where;
            EXPECT_EQ(w.lastRow()[kValue], firstRow[kValue]) << where << ": the same 100 pixels, the same length";
        }
        EXPECT_EQ(w.errors.size(), 1u) << c.what << ": s3.jpg is no picture";

        // Up again, the next opening takes its file's density.
        w.f.KeepScaleButton.userClick();
        // With keeping switched off, the way back from s4.jpg first fails on s3.jpg.
        w.previous();
        ASSERT_EQ(w.errors.size(), 2u) << c.what;
        // s2.jpg then opens with its own 200 DPI and the density button checked, whichever kind of
        // scale was kept before.
        w.previous();
        EXPECT_EQ(w.shown(), "s2.jpg") << c.what;
        EXPECT_EQ(w.f.SpinEdit1.text(), "200") << c.what;
        EXPECT_TRUE(w.f.RadioButton1.checked()) << c.what;
        w.measureSegment();
        EXPECT_EQ(w.lastRow()[kSource], "File density: 200 DPI") << c.what;
    }
}

// A calibration kept while s2.jpg fails after being shown stays as it was once s1.jpg is put back.
TEST(KeepScale, AKeptScaleStaysWhenThePictureFailsAfterItWasShown) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "s1.jpg", 100, 80, 72);
    writeJpeg(dir, "s2.jpg", 100, 90, 200);
    DecodingWindow w(90);
    w.open(first);
    w.settle();
    w.calibrate(25);
    w.f.KeepScaleButton.userClick();
    const ScaleShown kept = scaleShown(w);
    w.next();
    w.settle();
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_EQ(w.shown(), "s1.jpg");
    EXPECT_TRUE(scaleShown(w) == kept);
}

TEST(KeepScale, TheFirstPictureTakesItsFilesDensity) {
    testing::TempDir dir;
    SeriesWindow w;
    // Switched on before any picture is open, keeping has nothing to keep: the first picture still
    // takes its file's 72 DPI.
    w.f.KeepScaleButton.userClick();
    w.open(writeJpeg(dir, "s1.jpg", 100, 80, 72));
    EXPECT_EQ(w.f.SpinEdit1.text(), "72");
    w.measureSegment();
    EXPECT_EQ(w.lastRow()[kSource], "File density: 72 DPI");
}

// Reset scale still goes to the density of the picture on display.
TEST(KeepScale, ResetScaleTakesTheDensityOfThePictureShown) {
    testing::TempDir dir;
    SeriesWindow w;
    w.open(writeJpeg(dir, "s1.jpg", 100, 80, 72));
    writeJpeg(dir, "s2.jpg", 100, 80, 200);
    w.calibrate(25);
    w.f.KeepScaleButton.userClick();
    w.next();
    // The kept calibration is still in force on s2.jpg, yet Button2 sets the density from s2.jpg's
    // file, 200 DPI.
    EXPECT_TRUE(w.f.RadioButton2.checked());
    w.f.Button2.userClick();
    EXPECT_EQ(w.f.SpinEdit1.text(), "200");
    w.measureSegment();
    EXPECT_EQ(w.lastRow()[kSource], "File density: 200 DPI");
}

}  // namespace
}  // namespace tolvara
