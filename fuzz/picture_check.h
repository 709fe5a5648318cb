#pragma once
// What the loader fuzz targets share: the size beyond which a picture is not
// decoded, the report of a finding, and reading every byte of a bitmap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/errors.h"
#include "picture/bitmap.h"

namespace tolvara::fuzz {

// Larger pictures are not decoded: the fuzzer should spend its time on new
// shapes of file, not on filling a huge bitmap from a few bytes.
inline constexpr std::uint64_t kMaxPixels = 4u << 20;

// Nor is a picture whose decoder would need more than this beside it (a
// small picture stored in huge tiles, say): the program takes such a file
// when the machine's memory holds it, the fuzzer's own limit is smaller.
inline constexpr std::uint64_t kMaxDecodeBytes = 256u << 20;

inline bool tooLargeToDecode(int width, int height, std::uint64_t decodeBytes) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels ||
           decodeBytes > kMaxDecodeBytes;
}

[[noreturn]] inline void finding(const char* target, const char* what) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

// Where the pixel reads go, so that the compiler keeps them.
inline volatile std::uint32_t pixelSink;

// Reads every byte of every row, so that AddressSanitizer checks the whole
// buffer is the bitmap's.
inline void readEveryByte(const Bitmap& bitmap) {
    std::uint32_t sum = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* row = bitmap.scanLine(y);
        for (std::size_t i = 0; i < bitmap.bytesPerLine(); ++i) sum += row[i];
    }
    pixelSink = sum;
}

// A decoder of one format against its own header reader: a header without
// area is a finding, and so is a bitmap whose size or format is not the
// header's. The program's own errors are expected answers.
template <typename ReadHeader, typename Decode, typename Bytes>
void checkDecoder(const char* target, Bytes file, ReadHeader readHeader, Decode decode) {
    decltype(readHeader(file)) header;
    try {
        header = readHeader(file);
    } catch (const Error&) {
        return;
    }
    if (header.width <= 0 || header.height <= 0) finding(target, "a header with no area was accepted");
    if (tooLargeToDecode(header.width, header.height, header.decodeBytes)) return;
    try {
        const Bitmap bitmap = decode(file);
        if (bitmap.width() != header.width || bitmap.height() != header.height)
            finding(target, "the bitmap's size is not the header's");
        if (bitmap.format() != header.format) finding(target, "the bitmap's format is not the header's");
        readEveryByte(bitmap);
    } catch (const Error&) {
    }
}

}  // namespace tolvara::fuzz
