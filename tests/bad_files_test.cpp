// Broken and hostile files opened through the open-image command, as the
// user would: after a good picture and a measurement, each must give its exact
// error (or open) at once, and on failure leave the window exactly as a
// window that never saw the attempt.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "picture/page_memory.h"
#include "support/bad_files.h"
#include "support/bad_pictures.h"
#include "support/jpeg_writer.h"
#include "support/keyboard.h"
#include "support/recorded_window.h"
#include "ui/form/unit1.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TOLVARA_LEAK_CHECK 1
#endif

namespace tolvara {
namespace {

using testing::BadFileCase;
using testing::BadFileKind;
using testing::BadFileOutcome;
using testing::Bytes;
using testing::JpegRecipe;
using testing::TempDir;

// A generous bound: a case that takes this long is stuck, not slow.
constexpr double kHangSeconds = 10;

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)));
    return worst;
}

class BadFiles : public ::testing::Test {
protected:
    BadFiles() {
        desktop.report = [this](const std::string& m) { errors.push_back(m); };
        desktop.answer(f.OpenPictureDialog1, [this](const std::string&) -> std::optional<std::string> {
            if (deleteOnChoosing) ::unlink(chosen.c_str());
            return chosen;
        });
        f.userActivate();
        JpegRecipe recipe;
        recipe.width = kGoodWidth;
        recipe.height = kGoodHeight;
        recipe.xDensity = recipe.yDensity = 300;
        good = dir.file("good.jpg");
        testing::writeFile(good, testing::makeJpeg(recipe));
    }

    // Opens the good picture, then leaves a measurement in progress under the
    // manual scale: a DPI of 200 typed, a chain of one segment, a start point.
    void openGoodAndMeasure() {
        open(good);
        ASSERT_TRUE(errors.empty()) << errors[0];
        ASSERT_EQ(session.bitmap().width(), kGoodWidth);
        goodCorner = session.bitmap().pixel(0, 0);
        testing::selectAllAndType(f.SpinEdit1, "200");
        f.RadioButton2.userClick();
        s().segments.push_back(tsegment{{1, 1}, {4, 5}});
        s().debut = TPoint{3, 3};
        errors.clear();
    }

    // Runs the command on `path`; returns how long it took in seconds.
    double open(const std::string& path, bool deleted = false) {
        chosen = path;
        deleteOnChoosing = deleted;
        const auto start = std::chrono::steady_clock::now();
        f.Button1.userClick();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    MeasureState& s() { return session.state(); }

    static constexpr int kGoodWidth = 50;
    static constexpr int kGoodHeight = 40;
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f{session, desktop};
    std::vector<std::string> errors;
    std::string chosen;
    bool deleteOnChoosing = false;
    TempDir dir;
    std::string good;
    std::uint32_t goodCorner = 0;
};

using Window = testing::RecordedWindow;
using testing::expectSameWindow;

// The ways a file reaches the open-image command.
enum class Way { Dialog, ByName };  // Button1 and Ctrl+O; a drop and the command line

class BadFileOpened : public ::testing::TestWithParam<Way> {
protected:
    BadFileOpened() {
        JpegRecipe recipe;
        recipe.width = 100;
        recipe.height = 80;
        recipe.xDensity = recipe.yDensity = 300;
        good = dir.file("good.jpg");
        testing::writeFile(good, testing::makeJpeg(recipe));
    }

    void open(Window& w, const std::string& path, bool deleted = false) {
        if (GetParam() == Way::Dialog) {
            w.chosen = path;
            w.deleteOnChoosing = deleted;
            w.f.Button1.userClick();
        } else {
            if (deleted) ::unlink(path.c_str());
            w.f.userOpenPicture(path);
        }
    }

    // The good picture, then everything a failed opening could spoil: a DPI
    // typed, a manual calibration in force (the manual button checked), a
    // segment measured with it, a chain with its start point, the zoom moved.
    void measure(Window& w) {
        open(w, good);
        testing::selectAllAndType(w.f.SpinEdit1, "200");
        w.f.RadioGroup1.userSelect(kManualScaleMode);
        testing::selectAllAndType(w.f.SpinEdit2, "25");
        w.press(0, 0);
        w.press(12, 0);  // 40 picture pixels at 30 %
        w.f.RadioGroup1.userSelect(kSegmentMode);
        w.press(3, 3);
        w.press(9, 6);
        w.f.RadioGroup1.userSelect(kSegmentsMode);
        w.press(0, 0);
        w.press(6, 0);
        w.press(6, 6);
        w.f.TrackBar1.userMoveTo(60);
        ASSERT_EQ(w.errors, std::vector<std::string>{});
        ASSERT_TRUE(w.f.RadioButton2.checked());
        ASSERT_EQ(w.session.state().echelle, 25.0 / 40);
    }

    TempDir dir;
    std::string good;
};

TEST_P(BadFileOpened, EachCaseGivesItsErrorAndLeavesTheWindowAsItWasOrOpens) {
    std::vector<BadFileCase> cases = testing::badFileCases();
    for (BadFileCase& c : testing::badPngTiffCases()) cases.push_back(std::move(c));
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.declaredBitmapBytes && fitsInMemory(c.declaredBitmapBytes, availableMemoryBytes())) {
            std::cout << "[   NOTE   ] " << c.name << " not run: this machine has room for its picture\n";
            continue;
        }
        Window tried, untouched;
        measure(tried);
        measure(untouched);
        const std::string path = dir.file(c.name);
        testing::createBadFile(c, path);
        const auto start = std::chrono::steady_clock::now();
        open(tried, path, c.kind == BadFileKind::Deleted);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kHangSeconds);
        EXPECT_EQ(tried.f.OpenPictureDialog1.fileName(), path);

        if (c.outcome == BadFileOutcome::Opens) {
            EXPECT_EQ(tried.errors, std::vector<std::string>{});
            ASSERT_EQ(tried.session.bitmap().width(), c.width);
            ASSERT_EQ(tried.session.bitmap().height(), c.height);
            if (c.checkPixel) {
                EXPECT_LE(channelDistance(tried.session.bitmap().pixel(c.pixelX, c.pixelY), c.colour), c.tolerance)
                    << std::hex << tried.session.bitmap().pixel(c.pixelX, c.pixelY) << " instead of " << c.colour;
            }
            // The open-image reset: nothing measured, the file's density scale.
            const MeasureState& s = tried.session.state();
            EXPECT_EQ(tried.f.SpinEdit1.text(), std::to_string(c.dpi));
            EXPECT_TRUE(tried.f.RadioButton1.checked());
            EXPECT_EQ(s.debut, kUnsetPoint);
            EXPECT_TRUE(s.segments.empty());
            EXPECT_EQ(s.echelle, static_cast<double>(25.4L / c.dpi));
            EXPECT_EQ(s.echelle2, kNoScale);
            continue;
        }
        ASSERT_EQ(tried.errors, std::vector<std::string>{testing::expectedMessage(c, path)});
        expectSameWindow(tried, untouched, "after the error");
        // The presses before it are still there to take back.
        tried.f.userUndoPress();
        untouched.f.userUndoPress();
        expectSameWindow(tried, untouched, "then an undo");
        // Reset scale reads the picture on display, not the failed file.
        tried.f.Button2.userClick();
        untouched.f.Button2.userClick();
        expectSameWindow(tried, untouched, "then reset scale");
        EXPECT_EQ(tried.f.SpinEdit1.text(), "300");
        EXPECT_EQ(tried.errors.size(), 1u);
        // The dialog starts at the failed file: its neighbour is a click away.
        tried.chosen.reset();
        tried.f.Button1.userClick();
        EXPECT_EQ(tried.dialogStart, path);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfOpening, BadFileOpened, ::testing::Values(Way::Dialog, Way::ByName),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return info.param == Way::Dialog ? std::string("Dialog") : std::string("ByName");
                         });

// Whatever random bytes follow the start-of-image marker, the command ends
// with a JPEG error or a picture, never anything else, and at once.
TEST_F(BadFiles, RandomBytesAfterTheStartMarkerGiveAJpegErrorOrAPicture) {
    openGoodAndMeasure();
    std::mt19937 random(7);
    const std::string path = dir.file("noise.jpg");
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        Bytes bytes = {0xFF, 0xD8};
        const int size = static_cast<int>(random() % 2048);
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
        testing::writeFile(path, bytes);
        errors.clear();
        const int widthBefore = session.bitmap().width(), heightBefore = session.bitmap().height();
        EXPECT_LT(open(path), kHangSeconds);
        if (errors.empty()) {
            EXPECT_EQ(session.bitmap().width(), session.image().width()) << "round " << round;
            continue;
        }
        ++refused;
        ASSERT_EQ(errors.size(), 1u);
        ASSERT_EQ(errors[0].rfind("Erreur JPEG #", 0), 0u) << "round " << round << ": " << errors[0];
        EXPECT_EQ(session.bitmap().width(), widthBefore) << "round " << round;
        EXPECT_EQ(session.bitmap().height(), heightBefore) << "round " << round;
    }
    EXPECT_GT(refused, 0);
}

// The decoder reports a fatal error by jumping out of itself; the error must
// still reach the report as the program's error, at the header, at the start
// of decoding and in the middle of the scans, and leave nothing behind.
TEST_F(BadFiles, DecoderErrorsReachTheReportWithoutLeaking) {
    open(good);
    JpegRecipe flood;
    flood.progressive = flood.scanFlood = true;
    const struct { const char* name; Bytes bytes; std::string message; } cases[] = {
        {"header.jpg", {'G', 'I', 'F', '8', '9', 'a'}, "Erreur JPEG #53"},
        {"empty.jpg", {}, "Erreur JPEG #42"},
        {"scans.jpg", testing::makeJpeg(flood), "Erreur JPEG #16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        testing::writeFile(path, c.bytes);
        for (int round = 0; round < 20; ++round) {
            errors.clear();
            open(path);
            ASSERT_EQ(errors, std::vector<std::string>{c.message});
        }
    }
    EXPECT_EQ(session.bitmap().width(), kGoodWidth);
#ifdef TOLVARA_LEAK_CHECK
    // Non-zero when any memory of this process is lost so far, these errors'
    // included (the test command also runs the full check at exit).
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
}  // namespace tolvara
