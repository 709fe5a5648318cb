// PNG and TIFF pictures opened as the window opens pictures: shown by rows
// as they decode, ending as a whole decoding, and put back when they fail
// after their rows were shown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"
#include "support/recorded_window.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

// A recorded window that either shows a picture while it decodes or only once it is whole. It can
// also be given a row decoder in place of the default one, so a test can wrap the real decoding.
struct Window : testing::RecordedWindow {
    // Shown while it decodes when `whileDecoding`, as the Qt window does.
    explicit Window(bool whileDecoding, StreamingDecode::RowDecoder decoder = {}) {
        desktop.decodingShown = whileDecoding;
        desktop.decoder = std::move(decoder);
        // A view 30 pixels high: at 30 % it shows the top 100 rows.
        f.ScrollBox1.setClientSize(200, 30);
    }
    // Steps the opening one round at a time with a 1 ms pause, for at most 10000 rounds, which is
    // at least 10 seconds of waiting. The assertion then fails the test if the condition still
    // does not hold, instead of letting it wait forever.
    void advanceUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            f.userAdvanceOpening();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    // Returns only once no opening is in progress, whether the decoding ended or failed, so the
    // presses that follow always act on a settled window.
    void open(const std::string& path) {
        f.userOpenPicture(path);
        advanceUntil([this] { return !f.openingInProgress(); });
    }
};

// The PNG pHYs chunk counts pixels per metre: 3937 × 0.0254 ≈ 100, the number the density field is
// later expected to read.
std::vector<std::uint8_t> png(int width, int height) {
    testing::PngRecipe r;
    r.width = width;
    r.height = height;
    r.color = testing::PngColor::Rgba;
    r.phys = true;
    r.xPixelsPerUnit = r.yPixelsPerUnit = 3937;  // 100 DPI
    return testing::makePng(r);
}

// Given the same 100 DPI as the PNG, so both formats end with the same "100" in the density field.
// Tiles of 32 over 400 × 600 pixels make 13 × 19 tiles, the last ones only partly filled.
std::vector<std::uint8_t> tiff(int width, int height) {
    testing::TiffRecipe r;
    r.width = width;
    r.height = height;
    r.compression = 5;  // LZW
    r.tileSize = 32;
    r.resolution = true;
    r.xResolution = 100;
    return testing::makeTiff(r);
}

// Each file is opened twice: by a window shown by rows and by one that waits for the whole
// decoding. Both windows get the same two presses and must end alike, and the window shown by rows
// must report no error.
TEST(RowsWhileDecoding, EndAsTheWholeDecodingOpensThem) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } files[] = {{"p.png", png(400, 600)}, {"p.tif", tiff(400, 600)}};
    for (const auto& file : files) {
        testing::TempDir dir;
        const std::string path = dir.file(file.name);
        testing::writeFile(path, file.bytes);
        Window shownByRows(true), whole(false);
        for (Window* w : {&shownByRows, &whole}) {
            w->open(path);
            w->press(0, 0);
            w->press(30, 0);
        }
        EXPECT_TRUE(shownByRows.errors.empty()) << file.name;
        EXPECT_EQ(shownByRows.f.SpinEdit1.text(), "100") << file.name;
        testing::expectSameWindow(shownByRows, whole, file.name);
    }
}

TEST(RowsWhileDecoding, APngFailingAfterItsRowsWereShownPutsTheWindowBack) {
    testing::TempDir dir;
    testing::JpegRecipe r;
    r.width = 300;
    r.height = 200;
    const std::string old = dir.file("old.jpg");
    testing::writeFile(old, testing::makeJpeg(r));
    const std::vector<std::uint8_t> whole = png(400, 600);
    const std::string cut = dir.file("cut.png");
    // The PNG IEND chunk is an empty chunk of exactly 12 bytes (length, type, CRC), so cutting 12
    // bytes removes just that chunk and the decoding fails at the very end.
    testing::writeFile(cut, std::vector<std::uint8_t>(whole.begin(), whole.end() - 12));  // no IEND

    // The real decoding, its error held until the window has shown the rows.
    std::atomic<bool> shown{false};
    // Holds any decoding error until `shown` is set or the opening is abandoned. This way the
    // failure comes only after the rows are on screen and have been pressed on, which is the case
    // the put-back must undo.
    Window w(true, [&](const Picture& p, const RowTarget& t, DecodeProgress& progress) {
        try {
            p.decodeRowsInto(t, progress);
        } catch (...) {
            while (!shown && !progress.abandoned()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw;
        }
    });
    Window expected(false);
    for (Window* x : {&w, &expected}) {
        x->open(old);
        x->press(0, 0);
        x->press(30, 0);
    }
    w.f.userOpenPicture(cut);
    // A height of 600 means the cut PNG, not the 200-high JPEG, is now on screen.
    w.advanceUntil([&] { return w.f.shownPicture().height() == 600; });
    EXPECT_EQ(w.f.SpinEdit1.text(), "100") << "shown with its density";
    // This press lands on the picture that will fail, so it too must vanish when the window is put
    // back.
    w.press(3, 3);
    // Releases the held error, so the opening can fail from here on.
    shown = true;
    w.advanceUntil([&] { return !w.f.openingInProgress(); });
    ASSERT_EQ(w.errors.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the French PNG prefix.
    EXPECT_EQ(w.errors[0].rfind("Erreur PNG : ", 0), 0u) << w.errors[0];
    // The window that only opened old.jpg and pressed twice is what the failed opening must leave.
    testing::expectSameWindow(w, expected, "put back");
}

}  // namespace
}  // namespace tolvara
