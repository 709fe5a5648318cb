// Pictures turned upright as their file's orientation says: each of the
// eight orientations on the bare pixels, a picture larger than the tiles the
// quarter turns go by, and JPEG and TIFF files opened with the orientation
// applied or ignored.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture/orientation_p.h"
#include "picture/picture.h"
#include "support/jpeg_writer.h"
#include "support/phone_photo.h"

namespace tolvara {
namespace {

// A bitmap whose pixels are the letters of `rows` (one string a row), each
// letter its own colour, or grey level.
Bitmap lettered(const std::vector<std::string>& rows, PixelFormat format) {
    Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), format);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const auto letter = static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            std::uint8_t* p = b.scanLine(y) + static_cast<std::size_t>(x * Bitmap::bytesPerPixel(format));
            p[0] = letter;
            if (format == PixelFormat::Rgb24) {
                p[1] = static_cast<std::uint8_t>(letter + 1);
                p[2] = static_cast<std::uint8_t>(letter + 2);
            }
        }
    return b;
}

std::vector<std::string> lettersOf(const Bitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            const std::uint32_t p = b.pixel(x, y);
            const auto letter = static_cast<char>(p >> 16 & 0xff);
            // Each channel must have travelled with its pixel.
            const bool whole = b.format() == PixelFormat::Grey8 ||
                               ((p >> 8 & 0xff) == static_cast<std::uint32_t>(letter + 1) && (p & 0xff) == static_cast<std::uint32_t>(letter + 2));
            row += whole ? letter : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Orientation, EachOfTheEightTurnsThePixelsItsWay) {
    const std::vector<std::string> stored{"ABC", "DEF"};
    const struct { int orientation; std::vector<std::string> upright; } cases[] = {
        {1, {"ABC", "DEF"}},
        {2, {"CBA", "FED"}},        // mirrored left to right
        {3, {"FED", "CBA"}},        // a half turn
        {4, {"DEF", "ABC"}},        // mirrored top to bottom
        {5, {"AD", "BE", "CF"}},    // along the diagonal
        {6, {"DA", "EB", "FC"}},    // a quarter turn clockwise
        {7, {"FC", "EB", "DA"}},    // along the other diagonal
        {8, {"CF", "BE", "AD"}},    // a quarter turn anticlockwise
        {0, {"ABC", "DEF"}},        // out of range: as stored
        {9, {"ABC", "DEF"}},
    };
    for (const PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Grey8})
        for (const auto& c : cases) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) +
                         (format == PixelFormat::Grey8 ? ", grey" : ", colour"));
            const Bitmap upright = uprightBitmap(lettered(stored, format), c.orientation);
            EXPECT_EQ(upright.format(), format);
            EXPECT_EQ(lettersOf(upright), c.upright);
            EXPECT_EQ(orientationSwapsSides(c.orientation), c.upright.size() == 3);
        }
}

// Pixel-for-pixel equality of two bitmaps, the first difference told.
::testing::AssertionResult samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return ::testing::AssertionFailure() << a.width() << " x " << a.height() << " against " << b.width() << " x "
                                             << b.height();
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure() << "differ at (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// Larger than the tiles the quarter turns go by, with sides that are no
// multiple of them: turns composed as turns compose, every pixel in place.
TEST(Orientation, TurnsOfALargePictureComposeAsTurnsDo) {
    auto picture = [] {
        Bitmap b(150, 70, PixelFormat::Rgb24);
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                std::uint8_t* p = b.scanLine(y) + 3 * x;
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = static_cast<std::uint8_t>(x ^ y);
            }
        return b;
    };
    const struct { const char* name; int first, second, same; } cases[] = {
        {"clockwise then anticlockwise", 6, 8, 1},
        {"anticlockwise then clockwise", 8, 6, 1},
        {"two quarter turns", 6, 6, 3},
        {"diagonal twice", 5, 5, 1},
        {"other diagonal twice", 7, 7, 1},
        {"diagonal then a half turn", 5, 3, 7},
        {"mirror then a quarter turn clockwise", 2, 6, 7},  // along the other diagonal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap twice = uprightBitmap(uprightBitmap(picture(), c.first), c.second);
        EXPECT_TRUE(samePixels(twice, uprightBitmap(picture(), c.same)));
    }
}

struct OpenedPhoto {
    PictureFacts facts;
    bool rowByRow;
    Bitmap bitmap;
};

OpenedPhoto open(const std::vector<std::uint8_t>& bytes, FileOrientation orientation) {
    testing::TempDir dir;
    testing::writeFile(dir.file("photo"), bytes);
    Picture picture;
    OpenedPhoto opened{picture.loadFromFile(dir.file("photo"), orientation), picture.decodesRowByRow(), {}};
    opened.bitmap = picture.decode();
    return opened;
}

// The colours of the four corners, clockwise from the top-left.
std::vector<std::uint32_t> corners(const Bitmap& b) {
    const int r = b.width() - 1, d = b.height() - 1;
    return {b.pixel(0, 0) & 0xffffff, b.pixel(r, 0) & 0xffffff, b.pixel(r, d) & 0xffffff, b.pixel(0, d) & 0xffffff};
}

::testing::AssertionResult cornersAre(const Bitmap& b, const std::vector<std::uint32_t>& expected) {
    const std::vector<std::uint32_t> got = corners(b);
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!testing::nearColour(got[i], expected[i]))
            return ::testing::AssertionFailure() << "corner " << i << " is " << std::hex << got[i] << ", expected "
                                                 << expected[i];
    return ::testing::AssertionSuccess();
}

// A phone held upright stores its picture lying on its side, orientation 6:
// applied, the picture stands 20 x 40, the stored bottom-left corner (blue)
// at its top-left; ignored, it opens as stored and decodes row by row.
TEST(Orientation, PhotosOpenUprightWhenAskedAndAsStoredOtherwise) {
    using namespace testing;
    const std::vector<std::uint32_t> stored{kPhoneTopLeft, kPhoneTopRight, kPhoneBottomRight, kPhoneBottomLeft};
    const std::vector<std::uint32_t> turned{kPhoneBottomLeft, kPhoneTopLeft, kPhoneTopRight, kPhoneBottomRight};
    const struct { const char* name; std::vector<std::uint8_t> bytes; } files[] = {
        {"JPEG", makePhoneJpeg(6)},
        {"TIFF", makePhoneTiff(6)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const OpenedPhoto upright = open(f.bytes, FileOrientation::Applied);
        EXPECT_EQ(upright.facts.orientation, 6);
        EXPECT_EQ(upright.facts.width, kPhoneHeight);
        EXPECT_EQ(upright.facts.height, kPhoneWidth);
        EXPECT_FALSE(upright.rowByRow);
        EXPECT_TRUE(cornersAre(upright.bitmap, turned));

        const OpenedPhoto asStored = open(f.bytes, FileOrientation::Ignored);
        EXPECT_EQ(asStored.facts.orientation, 6);
        EXPECT_EQ(asStored.facts.width, kPhoneWidth);
        EXPECT_EQ(asStored.facts.height, kPhoneHeight);
        EXPECT_TRUE(asStored.rowByRow);
        EXPECT_TRUE(cornersAre(asStored.bitmap, stored));
    }
    // Orientation 1 applied keeps the fast path: decoded row by row.
    EXPECT_TRUE(open(makePhoneJpeg(1), FileOrientation::Applied).rowByRow);
}

// The reduced decoding of the dialog's preview turns the same way, and fills
// the box the upright picture is fitted into.
TEST(Orientation, ReducedDecodingTurnsToo) {
    testing::TempDir dir;
    testing::writeFile(dir.file("photo.jpg"), testing::makePhoneJpeg(8));
    Picture picture;
    picture.loadFromFile(dir.file("photo.jpg"), FileOrientation::Applied);
    const Bitmap preview = picture.decodeToFill(10, 20);
    EXPECT_EQ(preview.width(), 10);
    EXPECT_EQ(preview.height(), 20);
    // A quarter turn anticlockwise: the stored top-right corner (green) comes to the top-left.
    EXPECT_TRUE(cornersAre(preview, {testing::kPhoneTopRight, testing::kPhoneBottomRight, testing::kPhoneBottomLeft,
                                     testing::kPhoneTopLeft}));
}

}  // namespace
}  // namespace tolvara
