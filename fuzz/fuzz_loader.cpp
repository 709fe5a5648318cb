// Fuzz target: the picture loader on any bytes, as the open-image command runs
// it: the file is loaded with its header, its density read, its pixels decoded.
// The program's own errors are expected answers; anything else (a crash, a
// leak, undefined behaviour, another kind of exception) is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "common/errors.h"
#include "picture/picture_density.h"
#include "picture/jpeg_picture.h"

namespace {

// Larger pictures are skipped before decoding: the fuzzer should spend its
// time on new shapes of file, not on filling a huge bitmap from a few bytes.
constexpr std::uint64_t kMaxPixels = 4u << 20;

// Where the pixel reads go, so that the compiler keeps them.
volatile std::uint32_t pixelSink;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_loader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    tolvara::JpegPicture picture;
    try {
        picture.loadFromBytes(bytes);
    } catch (const tolvara::Error&) {
        if (!picture.empty()) finding("a failed load left a picture");
        return 0;
    }
    if (picture.fileSize() != size) finding("the loaded size is not the file's");
    if (!picture.empty() && (picture.width() <= 0 || picture.height() <= 0)) finding("a header with no area was accepted");

    if (tolvara::pictureDensityDpi(bytes) < 1) finding("a density below 1");
    if (static_cast<std::uint64_t>(picture.width()) * static_cast<std::uint64_t>(picture.height()) > kMaxPixels) return 0;
    try {
        const tolvara::Bitmap bitmap = picture.decode();
        if (picture.empty()) finding("an empty file decoded");
        if (bitmap.width() != picture.width() || bitmap.height() != picture.height())
            finding("the bitmap's size is not the header's");
        if (bitmap.format() != picture.pixelFormat()) finding("the bitmap's format is not the header's");
        // Read every pixel: AddressSanitizer checks the whole buffer is the bitmap's.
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
