#include "support/bad_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <random>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

#include "picture/picture_header_p.h"
#include "support/jpeg_writer.h"

namespace tolvara::testing {
namespace {

bool isFrameMarker(std::uint8_t m) {
    // 0xC4, 0xC8 and 0xCC share the range but are tables and a reserved code.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The offset of the first start-of-scan marker.
std::size_t scanOffset(const Bytes& jpeg) {
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i;
    throw std::runtime_error("no start of scan");
}

std::string jpegError(int code) { return "Erreur JPEG #" + std::to_string(code); }

JpegRecipe recipeOf(int width, int height, JpegColor color, int dpi) {
    JpegRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.color = color;
    recipe.densityUnit = 1;
    recipe.xDensity = recipe.yDensity = dpi;
    return recipe;
}

// A four-component picture of one ink all over, as 0xCCMMYYKK (255: full ink),
// and the colour it shows: each channel lit by what its ink and the black
// leave of the light. The colour is no grey and not symmetric under
// inversion, so reading the bytes the wrong way round shows.
// The largest frame side a JPEG file can declare.
constexpr int kJpegMaxSide = 65500;

constexpr std::uint32_t kInk = 0x0080FF33;
constexpr std::uint32_t inkColour(std::uint32_t ink) {
    const std::uint32_t k = 255 - (ink & 0xff);
    const std::uint32_t r = (255 - (ink >> 24)) * k / 255, g = (255 - (ink >> 16 & 0xff)) * k / 255,
                        b = (255 - (ink >> 8 & 0xff)) * k / 255;
    return r << 16 | g << 8 | b;
}

}  // namespace

BadFileCase opening(std::string name, Bytes bytes, int dpi, int width, int height) {
    BadFileCase c;
    c.name = std::move(name);
    c.bytes = std::move(bytes);
    c.outcome = BadFileOutcome::Opens;
    c.dpi = dpi;
    c.width = width;
    c.height = height;
    return c;
}

BadFileCase withPixel(BadFileCase c, int x, int y, std::uint32_t colour, int tolerance) {
    c.checkPixel = true;
    c.pixelX = x;
    c.pixelY = y;
    c.colour = colour;
    c.tolerance = tolerance;
    return c;
}

BadFileCase declaringColour(BadFileCase c, std::uint32_t width, std::uint32_t height) {
    c.declaredBitmapBytes = bitmapBytes(width, height, PixelFormat::Rgb24);
    return c;
}

BadFileCase failing(std::string name, BadFileKind kind, Bytes bytes, BadFileOutcome outcome, std::string message, int dpi) {
    BadFileCase c;
    c.name = std::move(name);
    c.kind = kind;
    c.bytes = std::move(bytes);
    c.outcome = outcome;
    c.message = std::move(message);
    c.dpi = dpi;
    return c;
}

std::size_t frameHeaderOffset(const Bytes& jpeg) {
    // Walk the segments from SOI, so that marker-like bytes inside them are skipped.
    std::size_t i = 2;
    while (i + 3 < jpeg.size()) {
        if (jpeg[i] != 0xFF) throw std::runtime_error("not at a marker");
        if (isFrameMarker(jpeg[i + 1])) return i;
        i += 2 + (static_cast<std::size_t>(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    throw std::runtime_error("no frame header");
}

Bytes withFrameMarker(Bytes jpeg, std::uint8_t marker) {
    jpeg[frameHeaderOffset(jpeg) + 1] = marker;
    return jpeg;
}

Bytes withPrecision(Bytes jpeg, int bits) {
    jpeg[frameHeaderOffset(jpeg) + 4] = static_cast<std::uint8_t>(bits);
    return jpeg;
}

Bytes declaringSize(Bytes jpeg, int width, int height) {
    const std::size_t sof = frameHeaderOffset(jpeg);
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

Bytes cutAt(const Bytes& bytes, int percent) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * static_cast<std::size_t>(percent) / 100));
}

std::vector<BadFileCase> badFileCases() {
    using K = BadFileKind;
    using O = BadFileOutcome;
    // Big and busy enough at full quality that a tenth of it is past the
    // headers: cutting it damages the picture data, not the tables.
    constexpr int kW = 320, kH = 240;
    JpegRecipe large = recipeOf(kW, kH, JpegColor::Rgb, 96);
    large.quality = 100;
    const Bytes whole = makeJpeg(large);
    const Bytes small = makeJpeg(recipeOf(16, 16, JpegColor::Rgb, 72));
    const std::uint32_t firstPixels = patternPixel(2, 2, kW, kH);

    Bytes noise = {0xFF, 0xD8};
    std::mt19937 random(20240611);
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<std::uint8_t>(random()));

    JpegRecipe flood = recipeOf(16, 16, JpegColor::Rgb, 150);
    flood.progressive = flood.scanFlood = true;

    auto ink = [](bool adobe) { return [adobe](int, int) { return adobe ? ~kInk : kInk; }; };
    JpegRecipe cmyk = recipeOf(16, 16, JpegColor::Cmyk, 240);
    JpegRecipe plainCmyk = cmyk;
    plainCmyk.adobeMarker = false;
    JpegRecipe ycck = recipeOf(16, 16, JpegColor::Ycck, 240);

    const std::string text = "This is a text file, not a picture.\n";
    std::vector<BadFileCase> cases = {
        failing("empty.jpg", K::File, {}, O::FailsToDecode, jpegError(JERR_INPUT_EMPTY)),
        failing("one-byte.jpg", K::File, Bytes(whole.begin(), whole.begin() + 1), O::FailsToLoad, jpegError(JERR_NO_SOI)),
        // Cut inside the JFIF header: the decoder finds the end of the file where the image should start.
        failing("ten-bytes.jpg", K::File, Bytes(whole.begin(), whole.begin() + 10), O::FailsToLoad, jpegError(JERR_NO_IMAGE)),
        failing("nineteen-bytes.jpg", K::File, Bytes(whole.begin(), whole.begin() + 19), O::FailsToLoad, jpegError(JERR_NO_IMAGE)),
        failing("text.jpg", K::File, Bytes(text.begin(), text.end()), O::FailsToLoad, jpegError(JERR_NO_SOI)),
        // libjpeg looks for a marker in what follows SOI; the first these bytes hold is no JPEG marker.
        failing("soi-then-noise.jpg", K::File, noise, O::FailsToLoad, jpegError(JERR_UNKNOWN_MARKER)),
        withPixel(opening("cut-at-10-percent.jpg", cutAt(whole, 10), 96, kW, kH), 2, 2, firstPixels, 12),
        withPixel(opening("cut-at-50-percent.jpg", cutAt(whole, 50), 96, kW, kH), 2, 2, firstPixels, 12),
        withPixel(opening("cut-at-99-percent.jpg", cutAt(whole, 99), 96, kW, kH), kW / 2, kH / 2, patternPixel(kW / 2, kH / 2, kW, kH), 12),
        failing("zero-width.jpg", K::File, declaringSize(small, 0, 16), O::FailsToLoad, jpegError(JERR_EMPTY_IMAGE)),
        failing("twelve-bit.jpg", K::File, withPrecision(withFrameMarker(small, 0xC1), 12), O::FailsToLoad, jpegError(JERR_BAD_PRECISION)),
        failing("lossless.jpg", K::File, withFrameMarker(small, 0xC3), O::FailsToLoad, jpegError(JERR_SOF_UNSUPPORTED)),
        declaringColour(failing("huge-frame.jpg", K::File, declaringSize(small, kJpegMaxSide, kJpegMaxSide), O::FailsToDecode,
                                "Mémoire insuffisante", 72),
                        kJpegMaxSide, kJpegMaxSide),
        // Some 2100 scans, each bit of each coefficient band on its own: the scan limit stops it.
        failing("scan-flood.jpg", K::File, makeJpeg(flood), O::FailsToDecode, jpegError(JERR_BAD_PROGRESSION), 150),
        withPixel(opening("cmyk-adobe.jpg", makeJpeg(cmyk, ink(true)), 240, 16, 16), 8, 8, inkColour(kInk), 8),
        withPixel(opening("cmyk-plain.jpg", makeJpeg(plainCmyk, ink(false)), 240, 16, 16), 8, 8, inkColour(kInk), 8),
        withPixel(opening("ycck.jpg", makeJpeg(ycck, ink(true)), 240, 16, 16), 8, 8, inkColour(kInk), 8),
        withPixel(opening("one-by-one.jpg", makeJpeg(recipeOf(1, 1, JpegColor::Rgb, 300), [](int, int) { return 0x3399ccu; }), 300, 1, 1),
                  0, 0, 0x3399cc, 8),
        opening("65500-by-1.jpg", makeJpeg(recipeOf(65500, 1, JpegColor::Rgb, 300), [](int, int) { return 0x3399ccu; }), 300, 65500, 1),
        failing("directory.jpg", K::Directory, {}, O::FailsToLoad, std::strerror(EISDIR)),
        failing("fifo.jpg", K::Fifo, {}, O::FailsToLoad, std::strerror(ENXIO)),
        failing("link-loop.jpg", K::LinkLoop, {}, O::FailsToLoad, std::strerror(ELOOP)),
        failing("deleted.jpg", K::Deleted, small, O::FailsToLoad, std::strerror(ENOENT)),
    };
    // The cuts must damage the data, not the headers.
    if (cutAt(whole, 10).size() <= scanOffset(whole) + 20) throw std::logic_error("the picture to cut is too small");
    return cases;
}

void createBadFile(const BadFileCase& c, const std::string& path) {
    switch (c.kind) {
        case BadFileKind::File:
        case BadFileKind::Deleted:
            writeFile(path, c.bytes);
            return;
        case BadFileKind::Directory:
            if (::mkdir(path.c_str(), 0700) != 0) throw std::runtime_error("mkdir " + path);
            return;
        case BadFileKind::Fifo:
            if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path);
            return;
        case BadFileKind::LinkLoop: {
            const std::string other = path + ".other";
            if (::symlink(other.c_str(), path.c_str()) != 0 || ::symlink(path.c_str(), other.c_str()) != 0)
                throw std::runtime_error("symlink " + path);
            return;
        }
    }
}

std::string expectedMessage(const BadFileCase& c, const std::string& path) {
    if (c.kind == BadFileKind::File) return c.message;
    return "Impossible d'ouvrir le fichier \"" + path + "\". " + c.message;
}

}  // namespace tolvara::testing
