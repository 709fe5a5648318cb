// Writes the seed corpus of the fuzz targets: one small file of each kind of
// JPEG the program meets, a few broken ones, and the JFIF header of each unit.
//   fuzz_seeds <directory>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/exif_writer.h"
#include "support/jpeg_writer.h"

namespace {

using tolvara::testing::ExifRecipe;
using tolvara::testing::JpegColor;
using tolvara::testing::JpegRecipe;
using Bytes = std::vector<std::uint8_t>;

// Fields the optional change leaves alone keep JpegRecipe's defaults.
JpegRecipe recipe(int width, int height, JpegColor color, const std::function<void(JpegRecipe&)>& change = nullptr) {
    JpegRecipe s;
    s.width = width;
    s.height = height;
    s.color = color;
    if (change) change(s);
    return s;
}

// The x resolution is the rational numerator / denominator. An empty unit leaves the unit tag out.
// Orientation is 6 unless the change sets another value.
ExifRecipe exif(std::uint32_t numerator, std::uint32_t denominator, std::optional<std::uint16_t> unit,
                const std::function<void(ExifRecipe&)>& change = nullptr) {
    ExifRecipe e;
    e.xNumerator = numerator;
    e.xDenominator = denominator;
    e.resolutionUnit = unit;
    e.orientation = 6;
    if (change) change(e);
    return e;
}

// A camera's JPEG: no JFIF header, the EXIF block first.
std::function<void(JpegRecipe&)> withExif(const ExifRecipe& e, bool jfif = false) {
    // Captures e and jfif by value, because the lambda outlives this call. The JFIF header is off
    // unless asked for; its unit is 0 either way.
    return [e, jfif](JpegRecipe& s) {
        s.jfif = jfif;
        s.densityUnit = 0;
        s.app1 = tolvara::testing::makeExifApp1(e);
    };
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 marks a wrong command line; no file is written then.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // Only the two 65500-pixel-long pictures use this; the other entries pass nullptr.
    auto flat = [](int, int) { return 0x4080c0u; };  // compresses to almost nothing
    // JFIF units 0, 1 and 2 give aspect only, per inch and per centimetre: 59 per cm is about 150
    // dpi (59 * 2.54 = 149.86), 118 about 300. EXIF unit 2 is inches and 3 centimetres, so 19685 /
    // 100 = 196.85 per cm is 500 dpi (196.85 * 2.54 = 500.0).
    const struct {
        const char* name;
        JpegRecipe recipe;
        std::function<std::uint32_t(int, int)> pixel;
    } pictures[] = {
        {"baseline", recipe(16, 16, JpegColor::Rgb), nullptr},
        {"progressive", recipe(24, 16, JpegColor::Rgb, [](JpegRecipe& s) { s.progressive = true; }), nullptr},
        {"grey", recipe(16, 16, JpegColor::Grey), nullptr},
        {"grey-progressive", recipe(17, 9, JpegColor::Grey, [](JpegRecipe& s) { s.progressive = true; }), nullptr},
        {"cmyk-adobe", recipe(16, 16, JpegColor::Cmyk), nullptr},
        {"cmyk-plain", recipe(16, 16, JpegColor::Cmyk, [](JpegRecipe& s) { s.adobeMarker = false; }), nullptr},
        {"ycck", recipe(16, 16, JpegColor::Ycck), nullptr},
        {"cmyk-progressive", recipe(16, 16, JpegColor::Cmyk, [](JpegRecipe& s) { s.progressive = true; }), nullptr},
        {"arithmetic", recipe(24, 16, JpegColor::Rgb, [](JpegRecipe& s) { s.arithmetic = true; }), nullptr},
        {"arithmetic-progressive", recipe(24, 16, JpegColor::Rgb, [](JpegRecipe& s) { s.arithmetic = s.progressive = true; }), nullptr},
        {"restart", recipe(32, 48, JpegColor::Rgb, [](JpegRecipe& s) { s.restartInterval = 1; }), nullptr},
        {"1x1", recipe(1, 1, JpegColor::Rgb), nullptr},
        {"65500x1", recipe(65500, 1, JpegColor::Rgb), flat},
        {"1x65500", recipe(1, 65500, JpegColor::Grey), flat},
        {"no-jfif", recipe(8, 8, JpegColor::Rgb, [](JpegRecipe& s) { s.jfif = false; }), nullptr},
        {"jfif-unit0", recipe(8, 8, JpegColor::Grey, [](JpegRecipe& s) { s.densityUnit = 0; s.xDensity = 72; }), nullptr},
        {"jfif-unit1", recipe(8, 8, JpegColor::Grey, [](JpegRecipe& s) { s.densityUnit = 1; s.xDensity = 96; }), nullptr},
        {"jfif-unit2", recipe(8, 8, JpegColor::Grey, [](JpegRecipe& s) { s.densityUnit = 2; s.xDensity = 59; }), nullptr},
        {"jfif-unit2-118", recipe(8, 8, JpegColor::Grey, [](JpegRecipe& s) { s.densityUnit = 2; s.xDensity = 118; }), nullptr},
        {"jfif-density0", recipe(8, 8, JpegColor::Grey, [](JpegRecipe& s) { s.densityUnit = 1; s.xDensity = 0; }), nullptr},
        {"exif-inch", recipe(8, 8, JpegColor::Grey, withExif(exif(500, 1, 2))), nullptr},
        {"exif-centimetre", recipe(8, 8, JpegColor::Grey, withExif(exif(19685, 100, 3))), nullptr},
        {"exif-no-unit", recipe(8, 8, JpegColor::Grey, withExif(exif(500, 1, std::nullopt))), nullptr},
        {"exif-unit1", recipe(8, 8, JpegColor::Grey, withExif(exif(500, 1, 1))), nullptr},
        {"exif-big-endian", recipe(8, 8, JpegColor::Grey, withExif(exif(300, 1, 2, [](ExifRecipe& e) { e.bigEndian = true; }))), nullptr},
        {"exif-image-tags", recipe(8, 8, JpegColor::Grey, withExif(exif(300, 1, 2, [](ExifRecipe& e) { e.imageTags = true; }))), nullptr},
        {"exif-wrong-types", recipe(8, 8, JpegColor::Grey, withExif(exif(300, 1, 2, [](ExifRecipe& e) { e.wrongTypes = true; }))), nullptr},
        {"exif-jfif-unit0", recipe(8, 8, JpegColor::Grey, withExif(exif(500, 1, 2), true)), nullptr},
        {"exif-orientation8-colour", recipe(24, 16, JpegColor::Rgb, withExif(exif(72, 1, 2, [](ExifRecipe& e) { e.orientation = 8; }))), nullptr},
    };
    int written = 0;
    auto save = [&](const std::string& name, const Bytes& bytes) {
        tolvara::testing::writeFile(dir + "/" + name + ".jpg", bytes);
        ++written;
    };
    // Each seed is named after its table entry, with .jpg added.
    for (const auto& p : pictures) save(p.name, tolvara::testing::makeJpeg(p.recipe, p.pixel));

    // Broken files: cut short, or headers alone.
    const Bytes whole = tolvara::testing::makeJpeg(recipe(32, 32, JpegColor::Rgb));
    // The first half of a 32 by 32 baseline file, so decoding stops partway through the scan data.
    save("truncated-half", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    // Only the first 100 bytes of the same file are kept.
    save("truncated-header", Bytes(whole.begin(), whole.begin() + 100));
    // A header with no picture after it; its name gives the density unit it carries.
    const Bytes unknownUnit = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x02,
                               0x05, 0x00, 0x48, 0x00, 0x48, 0x00, 0x00, 0xFF, 0xD9};
    save("jfif-unit5-only", unknownUnit);
    // A short EXIF marker sequence with no picture, saved under the name exif-first.
    const Bytes exifFirst = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0x00, 0x00, 0xFF, 0xD9};
    save("exif-first", exifFirst);
    // An EXIF block's TIFF structure alone, as the EXIF reader is also given it.
    save("exif-tiff-alone", tolvara::testing::makeExifTiff(exif(500, 1, 2)));
    // Reports how many seeds were written, broken ones included.
    std::printf("%d seeds written to %s\n", written, dir.c_str());
    return 0;
}
