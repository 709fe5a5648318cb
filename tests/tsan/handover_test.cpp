// The hand-over of decoded rows from the decoding thread to the thread that
// shows them, built with ThreadSanitizer: every row read while the decoder
// runs must be one it published, the picture handed over at the end must be
// out of the decoder's reach, and abandoning must stop it cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "picture/streaming_decode.h"
#include "session/opening.h"
#include "session/read_ahead.h"
#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"

namespace tolvara {
namespace {

Picture writtenPicture(const testing::TempDir& dir, testing::JpegColor color, bool progressive = false) {
    testing::JpegRecipe r;
    r.width = 1200;
    r.height = 900;
    r.color = color;
    r.progressive = progressive;
    const std::string path = dir.file("p.jpg");
    testing::writeFile(path, testing::makeJpeg(r));
    Picture picture;
    picture.loadFromFile(path);
    return picture;
}

TEST(DecodeHandOver, RowsReadWhileDecodingAreTheFinalOnes) {
    testing::TempDir dir;
    // libjpeg itself is not instrumented: the rows of a four-component picture,
    // which the program converts itself, are the writes the sanitizer sees.
    struct Kind {
        testing::JpegColor color;
        bool progressive;
    };
    for (const Kind kind : {Kind{testing::JpegColor::Cmyk, false}, Kind{testing::JpegColor::Cmyk, true},
                            Kind{testing::JpegColor::Rgb, false}}) {
        const Picture picture = writtenPicture(dir, kind.color, kind.progressive);
        const Bitmap reference = picture.decode();
        const std::size_t width = reference.bytesPerLine();
        StreamingDecode decode(picture);
        int checked = 0;
        int viewsRead = 0;
        while (!decode.finished()) {
            // A view of the scans, read whole while the decoder goes on.
            if (decode.scanViewsPublished() > viewsRead) {
                const std::shared_ptr<const ScanView> view = decode.scanView();
                ASSERT_TRUE(view);
                unsigned sum = 0;
                for (int y = 0; y < view->pixels.height(); ++y)
                    for (std::size_t x = 0; x < view->pixels.bytesPerLine(); ++x) sum += view->pixels.scanLine(y)[x];
                EXPECT_GT(sum, 0u);
                ++viewsRead;
            }
            const int rows = decode.rowsReady();
            // Each published row is read here while the decoder writes below it.
            for (; checked < rows; ++checked)
                ASSERT_EQ(std::memcmp(decode.bitmap().scanLine(checked), reference.scanLine(checked), width), 0)
                    << "row " << checked;
        }
        EXPECT_TRUE(decode.finish().empty());
        EXPECT_EQ(decode.rowsReady(), picture.height());
        if (kind.progressive) {
            EXPECT_GE(decode.scanViewsPublished(), 1);
        }
    }
}

// An opening shown while it decodes: its paints read the rows published so
// far; asked for the picture halfway, it hands it over whole once the
// decoder is done with it, and the reader then owns every byte.
TEST(DecodeHandOver, AnOpeningPaintedWhileItDecodesHandsOverThePicture) {
    testing::TempDir dir;
    const Picture picture = writtenPicture(dir, testing::JpegColor::Cmyk);
    const Bitmap reference = picture.decode();
    const std::size_t width = reference.bytesPerLine();
    Opening opening("p.jpg", picture, std::nullopt);
    while (!opening.covers(1) && !opening.decodingStopped()) std::this_thread::yield();
    opening.show();
    int checked = 0;
    while (!opening.decodingStopped() && checked < reference.height() / 2) {
        const Opening::Painting painting(opening);
        for (; checked < painting.rows(); ++checked)
            ASSERT_EQ(std::memcmp(opening.bitmap().scanLine(checked), reference.scanLine(checked), width), 0)
                << "row " << checked;
    }
    Bitmap whole = opening.finish();
    ASSERT_EQ(whole.height(), reference.height());
    for (int y = 0; y < whole.height(); ++y) {
        // Written over here: a write of the decoder's still under way would race.
        std::memset(whole.scanLine(y), 0, width);
    }
    EXPECT_EQ(opening.state(), Opening::State::Done);
}

TEST(DecodeHandOver, AbandonedFromTheReaderItStops) {
    testing::TempDir dir;
    const Picture picture = writtenPicture(dir, testing::JpegColor::Cmyk);
    for (int waitRows : {0, 1, 300}) {
        StreamingDecode decode(picture);
        while (decode.rowsReady() < waitRows && !decode.finished()) std::this_thread::yield();
        decode.abandon();
        // Destroyed without finish(): the destructor waits for the thread.
    }
    SUCCEED() << "no race reported, no thread left behind";
}

// PNG and TIFF rows, which the program writes itself (alpha composited,
// tiles assembled), handed over as they come.
TEST(DecodeHandOver, PngAndTiffRowsReadWhileDecodingAreTheFinalOnes) {
    testing::TempDir dir;
    testing::PngRecipe png;
    png.width = 900;
    png.height = 700;
    png.color = testing::PngColor::Rgba;
    testing::TiffRecipe tiff;
    tiff.width = 900;
    tiff.height = 700;
    tiff.tileSize = 64;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } files[] = {{"p.png", testing::makePng(png)}, {"p.tif", testing::makeTiff(tiff)}};
    for (const auto& file : files) {
        testing::writeFile(dir.file(file.name), file.bytes);
        Picture picture;
        picture.loadFromFile(dir.file(file.name));
        ASSERT_TRUE(picture.decodesRowByRow()) << file.name;
        const Bitmap reference = picture.decode();
        StreamingDecode decode(picture);
        int checked = 0;
        while (!decode.finished())
            for (const int rows = decode.rowsReady(); checked < rows; ++checked)
                ASSERT_EQ(std::memcmp(decode.bitmap().scanLine(checked), reference.scanLine(checked),
                                      reference.bytesPerLine()),
                          0)
                    << file.name << " row " << checked;
        EXPECT_TRUE(decode.finish().empty()) << file.name;
        EXPECT_EQ(decode.rowsReady(), picture.height()) << file.name;
    }
}

// A picture read ahead on threads of its own, handed to the reader at any
// point of its decoding: the rows read are the final ones, and one given up
// instead stops cleanly.
TEST(ReadAheadHandOver, TakenAtAnyPointItsRowsAreTheFinalOnes) {
    testing::TempDir dir;
    testing::JpegRecipe r;
    r.width = 1200;
    r.height = 900;
    r.color = testing::JpegColor::Cmyk;
    const std::string path = dir.file("next.jpg");
    testing::writeFile(path, testing::makeJpeg(r));
    Picture reference;
    reference.loadFromFile(path);
    const Bitmap whole = reference.decode();
    for (int waitMs : {0, 2, 20, 2000}) {
        ReadAhead ahead(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        std::unique_ptr<Opening> taken;
        while (!(taken = ahead.take())) std::this_thread::yield();
        Opening& opening = *taken;
        opening.show();
        int checked = 0;
        while (!opening.decodingStopped())
            for (const int rows = opening.rowsReady(); checked < rows; ++checked)
                ASSERT_EQ(std::memcmp(opening.bitmap().scanLine(checked), whole.scanLine(checked), whole.bytesPerLine()), 0)
                    << "row " << checked << " after " << waitMs << " ms";
        const Bitmap bitmap = opening.finish();
        for (int y = 0; y < bitmap.height(); ++y)
            ASSERT_EQ(std::memcmp(bitmap.scanLine(y), whole.scanLine(y), whole.bytesPerLine()), 0) << "row " << y;
        EXPECT_FALSE(ahead.take()) << "once only";
    }
    for (int waitMs : {0, 1, 5, 30}) {
        ReadAhead ahead(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        // Given up without being taken: the destructor stops and waits.
    }
}

}  // namespace
}  // namespace tolvara
