// Fuzz target: the PNG density reader, header and decoder on any bytes, as
// opening a PNG runs them. The program's own errors are expected answers;
// anything else (a crash, a leak, undefined behaviour, another kind of
// exception, a picture that disagrees with its header) is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "common/errors.h"
#include "picture/png_decoder.h"
#include "picture/png_density.h"

namespace {

// Larger pictures are not decoded: the fuzzer should spend its time on new
// shapes of file, not on filling a huge bitmap from a few bytes.
constexpr std::uint64_t kMaxPixels = 4u << 20;

volatile std::uint32_t pixelSink;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_png: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    // 2^32 - 1 pixels per metre is 109092169 dots per inch; 0 is never given.
    const int dpi = tolvara::pngDensityDpi(file);
    if (dpi < 1 || dpi > 109092169) finding("density out of range");

    tolvara::PictureHeader header;
    try {
        header = tolvara::readPngHeader(file);
    } catch (const tolvara::Error&) {
        return 0;
    }
    if (header.width <= 0 || header.height <= 0) finding("a header with no area was accepted");
    if (static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height) > kMaxPixels) return 0;
    try {
        const tolvara::Bitmap bitmap = tolvara::decodePng(file);
        if (bitmap.width() != header.width || bitmap.height() != header.height) finding("the bitmap's size is not the header's");
        if (bitmap.format() != header.format) finding("the bitmap's format is not the header's");
        std::uint32_t sum = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            const std::uint8_t* row = bitmap.scanLine(y);
            for (std::size_t i = 0; i < bitmap.bytesPerLine(); ++i) sum += row[i];
        }
        pixelSink = sum;
    } catch (const tolvara::Error&) {
    }
    return 0;
}
