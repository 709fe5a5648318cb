// Opening a picture while it decodes: the rows handed over as they complete,
// the window shown early and put back when the decoding fails, presses made
// meanwhile, and a decoding abandoned by another opening or by the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "picture/streaming_decode.h"
#include "session/opening.h"
#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "support/recorded_window.h"
#include "ui/form/unit1.h"

namespace tolvara {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool sameRows(const Bitmap& a, const Bitmap& b, int rows) {
    const std::size_t width = static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(Bitmap::bytesPerPixel(a.format()));
    for (int y = 0; y < rows; ++y)
        if (std::memcmp(a.scanLine(y), b.scanLine(y), width) != 0) return false;
    return true;
}

bool samePicture(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() && a.format() == b.format() && sameRows(a, b, a.height());
}

// Decodes `picture` in a StreamingDecode, checking on the way that the rows
// published never go back and are already the final ones; gives the result.
Bitmap decodeStreaming(const Picture& picture, const Bitmap& reference, const std::string& what) {
    StreamingDecode decode(picture);
    int seen = 0;
    while (!decode.finished()) {
        const int rows = decode.rowsReady();
        EXPECT_GE(rows, seen) << what;
        if (rows > seen) {
            EXPECT_TRUE(sameRows(decode.bitmap(), reference, rows)) << what << ": rows 0 ... " << rows;
            seen = rows;
        }
        std::this_thread::yield();
    }
    Bitmap whole = decode.finish();
    if (picture.decodesRowByRow()) {
        EXPECT_TRUE(whole.empty()) << what;
        EXPECT_EQ(decode.rowsReady(), picture.height()) << what;
        return decode.takeBitmap();
    }
    return whole;
}

TEST(StreamingDecode, GivesThePixelsOfTheWholeDecode) {
    testing::TempDir dir;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    auto jpeg = [](testing::JpegColor color, bool progressive, int restart) {
        testing::JpegRecipe r;
        r.width = 517;
        r.height = 389;
        r.color = color;
        r.progressive = progressive;
        r.restartInterval = restart;
        return testing::makeJpeg(r);
    };
    const Bytes colour = jpeg(testing::JpegColor::Rgb, false, 0);
    testing::PngRecipe png;
    png.width = 120;
    png.height = 90;
    const Case cases[] = {
        {"colour", colour},
        {"grey", jpeg(testing::JpegColor::Grey, false, 0)},
        {"cmyk", jpeg(testing::JpegColor::Cmyk, false, 0)},
        {"restart markers", jpeg(testing::JpegColor::Rgb, false, 2)},
        {"progressive", jpeg(testing::JpegColor::Rgb, true, 0)},
        {"cut in the middle of the data: grey rows below", Bytes(colour.begin(), colour.begin() + static_cast<long>(colour.size() / 2))},
        {"png", testing::makePng(png)},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("p");
        testing::writeFile(path, c.bytes);
        Picture picture;
        picture.loadFromFile(path);
        const Bitmap reference = picture.decode();
        const Bitmap streamed = decodeStreaming(picture, reference, c.name);
        EXPECT_TRUE(samePicture(streamed, reference)) << c.name;
    }
}

TEST(StreamingDecode, StopsSoonOnceAbandonedAndFreesEverything) {
    testing::TempDir dir;
    testing::JpegRecipe r;
    r.width = 3000;
    r.height = 3000;
    const std::string path = dir.file("big.jpg");
    testing::writeFile(path, testing::makeJpeg(r));
    Picture picture;
    picture.loadFromFile(path);
    for (bool waitForRows : {false, true}) {
        auto decode = std::make_unique<StreamingDecode>(picture);
        while (waitForRows && decode->rowsReady() == 0 && !decode->finished()) std::this_thread::yield();
        decode->abandon();
        while (!decode->finished()) std::this_thread::yield();
        EXPECT_THROW(decode->finish(), DecodeAbandoned) << "rows first: " << waitForRows;
        EXPECT_LT(decode->rowsReady(), r.height) << "rows first: " << waitForRows;
    }
    // Destroyed while decoding: its thread stops and is waited for.
    { StreamingDecode decode(picture); }
}

// Bytes of a progressive file whose scan `scan` (from 1) claims a band of
// coefficients the standard forbids (starting after it ends): the decoder
// stops there with an error, after the scans before it.
Bytes withBadScan(Bytes jpeg, int scan) {
    int seen = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xDA || ++seen != scan) continue;
        const std::size_t components = jpeg[i + 4];
        const std::size_t ss = i + 5 + 2 * components;
        jpeg[ss] = 9;
        jpeg[ss + 1] = 3;
        return jpeg;
    }
    ADD_FAILURE() << "no scan " << scan;
    return jpeg;
}

int channelDistance(const std::uint8_t* a, const std::uint8_t* b, int bytesPerPixel) {
    int most = 0;
    for (int c = 0; c < bytesPerPixel; ++c) most = std::max(most, std::abs(int(a[c]) - int(b[c])));
    return most;
}

// A picture sent in scans: a view of the whole picture comes before its
// first row, sampled from where the picture's pixels are, in their colours;
// then the rows, equal to the whole decode (GivesThePixelsOfTheWholeDecode).
TEST(StreamingDecode, ShowsAPictureInScansBeforeItsRows) {
    testing::TempDir dir;
    struct Case {
        const char* name;
        testing::JpegColor color;
        int width, height;
        int factor;  // the view's reduction: a view stays within 6 MiB
    };
    const Case cases[] = {
        {"colour", testing::JpegColor::Rgb, 517, 389, 1},
        {"grey", testing::JpegColor::Grey, 517, 389, 1},
        {"cmyk", testing::JpegColor::Cmyk, 517, 389, 1},
        {"colour over 6 MiB", testing::JpegColor::Rgb, 1700, 1300, 2},
        {"grey over 6 MiB", testing::JpegColor::Grey, 3000, 2200, 2},
    };
    for (const Case& c : cases) {
        testing::JpegRecipe r;
        r.width = c.width;
        r.height = c.height;
        r.color = c.color;
        r.progressive = true;
        const std::string path = dir.file("p.jpg");
        testing::writeFile(path, testing::makeJpeg(r));
        Picture picture;
        picture.loadFromFile(path);
        StreamingDecode decode(picture);
        int viewsAtFirstRows = -1;
        while (!decode.finished()) {
            if (viewsAtFirstRows < 0 && decode.rowsReady() > 0) viewsAtFirstRows = decode.scanViewsPublished();
            std::this_thread::yield();
        }
        EXPECT_TRUE(decode.finish().empty()) << c.name;
        if (viewsAtFirstRows < 0) viewsAtFirstRows = decode.scanViewsPublished();
        EXPECT_GE(viewsAtFirstRows, 1) << c.name << ": a view before the rows";
        const std::shared_ptr<const ScanView> view = decode.scanView();
        ASSERT_TRUE(view) << c.name;
        EXPECT_GE(view->scans, 1) << c.name;
        ASSERT_EQ(view->factor, c.factor) << c.name;
        ASSERT_EQ(view->pixels.width(), (c.width + c.factor - 1) / c.factor) << c.name;
        ASSERT_EQ(view->pixels.height(), (c.height + c.factor - 1) / c.factor) << c.name;
        ASSERT_EQ(view->pixels.format(), decode.bitmap().format()) << c.name;
        // Coarse where the picture changes fast, close where it is smooth:
        // nearly every pixel near the final one at the place it stands for.
        const int bpp = Bitmap::bytesPerPixel(view->pixels.format());
        int far = 0;
        for (int y = 0; y < view->pixels.height(); ++y)
            for (int x = 0; x < view->pixels.width(); ++x)
                far += channelDistance(view->pixels.scanLine(y) + x * bpp,
                                       decode.bitmap().scanLine(y * c.factor) + x * c.factor * bpp, bpp) > 24;
        EXPECT_LT(far, view->pixels.width() * view->pixels.height() / 20) << c.name << ": pixels far from the picture's";
    }
}

// A scan the decoder refuses: the views of the scans before it were shown,
// then the decoding fails as the whole decode does.
TEST(StreamingDecode, FailsAtABadScanAfterShowingTheOnesBefore) {
    testing::TempDir dir;
    testing::JpegRecipe r;
    r.width = 640;
    r.height = 480;
    r.progressive = true;
    const std::string path = dir.file("p.jpg");
    testing::writeFile(path, withBadScan(testing::makeJpeg(r), 4));
    Picture picture;
    picture.loadFromFile(path);
    int wholeCode = 0;
    try {
        picture.decode();
    } catch (const EJpegError& e) {
        wholeCode = e.code;
    }
    ASSERT_NE(wholeCode, 0) << "the whole decode refuses the file too";
    StreamingDecode decode(picture);
    while (!decode.finished()) std::this_thread::yield();
    try {
        decode.finish();
        ADD_FAILURE() << "no error";
    } catch (const EJpegError& e) {
        EXPECT_EQ(e.code, wholeCode);
    }
    EXPECT_GE(decode.scanViewsPublished(), 1);
    ASSERT_TRUE(decode.scanView());
    EXPECT_LE(decode.scanView()->scans, 3);
    EXPECT_EQ(decode.rowsReady(), 0);
}

// A small JPEG written into `dir`, loaded.
Picture smallJpeg(const testing::TempDir& dir) {
    const std::string path = dir.file("p.jpg");
    testing::writeFile(path, testing::makeJpeg(testing::JpegRecipe{}));
    Picture picture;
    picture.loadFromFile(path);
    return picture;
}

// The reader's paints hold the decoder's page population back while any is
// under way, nested ones included.
TEST(StreamingDecode, PaintingsNestAndHoldThePopulationBackUntilTheLastEnds) {
    testing::TempDir dir;
    const Picture picture = smallJpeg(dir);
    std::atomic<const DecodeProgress*> seen{nullptr};
    std::atomic<bool> release{false};
    StreamingDecode decode(picture, [&](const Picture&, const RowTarget&, DecodeProgress& progress) {
        seen = &progress;
        while (!release && !progress.abandoned()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!seen) std::this_thread::yield();
    const std::atomic<int>& paintings = seen.load()->paintingsUnderWay();
    EXPECT_EQ(paintings.load(), 0);
    {
        const StreamingDecode::Painting outer(decode);
        {
            const StreamingDecode::Painting inner(decode);
            EXPECT_GT(paintings.load(), 0);
        }
        EXPECT_GT(paintings.load(), 0) << "the outer paint is still under way";
    }
    EXPECT_EQ(paintings.load(), 0);
    release = true;
}

// The end is told from the decoding's thread, once and only once finished()
// says so, however the decoding stops: so that a reader woken by it finds the
// end there.
TEST(StreamingDecode, TellsItsEndOnceFinished) {
    testing::TempDir dir;
    const Picture picture = smallJpeg(dir);
    enum class Stop { Decoded, Failed, Abandoned };
    for (Stop stop : {Stop::Decoded, Stop::Failed, Stop::Abandoned}) {
        const std::string what = stop == Stop::Decoded ? "decoded" : stop == Stop::Failed ? "failed" : "abandoned";
        std::atomic<int> told{0};
        std::atomic<bool> finishedWhenTold{false};
        StreamingDecode::RowDecoder decoder;
        if (stop == Stop::Failed)
            decoder = [](const Picture&, const RowTarget&, DecodeProgress&) { throw EJpegError(36); };
        if (stop == Stop::Abandoned)
            decoder = [](const Picture&, const RowTarget&, DecodeProgress& progress) {
                while (!progress.abandoned()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                throw DecodeAbandoned();
            };
        {
            // The decoding may end before its constructor returns.
            std::atomic<const StreamingDecode*> made{nullptr};
            StreamingDecode decode(picture, decoder, [&] {
                while (!made) std::this_thread::yield();
                finishedWhenTold = made.load()->finished();
                ++told;
            });
            made = &decode;
            if (stop == Stop::Abandoned) decode.abandon();
            for (int i = 0; i < 10000 && told == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(told.load(), 1) << what;
            EXPECT_TRUE(finishedWhenTold) << what;
            if (stop == Stop::Decoded) {
                EXPECT_NO_THROW(decode.finish()) << what;
            } else if (stop == Stop::Failed) {
                EXPECT_THROW(decode.finish(), EJpegError) << what;
            }
        }
        EXPECT_EQ(told.load(), 1) << what << ": told once";
    }
}

// A decoding under the test's control: the picture's true rows, the first
// `firstRows` of them at once, the rest once the gate opens; then the end
// or, when `failAtEnd`, a decoder error. Abandoned, it stops waiting.
struct GatedDecoder {
    int firstRows = 120;
    bool failAtEnd = false;
    // Instead of the first rows: a view of the whole picture at half size,
    // as a picture sent in scans gives.
    bool scanViewFirst = false;
    std::atomic<bool> started{false};
    std::atomic<bool> open{false};
    std::atomic<bool> sawAbandon{false};

    StreamingDecode::RowDecoder decoder() {
        return [this](const Picture& picture, const RowTarget& target, DecodeProgress& progress) {
            const Bitmap whole = picture.decode();
            const std::size_t width = static_cast<std::size_t>(whole.width()) * static_cast<std::size_t>(Bitmap::bytesPerPixel(whole.format()));
            auto copyRows = [&](int from, int to) {
                for (int y = from; y < to; ++y)
                    std::memcpy(target.pixels + target.bytesPerLine * static_cast<std::size_t>(y), whole.scanLine(y), width);
                progress.publishRows(to);
            };
            if (scanViewFirst) {
                auto view = std::make_shared<ScanView>();
                view->factor = 2;
                view->scans = 1;
                view->pixels = Bitmap((whole.width() + 1) / 2, (whole.height() + 1) / 2, whole.format());
                const int bpp = Bitmap::bytesPerPixel(whole.format());
                for (int y = 0; y < view->pixels.height(); ++y)
                    for (int x = 0; x < view->pixels.width(); ++x)
                        std::memcpy(view->pixels.scanLine(y) + x * bpp, whole.scanLine(2 * y) + 2 * x * bpp,
                                    static_cast<std::size_t>(bpp));
                progress.publishScanView(std::move(view));
            } else {
                copyRows(0, firstRows);
            }
            started = true;
            while (!open.load()) {
                if (progress.abandoned()) {
                    sawAbandon = true;
                    throw DecodeAbandoned();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (failAtEnd) throw EJpegError(36);
            copyRows(scanViewFirst ? 0 : firstRows, whole.height());
        };
    }
};

const char* stateName(Opening::State state) {
    switch (state) {
        case Opening::State::Decoding: return "decoding";
        case Opening::State::Shown: return "shown";
        case Opening::State::Done: return "done";
        case Opening::State::Failed: return "failed";
        case Opening::State::Abandoned: return "abandoned";
    }
    return "?";
}

// Every way through an opening's states: shown or not while it decodes, then
// decoded, failed or abandoned. The picture changes hands only at the end of
// a decoding, whole; an opening that is over stays as it ended.
TEST(Opening, GoesThroughItsStatesToOneEnd) {
    testing::TempDir dir;
    const std::string jpegPath = dir.file("p.jpg");
    testing::JpegRecipe jpeg;
    jpeg.width = 300;
    jpeg.height = 400;
    testing::writeFile(jpegPath, testing::makeJpeg(jpeg));
    testing::PngRecipe png;
    png.width = 90;
    png.height = 70;
    // Interlaced: its rows come pass by pass, the picture whole at the end.
    png.interlaced = true;
    const std::string pngPath = dir.file("p.png");
    testing::writeFile(pngPath, testing::makePng(png));
    enum class End { Decoded, Fails, Abandoned };
    struct Case {
        const char* name;
        bool png;
        bool shown;  // shown once its first rows are in
        End end;
        Opening::State last;
    };
    using S = Opening::State;
    const Case cases[] = {
        {"decoded unseen", false, false, End::Decoded, S::Done},
        {"shown, then decoded", false, true, End::Decoded, S::Done},
        {"failing unseen", false, false, End::Fails, S::Failed},
        {"shown, then failing", false, true, End::Fails, S::Failed},
        {"abandoned unseen", false, false, End::Abandoned, S::Abandoned},
        {"shown, then abandoned", false, true, End::Abandoned, S::Abandoned},
        {"png, decoded whole", true, false, End::Decoded, S::Done},
        {"png, abandoned", true, false, End::Abandoned, S::Abandoned},
    };
    for (const Case& c : cases) {
        Picture picture;
        picture.loadFromFile(c.png ? pngPath : jpegPath);
        const Bitmap reference = picture.decode();
        GatedDecoder gate;
        gate.failAtEnd = c.end == End::Fails;
        Opening opening(c.png ? pngPath : jpegPath, picture, 150, c.png ? StreamingDecode::RowDecoder{} : gate.decoder());
        EXPECT_EQ(opening.state(), S::Decoding) << c.name;
        EXPECT_EQ(opening.showsWhileDecoding(), !c.png) << c.name;
        EXPECT_EQ(opening.statedDpi(), 150) << c.name;
        if (c.png) {
            EXPECT_THROW(opening.show(), std::logic_error) << c.name << ": a picture that comes whole is not shown before";
            EXPECT_EQ(opening.state(), S::Decoding) << c.name;
        } else {
            while (!gate.started) std::this_thread::yield();
            EXPECT_FALSE(opening.decodingStopped()) << c.name;
        }
        if (c.shown) {
            opening.show();
            EXPECT_EQ(opening.state(), S::Shown) << c.name;
            EXPECT_EQ(opening.bitmap().width(), picture.width()) << c.name;
            EXPECT_EQ(opening.bitmap().height(), picture.height()) << c.name;
            EXPECT_EQ(opening.rowsReady(), gate.firstRows) << c.name;
            EXPECT_TRUE(sameRows(opening.bitmap(), reference, opening.rowsReady())) << c.name;
            EXPECT_THROW(opening.show(), std::logic_error) << c.name << ": shown twice";
        }
        if (c.end == End::Abandoned) {
            opening.abandon();
            EXPECT_TRUE(opening.decodingStopped()) << c.name << ": its thread waited for";
            if (!c.png) {
                EXPECT_TRUE(gate.sawAbandon) << c.name;
            }
        } else {
            gate.open = true;
            if (c.end == End::Fails) {
                EXPECT_THROW(opening.finish(), EJpegError) << c.name;
            } else {
                const Bitmap whole = opening.finish();
                EXPECT_TRUE(samePicture(whole, reference)) << c.name;
            }
        }
        EXPECT_EQ(opening.state(), c.last) << c.name << ": " << stateName(opening.state());
        // Over: neither a second end nor an abandon changes it.
        EXPECT_THROW(opening.finish(), std::logic_error) << c.name;
        opening.abandon();
        EXPECT_EQ(opening.state(), c.last) << c.name;
    }
}

// A decoding publishing the rows and the scan views the test asks for, as
// they are asked; it ends when told, or abandoned.
struct SteppedDecoder {
    std::atomic<int> rows{0};
    std::atomic<int> views{0};
    std::atomic<bool> end{false};

    StreamingDecode::RowDecoder decoder() {
        return [this](const Picture&, const RowTarget&, DecodeProgress& progress) {
            int published = 0;
            while (!end) {
                if (progress.abandoned()) throw DecodeAbandoned();
                progress.publishRows(rows);
                for (; published < views; ++published) progress.publishScanView(std::make_shared<ScanView>());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
    }
    // Asks for `r` rows and `v` views and waits until `opening` has them.
    void step(const Opening& opening, int r, int v) {
        rows = r;
        views = v;
        for (int i = 0; i < 10000 && (opening.rowsReady() != r || opening.scanViewsPublished() != v); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(opening.rowsReady(), r);
        ASSERT_EQ(opening.scanViewsPublished(), v);
    }
};

// Whether the rows decoded fill a view, and whether a paint would show more
// than the last: only rows that come within the view, or a new view of the
// scans, call for a paint.
TEST(Opening, ShowsOnceTheViewIsFilledAndRepaintsForWhatItShows) {
    testing::TempDir dir;
    const Picture picture = smallJpeg(dir);
    struct Covers {
        const char* name;
        int rows, views, rowsInView;
        bool covers;
    };
    const Covers covering[] = {
        {"nothing yet", 0, 0, 100, false},
        {"a row short", 99, 0, 100, false},
        {"the rows in view", 100, 0, 100, true},
        {"a view of the scans, no row", 0, 1, 100, true},
        {"a view of no row needs a row", 0, 0, 0, false},
    };
    for (const Covers& c : covering) {
        SteppedDecoder decoder;
        Opening opening("p.jpg", picture, std::nullopt, decoder.decoder());
        decoder.step(opening, c.rows, c.views);
        EXPECT_EQ(opening.covers(c.rowsInView), c.covers) << c.name;
        decoder.end = true;
    }

    struct Repaint {
        const char* name;
        int rowsAtShow, viewsAtShow;
        int rowsLater, viewsLater;
        bool paintedBetween;  // a paint after the step
        int rowsInView;
        bool showsMore;
    };
    const Repaint repaints[] = {
        {"nothing came", 50, 0, 50, 0, false, 100, false},
        {"rows within the view", 50, 0, 80, 0, false, 100, true},
        {"rows below a view already full", 120, 0, 200, 0, false, 100, false},
        {"rows into the view and below it", 90, 0, 200, 0, false, 100, true},
        {"a new view of the scans", 0, 1, 0, 2, false, 100, true},
        {"rows already painted", 50, 0, 80, 0, true, 100, false},
        {"a view of the scans already painted", 0, 1, 0, 2, true, 100, false},
    };
    for (const Repaint& c : repaints) {
        SteppedDecoder decoder;
        Opening opening("p.jpg", picture, std::nullopt, decoder.decoder());
        decoder.step(opening, c.rowsAtShow, c.viewsAtShow);
        opening.show();
        EXPECT_FALSE(opening.paintWouldShowMore(c.rowsInView)) << c.name << ": what there is counts as painted when shown";
        decoder.step(opening, c.rowsLater, c.viewsLater);
        if (c.paintedBetween) {
            const Opening::Painting painting(opening);
            EXPECT_EQ(painting.rows(), c.rowsLater) << c.name;
            EXPECT_EQ(painting.scanView() != nullptr, c.viewsLater > 0) << c.name;
        }
        EXPECT_EQ(opening.paintWouldShowMore(c.rowsInView), c.showsMore) << c.name;
        decoder.end = true;
        EXPECT_NO_THROW(opening.finish()) << c.name;
    }
}

struct Window : testing::RecordedWindow {
    Window() {
        f.RadioGroup1.userSelect(kSegmentsMode);
        // A view 30 pixels high: at 30 % it shows the top 100 rows of a picture.
        f.ScrollBox1.setClientSize(200, 30);
    }
    // Opens as the window that shows pictures while they decode does.
    void startOpening(const std::string& path, StreamingDecode::RowDecoder decoder = {}) {
        desktop.decodingShown = true;
        desktop.decoder = std::move(decoder);
        f.userOpenPicture(path);
        desktop.decodingShown = false;
    }
    // Advances the opening until `done` holds (10 s at most).
    void advanceUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            f.userAdvanceOpening();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    void advanceToEnd() {
        advanceUntil([this] { return !f.openingInProgress(); });
    }
    bool pictureIs(const std::string& path) const { return f.OpenPictureDialog1.fileName() == path && f.shownPicture().width() > 0; }
};

std::string writeJpeg(const testing::TempDir& dir, const std::string& name, int width, int height, int dpi) {
    testing::JpegRecipe r;
    r.width = width;
    r.height = height;
    r.xDensity = r.yDensity = dpi;
    const std::string path = dir.file(name);
    testing::writeFile(path, testing::makeJpeg(r));
    return path;
}

struct Press {
    int x, y;
};

// A decoding that fails once the picture is shown: the window goes back to
// what it was, whatever was pressed on the new picture meanwhile, and its
// undo history with it.
TEST(OpeningWhileDecoding, AFailureAfterTheFirstPaintPutsTheWindowBack) {
    testing::TempDir dir;
    const std::string old = writeJpeg(dir, "old.jpg", 300, 200, 150);
    const std::string fresh = writeJpeg(dir, "new.jpg", 400, 600, 300);
    struct Case {
        const char* name;
        std::vector<Press> meanwhile;
        std::function<void(TForm1&)> alsoMeanwhile;
    };
    const Case cases[] = {
        {"nothing pressed", {}, nullptr},
        {"a chain pressed", {{3, 3}, {40, 3}, {40, 50}}, nullptr},
        {"a calibration pressed", {}, [](TForm1& f) {
             f.RadioGroup1.userSelect(kManualScaleMode);
             f.PaintBox1.userMouseDown(0, 0);
             f.PaintBox1.userMouseDown(30, 0);
             f.RadioGroup1.userSelect(kSegmentsMode);
         }},
        {"the DPI typed", {{3, 3}}, [](TForm1& f) { f.SpinEdit1.setText("77"); }},
    };
    for (const Case& c : cases) {
        Window w, expected;
        for (Window* x : {&w, &expected}) {
            x->f.userOpenPicture(old);
            x->press(0, 0);
            x->press(30, 0);
        }
        GatedDecoder gate;
        gate.failAtEnd = true;
        w.startOpening(fresh, gate.decoder());
        w.advanceUntil([&] { return w.f.shownPicture().height() == 600; });
        EXPECT_EQ(w.f.SpinEdit1.text(), "300") << c.name << ": shown with the new picture's density";
        const std::vector<std::string> firstPaint = w.paint();
        ASSERT_FALSE(firstPaint.empty());
        EXPECT_NE(firstPaint.front().find("picture 400x600 rows 120"), std::string::npos)
            << c.name << ": only the rows decoded are drawn, not " << firstPaint.front();
        for (Press p : c.meanwhile) w.press(p.x, p.y);
        if (c.alsoMeanwhile) c.alsoMeanwhile(w.f);
        gate.open = true;
        w.advanceToEnd();
        ASSERT_EQ(w.errors.size(), 1u) << c.name;
        EXPECT_EQ(w.errors[0], "Erreur JPEG #36") << c.name;
        testing::expectSameWindow(w, expected, c.name);
        EXPECT_TRUE(samePicture(w.session.bitmap(), expected.session.bitmap())) << c.name;
        for (Window* x : {&w, &expected}) x->f.userUndoPress();
        testing::expectSameWindow(w, expected, std::string(c.name) + ", then an undo");
    }
}

// A picture sent in scans is shown at its first scan, before any row: the
// view of the scans under the rows. Its end gives the window a whole
// decoding gives; its failure puts the window back.
TEST(OpeningWhileDecoding, APictureInScansIsShownAtItsFirstScan) {
    testing::TempDir dir;
    const std::string old = writeJpeg(dir, "old.jpg", 300, 200, 150);
    const std::string fresh = writeJpeg(dir, "new.jpg", 400, 600, 300);
    for (bool fails : {false, true}) {
        const std::string what = fails ? "failing" : "ending";
        Window w, expected;
        for (Window* x : {&w, &expected}) {
            x->f.userOpenPicture(old);
            x->press(0, 0);
        }
        GatedDecoder gate;
        gate.scanViewFirst = true;
        gate.failAtEnd = fails;
        w.startOpening(fresh, gate.decoder());
        w.advanceUntil([&] { return w.f.shownPicture().height() == 600; });
        const std::vector<std::string> firstPaint = w.paint();
        ASSERT_GE(firstPaint.size(), 2u) << what;
        EXPECT_NE(firstPaint[0].find("picture 200x300"), std::string::npos) << what << ": the view first, not " << firstPaint[0];
        EXPECT_NE(firstPaint[1].find("picture 400x600 rows 0"), std::string::npos) << what << ": no row yet, not " << firstPaint[1];
        w.press(40, 3);
        w.press(40, 50);
        gate.open = true;
        w.advanceToEnd();
        if (fails) {
            ASSERT_EQ(w.errors.size(), 1u);
            EXPECT_EQ(w.errors[0], "Erreur JPEG #36");
        } else {
            EXPECT_TRUE(w.errors.empty());
            expected.f.userOpenPicture(fresh);
            expected.press(40, 3);
            expected.press(40, 50);
            const std::vector<std::string> lastPaint = w.paint();
            ASSERT_FALSE(lastPaint.empty());
            EXPECT_EQ(lastPaint[0].find("rows"), std::string::npos) << "the whole picture at the end, not " << lastPaint[0];
        }
        testing::expectSameWindow(w, expected, what);
        EXPECT_TRUE(samePicture(w.session.bitmap(), expected.session.bitmap())) << what;
    }
}

// Presses need only the picture's size: made before the last rows arrive,
// they give what they give after.
TEST(OpeningWhileDecoding, PressesBeforeTheLastRowsGiveWhatTheyGiveAfter) {
    testing::TempDir dir;
    const std::string path = writeJpeg(dir, "p.jpg", 500, 700, 200);
    Window w, expected;
    GatedDecoder gate;
    w.startOpening(path, gate.decoder());
    w.advanceUntil([&] { return w.pictureIs(path); });
    expected.f.userOpenPicture(path);
    for (Window* x : {&w, &expected}) {
        x->press(3, 3);
        x->press(60, 3);
        x->press(60, 150);
    }
    EXPECT_TRUE(w.f.openingInProgress());
    gate.open = true;
    w.advanceToEnd();
    EXPECT_TRUE(w.errors.empty());
    testing::expectSameWindow(w, expected, "presses during the decoding");
    EXPECT_TRUE(samePicture(w.session.bitmap(), expected.session.bitmap()));
}

// With the real decoding, whatever its pace: the window at the end is the
// one a whole decoding gives.
TEST(OpeningWhileDecoding, EndsAsTheWholeDecodingDoes) {
    testing::TempDir dir;
    const std::string jpeg = writeJpeg(dir, "p.jpg", 900, 1300, 240);
    testing::PngRecipe png;
    png.width = 90;
    png.height = 70;
    // Interlaced: its rows come pass by pass, the picture whole at the end.
    png.interlaced = true;
    const std::string pngPath = dir.file("p.png");
    testing::writeFile(pngPath, testing::makePng(png));
    for (const std::string& path : {jpeg, pngPath}) {
        Window w, expected;
        w.startOpening(path);
        w.advanceToEnd();
        expected.f.userOpenPicture(path);
        EXPECT_TRUE(w.errors.empty()) << path;
        testing::expectSameWindow(w, expected, path);
        EXPECT_TRUE(samePicture(w.session.bitmap(), expected.session.bitmap())) << path;
    }
}

// The window is told when the decoding stops, and one look then ends the
// opening: it need not look again and again to see the end soon.
TEST(OpeningWhileDecoding, TellsTheWindowWhenTheDecodingEnds) {
    testing::TempDir dir;
    const std::string path = writeJpeg(dir, "p.jpg", 400, 600, 300);
    for (bool fails : {false, true}) {
        const std::string what = fails ? "failing" : "decoded";
        Window w;
        GatedDecoder gate;
        gate.failAtEnd = fails;
        std::atomic<int> told{0};
        w.desktop.stopped = [&] { ++told; };
        w.startOpening(path, gate.decoder());
        w.advanceUntil([&] { return w.pictureIs(path); });
        EXPECT_EQ(told.load(), 0) << what;
        gate.open = true;
        for (int i = 0; i < 10000 && told == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(told.load(), 1) << what;
        w.f.userAdvanceOpening();
        EXPECT_FALSE(w.f.openingInProgress()) << what;
        EXPECT_EQ(w.errors.size(), fails ? 1u : 0u) << what;
    }
}

// Another opening, or the window going, abandons the decoding at once.
TEST(OpeningWhileDecoding, IsAbandonedByAnotherOpeningOrTheWindowGoing) {
    testing::TempDir dir;
    const std::string first = writeJpeg(dir, "first.jpg", 400, 600, 300);
    const std::string second = writeJpeg(dir, "second.jpg", 200, 100, 96);
    for (bool shownFirst : {false, true}) {
        const std::string what = shownFirst ? "shown, pressed on" : "not shown yet";
        Window w, expected;
        GatedDecoder gate;
        gate.firstRows = shownFirst ? 120 : 60;
        w.startOpening(first, gate.decoder());
        while (!gate.started) std::this_thread::yield();
        if (!shownFirst) {
            w.f.userAdvanceOpening();
            EXPECT_FALSE(w.pictureIs(first)) << what << ": 60 rows do not fill a view of 100";
        } else {
            w.advanceUntil([&] { return w.pictureIs(first); });
            w.press(5, 5);
        }
        w.startOpening(second);
        EXPECT_TRUE(gate.sawAbandon) << what;
        w.advanceToEnd();
        expected.f.userOpenPicture(second);
        EXPECT_TRUE(w.errors.empty()) << what;
        testing::expectSameWindow(w, expected, what);
    }
    {
        GatedDecoder gate;
        {
            Window w;
            w.startOpening(first, gate.decoder());
            w.advanceUntil([&] { return w.pictureIs(first); });
        }
        EXPECT_TRUE(gate.sawAbandon) << "the window went while its picture decoded";
    }
}

}  // namespace
}  // namespace tolvara
