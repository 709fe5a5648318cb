// Writes the seed corpus of the fuzz targets: one small file of each kind of
// JPEG the program meets, a few broken ones, and the JFIF header of each unit.
//   fuzz_seeds <directory>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/jpeg_writer.h"

namespace {

using tolvara::testing::JpegColor;
using tolvara::testing::JpegSpec;
using Bytes = std::vector<std::uint8_t>;

JpegSpec spec(int width, int height, JpegColor color, const std::function<void(JpegSpec&)>& change = nullptr) {
    JpegSpec s;
    s.width = width;
    s.height = height;
    s.color = color;
    if (change) change(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    auto flat = [](int, int) { return 0x4080c0u; };  // compresses to almost nothing
    const struct {
        const char* name;
        JpegSpec spec;
        std::function<std::uint32_t(int, int)> pixel;
    } pictures[] = {
        {"baseline", spec(16, 16, JpegColor::Rgb), nullptr},
        {"progressive", spec(24, 16, JpegColor::Rgb, [](JpegSpec& s) { s.progressive = true; }), nullptr},
        {"grey", spec(16, 16, JpegColor::Grey), nullptr},
        {"grey-progressive", spec(17, 9, JpegColor::Grey, [](JpegSpec& s) { s.progressive = true; }), nullptr},
        {"cmyk-adobe", spec(16, 16, JpegColor::Cmyk), nullptr},
        {"cmyk-plain", spec(16, 16, JpegColor::Cmyk, [](JpegSpec& s) { s.adobeMarker = false; }), nullptr},
        {"ycck", spec(16, 16, JpegColor::Ycck), nullptr},
        {"cmyk-progressive", spec(16, 16, JpegColor::Cmyk, [](JpegSpec& s) { s.progressive = true; }), nullptr},
        {"arithmetic", spec(24, 16, JpegColor::Rgb, [](JpegSpec& s) { s.arithmetic = true; }), nullptr},
        {"arithmetic-progressive", spec(24, 16, JpegColor::Rgb, [](JpegSpec& s) { s.arithmetic = s.progressive = true; }), nullptr},
        {"restart", spec(32, 48, JpegColor::Rgb, [](JpegSpec& s) { s.restartInterval = 1; }), nullptr},
        {"1x1", spec(1, 1, JpegColor::Rgb), nullptr},
        {"65500x1", spec(65500, 1, JpegColor::Rgb), flat},
        {"1x65500", spec(1, 65500, JpegColor::Grey), flat},
        {"no-jfif", spec(8, 8, JpegColor::Rgb, [](JpegSpec& s) { s.jfif = false; }), nullptr},
        {"jfif-unit0", spec(8, 8, JpegColor::Grey, [](JpegSpec& s) { s.densityUnit = 0; s.xDensity = 72; }), nullptr},
        {"jfif-unit1", spec(8, 8, JpegColor::Grey, [](JpegSpec& s) { s.densityUnit = 1; s.xDensity = 96; }), nullptr},
        {"jfif-unit2", spec(8, 8, JpegColor::Grey, [](JpegSpec& s) { s.densityUnit = 2; s.xDensity = 59; }), nullptr},
        {"jfif-unit2-118", spec(8, 8, JpegColor::Grey, [](JpegSpec& s) { s.densityUnit = 2; s.xDensity = 118; }), nullptr},
        {"jfif-density0", spec(8, 8, JpegColor::Grey, [](JpegSpec& s) { s.densityUnit = 1; s.xDensity = 0; }), nullptr},
    };
    int written = 0;
    auto save = [&](const std::string& name, const Bytes& bytes) {
        tolvara::testing::writeFile(dir + "/" + name + ".jpg", bytes);
        ++written;
    };
    for (const auto& p : pictures) save(p.name, tolvara::testing::makeJpeg(p.spec, p.pixel));

    // Broken files: cut short, or headers alone.
    const Bytes whole = tolvara::testing::makeJpeg(spec(32, 32, JpegColor::Rgb));
    save("truncated-half", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    save("truncated-header", Bytes(whole.begin(), whole.begin() + 100));
    const Bytes unknownUnit = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x02,
                               0x05, 0x00, 0x48, 0x00, 0x48, 0x00, 0x00, 0xFF, 0xD9};
    save("jfif-unit5-only", unknownUnit);
    const Bytes exifFirst = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0x00, 0x00, 0xFF, 0xD9};
    save("exif-first", exifFirst);
    std::printf("%d seeds written to %s\n", written, dir.c_str());
    return 0;
}
