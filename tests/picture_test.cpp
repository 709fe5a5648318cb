#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"
#include "picture/page_memory.h"
#include "picture/picture.h"
#include "support/picture_readers.h"
#include "support/reference_decode.h"

namespace tolvara {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::JpegColor;
using testing::JpegRecipe;
using testing::TempDir;

// The ink a CMYK test picture puts at (x, y), as 0xCCMMYYKK, and the colour it
// must show: each channel lit by what its ink and the black leave of the light.
std::uint32_t inkAt(int x, int y) {
    const std::uint32_t c = static_cast<std::uint32_t>(x * 255 / 15), m = static_cast<std::uint32_t>(y * 255 / 15);
    return c << 24 | m << 16 | 40u << 8 | 60u;
}
std::uint32_t colourOfInk(std::uint32_t ink) {
    const std::uint32_t k = 255 - (ink & 0xff);
    auto lit = [k](std::uint32_t amount) { return (255 - amount) * k / 255; };
    return lit(ink >> 24) << 16 | lit(ink >> 16 & 0xff) << 8 | lit(ink >> 8 & 0xff);
}
std::uint32_t invertedInkAt(int x, int y) { return ~inkAt(x, y); }

struct PictureCase {
    const char* name;
    JpegRecipe recipe;
    std::function<std::uint32_t(int, int)> stored;  // the bytes written; null: the standard pattern
    std::function<std::uint32_t(int, int)> shown;   // the colour expected, 0xRRGGBB
    int tolerance;
};

JpegRecipe sized(int width, int height, JpegColor color = JpegColor::Rgb) {
    JpegRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.color = color;
    recipe.quality = 95;
    return recipe;
}
JpegRecipe with(JpegRecipe recipe, const std::function<void(JpegRecipe&)>& change) {
    change(recipe);
    return recipe;
}

std::vector<PictureCase> pictureCases() {
    auto pattern = [](int w, int h) { return [w, h](int x, int y) { return testing::patternPixel(x, y, w, h); }; };
    auto greyPattern = [](int w, int h) {
        return [w, h](int x, int y) { const std::uint32_t r = testing::patternPixel(x, y, w, h) >> 16; return r << 16 | r << 8 | r; };
    };
    auto cmykColour = [](int x, int y) { return colourOfInk(inkAt(x, y)); };
    // A picture a few pixels high cannot keep the full pattern's steep
    // gradients through chroma subsampling: odd sizes get a gentler one.
    auto gentle = [](int x, int y) { return testing::patternPixel(x, y, 64, 64); };
    auto gentleGrey = [](int x, int y) { const std::uint32_t r = testing::patternPixel(x, y, 64, 64) >> 16; return r << 16 | r << 8 | r; };
    return {
        {"colour, baseline", sized(16, 16), nullptr, pattern(16, 16), 12},
        {"colour, 1 x 1", sized(1, 1), [](int, int) { return 0x3399ccu; }, [](int, int) { return 0x3399ccu; }, 6},
        {"colour, 17 x 3", sized(17, 3), gentle, gentle, 6},
        {"colour, progressive", with(sized(40, 24), [](JpegRecipe& s) { s.progressive = true; }), nullptr, pattern(40, 24), 12},
        {"colour, arithmetic", with(sized(40, 24), [](JpegRecipe& s) { s.arithmetic = true; }), nullptr, pattern(40, 24), 12},
        {"colour, progressive arithmetic", with(sized(40, 24), [](JpegRecipe& s) { s.progressive = s.arithmetic = true; }),
         nullptr, pattern(40, 24), 12},
        {"colour, restart every MCU row", with(sized(64, 48), [](JpegRecipe& s) { s.restartInterval = 1; }), nullptr, pattern(64, 48), 12},
        {"grey, baseline", sized(16, 16, JpegColor::Grey), nullptr, greyPattern(16, 16), 4},
        {"grey, 17 x 3", sized(17, 3, JpegColor::Grey), gentle, gentleGrey, 4},
        {"grey, progressive", with(sized(33, 9, JpegColor::Grey), [](JpegRecipe& s) { s.progressive = true; }), nullptr, greyPattern(33, 9), 4},
        {"CMYK with Adobe marker (inverted)", sized(16, 16, JpegColor::Cmyk), invertedInkAt, cmykColour, 6},
        {"CMYK without Adobe marker", with(sized(16, 16, JpegColor::Cmyk), [](JpegRecipe& s) { s.adobeMarker = false; }), inkAt, cmykColour, 6},
        {"YCCK (Adobe)", sized(16, 16, JpegColor::Ycck), invertedInkAt, cmykColour, 8},
        {"CMYK, progressive", with(sized(16, 16, JpegColor::Cmyk), [](JpegRecipe& s) { s.progressive = true; }), invertedInkAt, cmykColour, 6},
    };
}

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)));
    return worst;
}

TEST(Picture, DecodesEachKindOfPictureToItsColours) {
    TempDir dir;
    for (const auto& c : pictureCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("picture.jpg");
        testing::writeFile(path, testing::makeJpeg(c.recipe, c.stored));
        Picture picture;
        picture.loadFromFile(path);
        const PixelFormat format = c.recipe.color == JpegColor::Grey ? PixelFormat::Grey8 : PixelFormat::Rgb24;
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(picture.width(), c.recipe.width);
        EXPECT_EQ(picture.height(), c.recipe.height);
        EXPECT_EQ(picture.pixelFormat(), format);

        const Bitmap bitmap = picture.decode();
        ASSERT_EQ(bitmap.width(), c.recipe.width);
        ASSERT_EQ(bitmap.height(), c.recipe.height);
        ASSERT_EQ(bitmap.format(), format);
        EXPECT_EQ(bitmap.bytesPerLine() % 4, 0u);
        EXPECT_GE(bitmap.bytesPerLine(), static_cast<std::size_t>(c.recipe.width * Bitmap::bytesPerPixel(format)));
        int worst = 0, worstX = 0, worstY = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const std::uint32_t got = bitmap.pixel(x, y);
                ASSERT_EQ(got >> 24, 0xffu) << "opaque at " << x << "," << y;
                const int d = channelDistance(got, c.shown(x, y));
                if (d > worst) worst = d, worstX = x, worstY = y;
            }
        }
        EXPECT_LE(worst, c.tolerance) << "at " << worstX << "," << worstY << ": got " << std::hex
                                      << bitmap.pixel(worstX, worstY) << ", want " << c.shown(worstX, worstY);
    }
}

// The decoder must not mistake a picture's halves, rows or channels: a
// left/right and top/bottom split in pure colours survives any decoder error
// but a misplaced row or a swapped channel.
TEST(Picture, KeepsRowsAndChannelsInPlace) {
    const int w = 64, h = 48;
    auto quadrant = [](int x, int y) -> std::uint32_t {
        if (y < 24) return x < 32 ? 0xff0000u : 0x00ff00u;
        return x < 32 ? 0x0000ffu : 0xffffffu;
    };
    TempDir dir;
    const std::string path = dir.file("quadrants.jpg");
    testing::writeFile(path, testing::makeJpeg(sized(w, h), quadrant));
    Picture picture;
    picture.loadFromFile(path);
    const Bitmap bitmap = picture.decode();
    const struct { int x, y; std::uint32_t colour; } probes[] = {
        {4, 4, 0xffff0000u}, {60, 4, 0xff00ff00u}, {4, 44, 0xff0000ffu}, {60, 44, 0xffffffffu}};
    for (const auto& p : probes) EXPECT_LE(channelDistance(bitmap.pixel(p.x, p.y), p.colour), 12) << p.x << "," << p.y;
}

// --- reduced decoding ------------------------------------------------------

TEST(JpegPictureReduced, TakesTheSmallestEighthThatStillCoversTheFittedPicture) {
    // The picture fitted in the box is min(box / size) of it; the decoder's
    // n/8 output is ceil(size * n / 8) each way.
    const struct { int width, height, boxWidth, boxHeight, outWidth, outHeight; } cases[] = {
        {1000, 500, 200, 200, 250, 125},   // 2/8: 1/8 would give 125 x 63, short of 200 x 100
        {300, 1200, 200, 200, 75, 300},    // 2/8, by the height
        {1600, 1200, 200, 200, 200, 150},  // 1/8 exactly fills the width
        {1599, 100, 200, 200, 400, 25},    // one pixel short of 1/8: 2/8
        {700, 700, 200, 200, 263, 263},    // 3/8: 2/8 is 175
        {1000, 1000, 200, 100, 125, 125},  // the height limits the fit: 1/8 covers 100 x 100
        {150, 100, 200, 200, 150, 100},    // inside the box: full size, never enlarged
        {200, 200, 200, 200, 200, 200},
        {2000, 9, 200, 200, 250, 2},       // a strip keeps at least a row
    };
    TempDir dir;
    const std::string path = dir.file("picture.jpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " in " << c.boxWidth << " x " << c.boxHeight);
        testing::writeFile(path, testing::makeJpeg(sized(c.width, c.height), [](int, int) { return 0x406080u; }));
        Picture picture;
        picture.loadFromFile(path);
        const Bitmap bitmap = picture.decodeToFill(c.boxWidth, c.boxHeight);
        EXPECT_EQ(bitmap.width(), c.outWidth);
        EXPECT_EQ(bitmap.height(), c.outHeight);
        EXPECT_EQ(picture.width(), c.width) << "the picture keeps its full size";
    }
}

TEST(JpegPictureReduced, DecodesEachKindOfPictureToItsColours) {
    // A quarter of each picture's size: each reduced pixel is the mean of the
    // block of the full picture it stands for.
    TempDir dir;
    for (const auto& c : pictureCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("picture.jpg");
        testing::writeFile(path, testing::makeJpeg(c.recipe, c.stored));
        Picture picture;
        picture.loadFromFile(path);
        const int w = c.recipe.width, h = c.recipe.height;
        const Bitmap bitmap = picture.decodeToFill(std::max(1, w / 4), std::max(1, h / 4));
        ASSERT_FALSE(bitmap.empty());
        EXPECT_LE(bitmap.width(), std::max(1, w / 2)) << "reduced";
        EXPECT_EQ(bitmap.format(), picture.pixelFormat());
        // The scale n/8 that gives this size; pixel x stands for [x * 8 / n, (x + 1) * 8 / n).
        int n = 1;
        while (n < 8 && ((w * n + 7) / 8 != bitmap.width() || (h * n + 7) / 8 != bitmap.height())) ++n;
        int worst = 0, worstX = 0, worstY = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const int x0 = x * 8 / n, x1 = std::clamp((x + 1) * 8 / n, x0 + 1, w);
                const int y0 = y * 8 / n, y1 = std::clamp((y + 1) * 8 / n, y0 + 1, h);
                std::uint32_t sum[3] = {0, 0, 0};
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        for (int k = 0; k < 3; ++k) sum[k] += c.shown(sx, sy) >> (16 - 8 * k) & 0xff;
                const std::uint32_t n = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
                const std::uint32_t mean = (sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n;
                const std::uint32_t got = bitmap.pixel(x, y);
                ASSERT_EQ(got >> 24, 0xffu);
                const int d = channelDistance(got, mean);
                if (d > worst) worst = d, worstX = x, worstY = y;
            }
        }
        EXPECT_LE(worst, c.tolerance + 8) << "at " << worstX << "," << worstY << " of " << bitmap.width() << " x "
                                          << bitmap.height() << ": got " << std::hex << bitmap.pixel(worstX, worstY);
    }
}

TEST(JpegPictureReduced, EndsWithDecodeAbandonedWhenItsCallerGaveUp) {
    // Baseline files are watched row by row, buffered ones while their scans are read.
    TempDir dir;
    const std::string path = dir.file("picture.jpg");
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        JpegRecipe recipe = sized(400, 300);
        recipe.progressive = progressive;
        testing::writeFile(path, testing::makeJpeg(recipe));
        Picture picture;
        picture.loadFromFile(path);
        std::atomic<bool> abandoned{true};
        EXPECT_THROW(picture.decodeToFill(100, 100, &abandoned), DecodeAbandoned);
        abandoned = false;
        EXPECT_EQ(picture.decodeToFill(100, 100, &abandoned).width(), 100);
    }
}

// --- failures -------------------------------------------------------------

int jpegErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EJpegError& e) {
        EXPECT_EQ(std::string(e.what()), "Erreur JPEG #" + std::to_string(e.code));
        return e.code;
    }
    return 0;
}

TEST(Picture, RefusesAFileThatIsNotJpegAtLoad) {
    TempDir dir;
    const std::string path = dir.file("text.jpg");
    testing::writeFile(path, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    Picture picture;
    EXPECT_EQ(jpegErrorOf([&] { picture.loadFromFile(path); }), 53);
    EXPECT_TRUE(picture.empty());

    // FF D8 and nothing more: a JPEG start without any picture.
    testing::writeFile(path, Bytes{0xFF, 0xD8});
    EXPECT_NE(jpegErrorOf([&] { picture.loadFromFile(path); }), 0);
}

TEST(Picture, AcceptsAnEmptyFileButCannotDecodeIt) {
    TempDir dir;
    const std::string path = dir.file("empty.jpg");
    testing::writeFile(path, Bytes{});
    Picture picture;
    EXPECT_TRUE(picture.decode().empty()) << "nothing loaded yet decodes to nothing";
    picture.loadFromFile(path);
    EXPECT_TRUE(picture.empty());
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(jpegErrorOf([&] { picture.decode(); }), 42);
}

// `count` application segments of the largest size (65533 bytes of data each)
// put after the start marker: the decoder skips them unread. Their data is
// end markers, so that a read that lands inside one ends the picture there.
Bytes withSkippedSegments(const Bytes& jpeg, int count) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), {0xFF, 0xE9, 0xFF, 0xFF});
        for (int b = 0; b < 65533; ++b) out.push_back(b % 2 ? 0xD9 : 0xFF);
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The file is read a block at a time as the decoder asks: its pixels are
// those libjpeg decodes from the whole file in memory.
TEST(Picture, DecodesTheFileAsLibjpegDecodesItsBytes) {
    // A noisy picture whose data spans many of the blocks a file is read in,
    // and segments the decoder skips, larger than a block together.
    const auto noise = [](int x, int y) { return (static_cast<std::uint32_t>(x * 7919 + y * 104729) * 2654435761u) >> 8; };
    JpegRecipe noisy = sized(640, 480);
    noisy.quality = 100;
    const struct { const char* name; Bytes bytes; } cases[] = {
        {"colour", testing::makeJpeg(sized(24, 16))},
        {"many blocks of data", testing::makeJpeg(noisy, noise)},
        {"skipped segments", withSkippedSegments(testing::makeJpeg(sized(24, 16)), 3)},
        {"grey", testing::makeJpeg(sized(9, 7, JpegColor::Grey))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("same.jpg");
        testing::writeFile(path, c.bytes);
        Picture picture;
        picture.loadFromFile(path);
        EXPECT_EQ(picture.fileSize(), c.bytes.size());
        const Bitmap decoded = picture.decode();
        const std::vector<std::uint8_t> expected = testing::libjpegPixels(c.bytes);
        const std::size_t rowBytes = static_cast<std::size_t>(decoded.width()) * Bitmap::bytesPerPixel(decoded.format());
        ASSERT_EQ(expected.size(), rowBytes * static_cast<std::size_t>(decoded.height()));
        for (int y = 0; y < decoded.height(); ++y)
            ASSERT_EQ(std::memcmp(decoded.scanLine(y), expected.data() + rowBytes * static_cast<std::size_t>(y), rowBytes), 0)
                << "row " << y;
    }
}

// Opening tells in one answer what the header and the density reader of
// the file's own format say, whatever the file's name.
TEST(Picture, OpeningTellsTheSizeFormatAndStatedDensityOfEachFormat) {
    JpegRecipe jpeg = sized(24, 16, JpegColor::Grey);
    jpeg.densityUnit = 1;
    jpeg.xDensity = 96;
    JpegRecipe silentJpeg = sized(8, 4);
    silentJpeg.jfif = false;
    testing::PngRecipe png;
    png.width = 5;
    png.height = 3;
    png.phys = true;
    png.xPixelsPerUnit = 5906;  // 150.01 DPI
    png.yPixelsPerUnit = 5906;
    testing::TiffRecipe tiff;
    tiff.width = 7;
    tiff.height = 2;
    tiff.resolution = true;
    tiff.resolutionUnit = 3;  // centimetre
    tiff.xResolution = 118.11f;
    const struct {
        const char* name;
        Bytes bytes;
        PictureFacts facts;
    } cases[] = {
        {"JPEG stating 96 DPI", testing::makeJpeg(jpeg), {24, 16, PixelFormat::Grey8, 96}},
        {"JPEG saying nothing", testing::makeJpeg(silentJpeg), {8, 4, PixelFormat::Rgb24, std::nullopt}},
        {"PNG stating pixels per metre", testing::makePng(png), {5, 3, PixelFormat::Rgb24, 150}},
        {"TIFF stating pixels per centimetre", testing::makeTiff(tiff), {7, 2, PixelFormat::Rgb24, 300}},
        {"empty", Bytes{}, {0, 0, PixelFormat::None, std::nullopt}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("picture.jpg");
        testing::writeFile(path, c.bytes);
        Picture picture;
        const PictureFacts facts = picture.loadFromFile(path);
        EXPECT_EQ(facts.width, c.facts.width);
        EXPECT_EQ(facts.height, c.facts.height);
        EXPECT_EQ(facts.format, c.facts.format);
        EXPECT_EQ(facts.statedDensityDpi, c.facts.statedDensityDpi);
        EXPECT_EQ(picture.facts().statedDensityDpi, c.facts.statedDensityDpi) << "kept with the picture";
    }
}

void expectOpenError(const std::string& path, int reason) {
    Picture picture;
    try {
        picture.loadFromFile(path);
        ADD_FAILURE() << path << " was loaded";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Impossible d'ouvrir le fichier \"" + path + "\". " + std::strerror(reason));
    }
}

TEST(Picture, RefusesWhatIsNotARegularFileAtOnce) {
    TempDir dir;
    expectOpenError(dir.file("missing.jpg"), ENOENT);
    expectOpenError(dir.path(), EISDIR);
    const std::string fifo = dir.file("pipe.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    expectOpenError(fifo, ENXIO);  // would block for ever if opened for reading
    expectOpenError("/dev/zero", ENXIO);  // would never end if read to its end
}

TEST(Picture, KeepsItsPictureWhenALoadFails) {
    TempDir dir;
    const std::string good = dir.file("good.jpg");
    testing::writeFile(good, testing::makeJpeg(sized(24, 16)));
    const std::string notJpeg = dir.file("text.jpg");
    testing::writeFile(notJpeg, Bytes(100, 'x'));

    Picture picture;
    picture.loadFromFile(good);
    EXPECT_THROW(picture.loadFromFile(notJpeg), EJpegError);
    EXPECT_THROW(picture.loadFromFile(dir.file("missing.jpg")), EFOpenError);
    EXPECT_THROW(picture.loadFromFile(dir.path()), EFOpenError);
    EXPECT_EQ(picture.width(), 24);
    EXPECT_EQ(picture.height(), 16);
    const Bitmap bitmap = picture.decode();
    EXPECT_EQ(bitmap.width(), 24);
    EXPECT_LE(channelDistance(bitmap.pixel(12, 8), testing::patternPixel(12, 8, 24, 16)), 8);
}

TEST(Picture, CopiesKeepTheirPictureWhenTheOriginalLoadsAnother) {
    TempDir dir;
    const std::string first = dir.file("first.jpg"), second = dir.file("second.jpg");
    testing::writeFile(first, testing::makeJpeg(sized(32, 16)));
    testing::writeFile(second, testing::makeJpeg(sized(8, 8, JpegColor::Grey)));
    Picture picture;
    picture.loadFromFile(first);
    const Picture copy = picture;
    picture.loadFromFile(second);
    EXPECT_EQ(picture.pixelFormat(), PixelFormat::Grey8);
    const Bitmap bitmap = copy.decode();
    EXPECT_EQ(bitmap.width(), 32);
    EXPECT_EQ(bitmap.format(), PixelFormat::Rgb24);
    EXPECT_LE(channelDistance(bitmap.pixel(16, 8), testing::patternPixel(16, 8, 32, 16)), 8);
}

TEST(Picture, DecodesTruncatedAndDamagedDataWithoutError) {
    const JpegRecipe recipe = sized(64, 64);
    const Bytes whole = testing::makeJpeg(recipe);
    TempDir dir;
    const std::string path = dir.file("damaged.jpg");
    const struct { const char* name; Bytes bytes; } cases[] = {
        {"cut in the middle of the data", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 6 / 10))},
        {"cut just before the end marker", Bytes(whole.begin(), whole.end() - 2)},
        {"scrambled data", [&] {
             Bytes b = whole;
             std::fill(b.end() - static_cast<long>(b.size() / 4), b.end() - 2, std::uint8_t{0x5A});
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeFile(path, c.bytes);
        Picture picture;
        picture.loadFromFile(path);
        Bitmap bitmap;
        ASSERT_NO_THROW(bitmap = picture.decode());
        ASSERT_EQ(bitmap.width(), 64);
        ASSERT_EQ(bitmap.height(), 64);
        // The rows before the damage are the picture's own.
        EXPECT_LE(channelDistance(bitmap.pixel(10, 2), testing::patternPixel(10, 2, 64, 64)), 8);
    }
}

// A loaded file is read again when decoded: one that shrank since decodes
// what is left of it, as a truncated file does, and one emptied is an empty file.
TEST(Picture, DecodesWhatIsLeftOfAFileThatShrankAfterLoading) {
    const Bytes whole = testing::makeJpeg(sized(64, 64));
    TempDir dir;
    const std::string path = dir.file("shrinking.jpg");
    testing::writeFile(path, whole);
    Picture picture;
    picture.loadFromFile(path);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(whole.size() * 6 / 10)), 0);
    Bitmap bitmap;
    ASSERT_NO_THROW(bitmap = picture.decode());
    ASSERT_EQ(bitmap.width(), 64);
    ASSERT_EQ(bitmap.height(), 64);
    EXPECT_LE(channelDistance(bitmap.pixel(10, 2), testing::patternPixel(10, 2, 64, 64)), 8);

    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    EXPECT_EQ(jpegErrorOf([&] { picture.decode(); }), 42);
}

// The SOF segment's height and width replaced, the rest of the file kept.
Bytes declaringSize(Bytes jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no SOF marker";
    return jpeg;
}

// Peak virtual size: it would jump by the bitmap's size had it been mapped,
// even for a moment and even untouched.
long long peakVirtualKib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long long value;
        if (key == "VmPeak:" && status >> value) return value;
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

TEST(Picture, RefusesAHugeFrameBeforeAllocating) {
    const struct { const char* name; JpegColor color; bool progressive; } cases[] = {
        {"colour baseline", JpegColor::Rgb, false},
        {"colour progressive", JpegColor::Rgb, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegRecipe recipe = sized(16, 16, c.color);
        recipe.progressive = c.progressive;
        const std::string path = dir.file("huge.jpg");
        testing::writeFile(path, declaringSize(testing::makeJpeg(recipe), 65500, 65500));

        Picture picture;
        picture.loadFromFile(path);
        EXPECT_EQ(picture.width(), 65500);
        EXPECT_EQ(picture.height(), 65500);
        const std::uint64_t decodeBytes = testing::decodeBytesOf(path);
        EXPECT_GE(decodeBytes, 65500ull * 65500ull * 3ull);
        if (fitsInMemory(decodeBytes, availableMemoryBytes()))
            GTEST_SKIP() << "this machine has room for a 65500 x 65500 picture";
        const long long peakBefore = peakVirtualKib();
        EXPECT_THROW(picture.decode(), EOutOfMemory);
        EXPECT_LT(peakVirtualKib() - peakBefore, 1024 * 1024) << "the bitmap was mapped before the refusal";
        // What the window refuses, the preview refuses too, whatever the reduction.
        EXPECT_THROW(picture.decodeToFill(200, 200), EOutOfMemory);
    }
}

TEST(Picture, CountsTheCoefficientBufferOfProgressivePictures) {
    JpegRecipe recipe = sized(800, 600);
    TempDir dir;
    const std::string path = dir.file("p.jpg");
    testing::writeFile(path, testing::makeJpeg(recipe));
    EXPECT_EQ(testing::decodeBytesOf(path), 800ull * 600 * 3);
    recipe.progressive = true;
    testing::writeFile(path, testing::makeJpeg(recipe));
    // 4:2:0: one luma block per 64 pixels and a quarter of that for each chroma.
    EXPECT_EQ(testing::decodeBytesOf(path), 800ull * 600 * 3 + (100ull * 76 + 2ull * 50 * 38) * 128);
}

TEST(Picture, StopsAFloodOfScans) {
    // Some 2100 scans for colour, 700 for grey: each bit of each coefficient
    // band on its own. Well-formed, but far past what any encoder writes.
    TempDir dir;
    const std::string path = dir.file("flood.jpg");
    for (const JpegColor color : {JpegColor::Rgb, JpegColor::Grey}) {
        JpegRecipe recipe = sized(16, 16, color);
        recipe.progressive = true;
        recipe.scanFlood = true;
        testing::writeFile(path, testing::makeJpeg(recipe));
        Picture picture;
        picture.loadFromFile(path);
        EXPECT_EQ(jpegErrorOf([&] { picture.decode(); }), 16);
        EXPECT_EQ(jpegErrorOf([&] { picture.decodeToFill(4, 4); }), 16);
    }
}

}  // namespace
}  // namespace tolvara

namespace tolvara {
namespace {

// A large file is judged by its first bytes or its size before it is copied:
// a sparse file larger than the free memory costs nothing to refuse.
TEST(JpegPictureLargeFiles, AreRefusedBeforeBeingCopied) {
    testing::TempDir dir;
    const std::uint64_t huge = availableMemoryBytes() + (std::uint64_t{1} << 30);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> head;
        const char* message;
    } cases[] = {
        {"zeros.jpg", {0, 0}, "Erreur JPEG #53"},
        {"soi.jpg", {0xFF, 0xD8, 0xFF, 0xE0}, "Mémoire insuffisante"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        testing::writeFile(path, c.head);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(huge)), 0);
        Picture picture;
        try {
            picture.loadFromFile(path);
            ADD_FAILURE() << c.name << " was loaded";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_TRUE(picture.empty());
    }
}

}  // namespace
}  // namespace tolvara
