/*
 * Checks the JFIF density reader from the test support: each case writes bytes to a temporary
 * file, reads them back with jfifDensityDpi and compares the dots per inch. Unit 1 gives the
 * horizontal density as it stands, and unit 2 is per centimetre, so it is multiplied by 2.54 and
 * rounded. Every other unit, a zero density, a missing or misplaced APP0, or a file cut short
 * gives 300. A path that cannot be opened as a regular file must raise EFOpenError instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "support/jpeg_writer.h"
#include "support/picture_readers.h"

namespace tolvara {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempDir;

// The 20 bytes of SOI + JFIF APP0 with the given unit and densities.
Bytes jfifHeader(std::uint8_t unit, std::uint16_t xDensity, std::uint16_t yDensity = 72) {
    // FF D8 is the SOI and FF E0 the APP0 marker, 00 10 its length of 16, then the JFIF tag with
    // its zero byte and version 1.1. Next come the unit, both densities big-endian and a zero
    // thumbnail size, so a density of 600 becomes 02 58.
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, unit,
            static_cast<std::uint8_t>(xDensity >> 8), static_cast<std::uint8_t>(xDensity),
            static_cast<std::uint8_t>(yDensity >> 8), static_cast<std::uint8_t>(yDensity), 0x00, 0x00};
}

// The bytes are taken by value, so the header passed in is left as it was; index 1 is the SOI's
// second byte and index 3 the APP0 marker's second byte.
Bytes withMarker(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// n must not exceed the size; the cast makes the offset signed for the iterator arithmetic.
Bytes prefix(const Bytes& bytes, std::size_t n) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)); }

Bytes followedByImage(Bytes header) {
    // What follows the header must not matter.
    for (int i = 0; i < 64; ++i) header.push_back(static_cast<std::uint8_t>(i * 7));
    return header;
}

struct DensityCase {
    const char* name;
    Bytes bytes;
    int dpi;
};

TEST(JfifDensity, ReadsTheHorizontalDensityOrFallsBackTo300) {
    const DensityCase cases[] = {
        {"unit 1, density 72", jfifHeader(1, 72), 72},
        {"unit 1, density 72, more data after", followedByImage(jfifHeader(1, 72)), 72},
        {"unit 1 uses X, not Y", jfifHeader(1, 600, 72), 600},
        {"unit 1, density 65535 (unsigned)", jfifHeader(1, 0xFFFF), 65535},
        {"unit 1, density 0", jfifHeader(1, 0), 300},
        {"unit 0, density 72", jfifHeader(0, 72), 300},
        {"unit 2, density 118: Round(299.72)", jfifHeader(2, 118), 300},
        {"unit 2, density 59: Round(149.86)", jfifHeader(2, 59), 150},
        {"unit 2, density 72: Round(182.88)", jfifHeader(2, 72), 183},
        {"unit 2, density 0", jfifHeader(2, 0), 300},
        {"unit 5", jfifHeader(5, 72), 300},
        {"unit 255", jfifHeader(255, 72), 300},
        {"EXIF first (FF D8 FF E1)", withMarker(jfifHeader(1, 72), 3, 0xE1), 300},
        {"not a JPEG (FF D9)", withMarker(jfifHeader(1, 72), 1, 0xD9), 300},
        {"not a JPEG (text)", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ',', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'G'}, 300},
        {"empty", Bytes{}, 300},
        {"1 byte", prefix(jfifHeader(1, 72), 1), 300},
        {"2 bytes (SOI only)", prefix(jfifHeader(1, 72), 2), 300},
        {"10 bytes", prefix(jfifHeader(1, 72), 10), 300},
        {"15 bytes (density cut in half)", prefix(jfifHeader(1, 72), 15), 300},
        {"19 bytes (thumbnail height missing)", prefix(jfifHeader(1, 72), 19), 300},
    };
    // One path serves every case: each write replaces the file, so a read sees only its own case's
    // bytes.
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.file("picture.jpg");
        testing::writeFile(path, c.bytes);
        EXPECT_EQ(testing::jfifDensityDpi(path), c.dpi) << c.name;
    }
}

TEST(JfifDensity, ReadsWhatTheEncoderWrote) {
    // Unit 0 means the densities give only an aspect ratio, so density 1 falls back to 300 like
    // the hand-built unit 0 case.
    const struct { int unit, xDensity, dpi; } cases[] = {{1, 96, 96}, {2, 59, 150}, {0, 1, 300}};
    TempDir dir;
    for (const auto& c : cases) {
        testing::JpegRecipe recipe;
        recipe.densityUnit = c.unit;
        recipe.xDensity = c.xDensity;
        const std::string path = dir.file("encoded.jpg");
        testing::writeFile(path, testing::makeJpeg(recipe));
        EXPECT_EQ(testing::jfifDensityDpi(path), c.dpi) << "unit " << c.unit << ", density " << c.xDensity;
    }
    testing::JpegRecipe noJfif;
    noJfif.jfif = false;
    const std::string path = dir.file("bare.jpg");
    testing::writeFile(path, testing::makeJpeg(noJfif));
    EXPECT_EQ(testing::jfifDensityDpi(path), 300) << "no APP0 after SOI";
}

// The error must come at once and carry the full name and the system's reason.
void expectOpenError(const std::string& path, int reason) {
    try {
        testing::jfifDensityDpi(path);
        // Reached only if the read returned instead of throwing.
        ADD_FAILURE() << path << " was read";
    } catch (const EFOpenError& e) {
        // The expected text is the French message with the full path in quotes, then the strerror
        // text for the reason.
        EXPECT_EQ(std::string(e.what()),
                  "Impossible d'ouvrir le fichier \"" + path + "\". " + std::strerror(reason));
    }
}

TEST(JfifDensity, RefusesWhatCannotBeOpenedAsAFile) {
    TempDir dir;
    expectOpenError(dir.file("missing.jpg"), ENOENT);
    expectOpenError(dir.path(), EISDIR);
    // A FIFO with no writer would block a plain open for ever.
    const std::string fifo = dir.file("pipe.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    expectOpenError(fifo, ENXIO);
    // /dev/null, a character device, must be refused with the same reason as the FIFO.
    expectOpenError("/dev/null", ENXIO);
}

}  // namespace
}  // namespace tolvara
