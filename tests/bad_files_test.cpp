// Broken and hostile files opened through the open-image command, as the
// user would: after a good picture, each must give its exact error (or open),
// keep the previous picture on failure, leave the measurement state as the
// command's step that failed leaves it, and be done at once.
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
        f.guard.report = [this](const std::string& m) { errors.push_back(m); };
        f.OpenPictureDialog1.chooser = [this](const std::string&) -> std::optional<std::string> {
            if (deleteOnChoosing) ::unlink(chosen.c_str());
            return chosen;
        };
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
        ASSERT_EQ(unit.b.width(), kGoodWidth);
        goodCorner = unit.b.pixel(0, 0);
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

    MeasureState& s() { return unit.state; }

    static constexpr int kGoodWidth = 50;
    static constexpr int kGoodHeight = 40;
    Unit1 unit;
    TForm1 f{unit};
    std::vector<std::string> errors;
    std::string chosen;
    bool deleteOnChoosing = false;
    TempDir dir;
    std::string good;
    std::uint32_t goodCorner = 0;
};

TEST_F(BadFiles, EachCaseGivesItsErrorOrOpensAndFailuresKeepThePreviousPicture) {
    std::vector<BadFileCase> cases = testing::badFileCases();
    for (BadFileCase& c : testing::badPngTiffCases()) cases.push_back(std::move(c));
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.declaredBitmapBytes && fitsInMemory(c.declaredBitmapBytes, availableMemoryBytes())) {
            std::cout << "[   NOTE   ] " << c.name << " not run: this machine has room for its picture\n";
            continue;
        }
        openGoodAndMeasure();
        const std::string path = dir.file(c.name);
        testing::createBadFile(c, path);
        const double seconds = open(path, c.kind == BadFileKind::Deleted);
        EXPECT_LT(seconds, kHangSeconds);
        EXPECT_EQ(f.OpenPictureDialog1.fileName(), path);

        if (c.outcome == BadFileOutcome::Opens) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            ASSERT_EQ(unit.b.width(), c.width);
            ASSERT_EQ(unit.b.height(), c.height);
            if (c.checkPixel) {
                EXPECT_LE(channelDistance(unit.b.pixel(c.pixelX, c.pixelY), c.colour), c.tolerance)
                    << std::hex << unit.b.pixel(c.pixelX, c.pixelY) << " instead of " << c.colour;
            }
            // The open-image reset: nothing measured, the file's density scale.
            EXPECT_EQ(f.SpinEdit1.text(), std::to_string(c.dpi));
            EXPECT_TRUE(f.RadioButton1.checked());
            EXPECT_EQ(s().debut, kUnsetPoint);
            EXPECT_TRUE(s().segments.empty());
            EXPECT_EQ(s().echelle, static_cast<double>(25.4L / c.dpi));
            EXPECT_EQ(s().echelle2, kNoScale);
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], testing::expectedMessage(c, path));
            // The previous picture is still the one shown.
            EXPECT_EQ(unit.b.width(), kGoodWidth);
            EXPECT_EQ(unit.b.height(), kGoodHeight);
            EXPECT_EQ(unit.b.pixel(0, 0), goodCorner);
            EXPECT_EQ(s().echelle2, kNoScale);
            if (c.outcome == BadFileOutcome::FailsToLoad) {
                // Stopped before the density was read: nothing changed.
                EXPECT_EQ(f.SpinEdit1.text(), "200");
                EXPECT_TRUE(f.RadioButton2.checked());
                EXPECT_EQ(s().debut, (TPoint{3, 3}));
                EXPECT_EQ(s().segments.size(), 1u);
                EXPECT_EQ(s().echelle, kNoScale);
            } else {
                // The file's density reached the DPI field, whose handlers
                // checked the DPI button and cleared the measurement.
                EXPECT_EQ(f.SpinEdit1.text(), std::to_string(c.dpi));
                EXPECT_TRUE(f.RadioButton1.checked());
                EXPECT_EQ(s().debut, kUnsetPoint);
                EXPECT_TRUE(s().segments.empty());
                EXPECT_EQ(s().echelle, static_cast<double>(25.4L / c.dpi));
            }
        }
        errors.clear();
    }
}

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
        const int widthBefore = unit.b.width(), heightBefore = unit.b.height();
        EXPECT_LT(open(path), kHangSeconds);
        if (errors.empty()) {
            EXPECT_EQ(unit.b.width(), unit.image.width()) << "round " << round;
            continue;
        }
        ++refused;
        ASSERT_EQ(errors.size(), 1u);
        ASSERT_EQ(errors[0].rfind("Erreur JPEG #", 0), 0u) << "round " << round << ": " << errors[0];
        EXPECT_EQ(unit.b.width(), widthBefore) << "round " << round;
        EXPECT_EQ(unit.b.height(), heightBefore) << "round " << round;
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
    EXPECT_EQ(unit.b.width(), kGoodWidth);
#ifdef TOLVARA_LEAK_CHECK
    // Non-zero when any memory of this process is lost so far, these errors'
    // included (the test command also runs the full check at exit).
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
}  // namespace tolvara
