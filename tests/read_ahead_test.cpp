// The next picture of the folder read ahead: what a move to it shows, the
// direction it follows, what it leaves alone, its priority, and its end
// when another opening comes or the window goes.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/file_name.h"
#include "support/exif_writer.h"
#include "support/jpeg_writer.h"
#include "support/keyboard.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"
#include "support/recorded_window.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

std::string writeJpeg(const testing::TempDir& dir, const std::string& name, int width, int height, int dpi) {
    testing::JpegRecipe r;
    r.width = width;
    r.height = height;
    r.xDensity = r.yDensity = dpi;
    const std::string path = dir.file(name);
    testing::writeFile(path, testing::makeJpeg(r));
    return path;
}

// Waits for `done` (10 s at most).
bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// A window that shows pictures as they decode, as the Qt window does.
struct Window : testing::RecordedWindow {
    explicit Window(StreamingDecode::RowDecoder decoder = {}) {
        desktop.decodingShown = true;
        desktop.decoder = std::move(decoder);
    }
    void open(const std::string& path) {
        chosen = path;
        f.Button1.userClick();
        settle();
    }
    void settle() {
        ASSERT_TRUE(waitFor([this] {
            f.userAdvanceOpening();
            return !f.openingInProgress();
        }));
    }
    // Reads ahead and waits for the decoding to end.
    void readAheadWhole() {
        f.userReadAhead();
        ASSERT_TRUE(waitFor([this] { return f.readAheadSettled(); }));
    }
    std::string shown() const { return fileNameOf(session.picturePath()); }
};

// A decoding that runs until it is abandoned, telling what it saw.
struct EndlessDecoder {
    std::atomic<bool> running{false}, sawAbandon{false};
    StreamingDecode::RowDecoder decoder() {
        return [this](const Picture&, const RowTarget&, DecodeProgress& progress) {
            running = true;
            while (!progress.abandoned()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawAbandon = true;
            throw DecodeAbandoned();
        };
    }
};

TEST(ReadAhead, AMoveToThePictureReadAheadShowsItAtOnceAsTheDialogWould) {
    for (const bool keepScale : {false, true}) {
        const std::string what = keepScale ? "the scale kept" : "the file's density";
        testing::TempDir dir;
        const std::string first = writeJpeg(dir, "a1.jpg", 300, 200, 72);
        const std::string second = writeJpeg(dir, "a2.jpg", 340, 260, 200);
        {
            // Measured before: its measures file beside it, which its opening reads.
            Window before;
            before.open(second);
            before.f.RadioGroup1.userSelect(kAngleMode);
            for (const auto& [x, y] : {std::pair{10, 10}, {40, 10}, {40, 50}}) before.press(x, y);
            before.f.SaveMeasuresButton.userClick();
            ASSERT_TRUE(before.errors.empty()) << what;
        }
        Window moved, dialog;
        for (Window* w : {&moved, &dialog}) {
            w->open(first);
            testing::selectAllAndType(w->f.SpinEdit1, "150");
            if (keepScale) w->f.KeepScaleButton.userClick();
            w->f.RadioGroup1.userSelect(kSegmentMode);
            w->press(0, 0);
            w->press(30, 0);
        }
        moved.readAheadWhole();
        EXPECT_EQ(moved.f.readingAhead(), second) << what;
        moved.f.NextPictureButton.userClick();
        // No advance asked: the picture is on display as the click returns.
        EXPECT_FALSE(moved.f.openingInProgress()) << what;
        EXPECT_EQ(moved.shown(), "a2.jpg") << what;
        dialog.open(second);
        EXPECT_TRUE(moved.errors.empty()) << what;
        testing::expectSameWindow(moved, dialog, what);
        EXPECT_EQ(moved.f.ResultsTable.cells().size(), 2u) << what << ": the row measured here and the file's";
        EXPECT_EQ(moved.session.image().facts().statedDensityDpi, 200) << what;
        EXPECT_EQ(moved.f.OpenPictureDialog1.fileName(), second) << what;
        // A fresh history: an undo has nothing to take back on either.
        for (Window* w : {&moved, &dialog}) w->f.userUndoPress();
        testing::expectSameWindow(moved, dialog, what + ", after an undo");
    }
}

TEST(ReadAhead, FollowsTheDirectionOfTheLastMove) {
    testing::TempDir dir;
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) writeJpeg(dir, name, 40, 30, 72);
    Window w;
    w.open(dir.file("p2.jpg"));
    w.f.userReadAhead();
    EXPECT_EQ(w.f.readingAhead(), dir.file("p3.jpg")) << "next, before any move";
    w.f.PreviousPictureButton.userClick();
    w.settle();
    EXPECT_EQ(w.f.readingAhead(), std::nullopt) << "dropped by the opening of another";
    w.f.userReadAhead();
    EXPECT_EQ(w.f.readingAhead(), std::nullopt) << "p1.jpg is the first";
    w.f.NextPictureButton.userClick();
    w.settle();
    w.f.userReadAhead();
    EXPECT_EQ(w.f.readingAhead(), dir.file("p3.jpg"));
}

// A move to a picture still being read ahead takes its decoding over: it
// shows as it decodes, and ends as the dialog's opening.
TEST(ReadAhead, AMoveDuringTheReadingAheadTakesItsDecodingOver) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "b1.jpg", 200, 150, 72);
    const std::string second = writeJpeg(dir, "b2.jpg", 400, 300, 96);
    std::atomic<bool> gate{false};
    std::atomic<int> decodings{0};
    Window moved([&](const Picture& picture, const RowTarget& target, DecodeProgress& progress) {
        if (picture.height() != 300) return picture.decodeRowsInto(target, progress);
        ++decodings;
        while (!gate && !progress.abandoned()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        picture.decodeRowsInto(target, progress);
    });
    Window dialog;
    for (Window* w : {&moved, &dialog}) w->open(first);
    moved.f.userReadAhead();
    ASSERT_TRUE(waitFor([&] { return decodings == 1; }));
    moved.f.NextPictureButton.userClick();
    EXPECT_TRUE(moved.f.openingInProgress());
    gate = true;
    moved.settle();
    dialog.open(second);
    EXPECT_EQ(decodings, 1) << "decoded once";
    testing::expectSameWindow(moved, dialog, "taken over");
}

TEST(ReadAhead, AnotherOpeningOrClosingTheWindowStopsIt) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "c1.jpg", 40, 30, 72);
    writeJpeg(dir, "c2.jpg", 50, 30, 72);
    const std::string other = writeJpeg(dir, "other.jpg", 60, 30, 72);
    for (const bool closing : {false, true}) {
        EndlessDecoder endless;
        auto w = std::make_unique<Window>([&](const Picture& p, const RowTarget& t, DecodeProgress& progress) {
            if (p.width() == 50) return endless.decoder()(p, t, progress);
            p.decodeRowsInto(t, progress);
        });
        w->open(first);
        w->f.userReadAhead();
        ASSERT_TRUE(waitFor([&] { return endless.running.load(); }));
        if (closing) {
            w.reset();
        } else {
            w->open(other);
            EXPECT_EQ(w->shown(), "other.jpg");
            EXPECT_EQ(w->f.readingAhead(), std::nullopt);
        }
        // Waited for: its thread has seen the abandon before the opening or
        // the window went on.
        EXPECT_TRUE(endless.sawAbandon) << (closing ? "closing" : "another opening");
    }
}

TEST(ReadAhead, RunsAtTheLowestPriority) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "d1.jpg", 40, 30, 72);
    writeJpeg(dir, "d2.jpg", 50, 30, 72);
    std::atomic<int> policy{-1};
    Window w([&](const Picture& p, const RowTarget& t, DecodeProgress& progress) {
        if (p.width() == 50) policy = sched_getscheduler(0);
        p.decodeRowsInto(t, progress);
    });
    w.open(first);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER) << "the window's own decoding";
    w.readAheadWhole();
    EXPECT_EQ(policy, SCHED_IDLE);
}

// Read ahead: the pictures decoded row by row, which stop at once when
// abandoned. The others are left to the move's own opening, which opens or
// reports them as ever.
TEST(ReadAhead, OnlyPicturesDecodedRowByRowAreReadAhead) {
    auto png = [](bool interlaced) {
        testing::PngRecipe r;
        r.width = 30;
        r.height = 20;
        r.interlaced = interlaced;
        return testing::makePng(r);
    };
    testing::TiffRecipe tiff;
    tiff.width = 30;
    tiff.height = 20;
    const struct {
        const char* what;
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool readAhead, opens;
    } cases[] = {
        {"a PNG not interlaced", "n.png", png(false), true, true},
        {"an interlaced PNG", "n.png", png(true), false, true},
        {"a TIFF", "n.tif", testing::makeTiff(tiff), true, true},
        {"a damaged JPEG", "n.jpg", {0xff, 0xd8, 0xff}, false, false},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        const std::string first = writeJpeg(dir, "m.jpg", 40, 30, 72);
        testing::writeFile(dir.file(c.name), c.bytes);
        // Counts the decodings row by row of the next picture: the
        // others decode whole, without it.
        std::atomic<int> decodings{0};
        Window w([&](const Picture& p, const RowTarget& t, DecodeProgress& progress) {
            if (p.width() == 30) ++decodings;
            p.decodeRowsInto(t, progress);
        });
        w.open(first);
        w.readAheadWhole();
        EXPECT_EQ(decodings, c.readAhead ? 1 : 0) << c.what;
        w.f.NextPictureButton.userClick();
        if (c.readAhead) {
            EXPECT_FALSE(w.f.openingInProgress()) << c.what << ": shown at once";
        }
        w.settle();
        EXPECT_EQ(w.shown(), c.opens ? c.name : "m.jpg") << c.what;
        EXPECT_EQ(w.errors.size(), c.opens ? 0u : 1u) << c.what;
        EXPECT_EQ(decodings, c.readAhead ? 1 : 0) << c.what << ": decoded once";
    }
}

// A picture whose camera turned it is read ahead as stored while the
// rotation toggle is up; the toggle pressed meanwhile, the move opens it
// turned, as the dialog would now.
TEST(ReadAhead, AToggledRotationOpensThePictureAsItNowSays) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "r1.jpg", 40, 30, 72);
    testing::ExifRecipe exif;
    exif.orientation = 6;  // stored lying on its side
    testing::JpegRecipe turned;
    turned.width = 64;
    turned.height = 48;
    turned.app1 = testing::makeExifApp1(exif);
    const std::string second = dir.file("r2.jpg");
    testing::writeFile(second, testing::makeJpeg(turned));
    Window moved, dialog;
    for (Window* w : {&moved, &dialog}) w->open(first);
    moved.readAheadWhole();
    ASSERT_EQ(moved.f.readingAhead(), second);
    for (Window* w : {&moved, &dialog}) w->f.OrientationButton.userClick();
    moved.f.NextPictureButton.userClick();
    moved.settle();
    dialog.open(second);
    EXPECT_EQ(moved.session.bitmap().width(), 48) << "upright";
    testing::expectSameWindow(moved, dialog, "turned");
}

TEST(ReadAhead, TakesAtMostAQuarterOfTheMemoryAvailable) {
    const struct {
        std::uint64_t bytes, available;
        bool fits;
    } cases[] = {{100, 400, true}, {101, 400, false}, {0, 0, true}, {1, 3, false}, {1ull << 40, 1ull << 42, true}};
    for (const auto& c : cases) EXPECT_EQ(fitsReadAhead(c.bytes, c.available), c.fits) << c.bytes << " of " << c.available;
}

}  // namespace
}  // namespace tolvara
