// Fuzz target: the picture loader on any bytes, as the open-image command runs
// it: the file is loaded with its header, its density read, its pixels decoded.
// The program's own errors are expected answers; anything else (a crash, a
// leak, undefined behaviour, another kind of exception) is a finding.
#include <cstdint>
#include <span>

#include "common/errors.h"
#include "picture/jpeg_picture.h"
#include "picture/picture_density.h"
#include "picture_check.h"

using tolvara::fuzz::finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    tolvara::JpegPicture picture;
    try {
        picture.loadFromBytes(bytes);
    } catch (const tolvara::Error&) {
        if (!picture.empty()) finding("fuzz_loader", "a failed load left a picture");
        return 0;
    }
    if (picture.fileSize() != size) finding("fuzz_loader", "the loaded size is not the file's");
    if (!picture.empty() && (picture.width() <= 0 || picture.height() <= 0)) finding("fuzz_loader", "a header with no area was accepted");

    if (tolvara::pictureDensityDpi(bytes) < 1) finding("fuzz_loader", "a density below 1");
    if (tolvara::fuzz::tooLargeToDecode(picture.width(), picture.height(), picture.decodeBytes())) return 0;
    try {
        const tolvara::Bitmap bitmap = picture.decode();
        if (picture.empty()) finding("fuzz_loader", "an empty file decoded");
        if (bitmap.width() != picture.width() || bitmap.height() != picture.height())
            finding("fuzz_loader", "the bitmap's size is not the header's");
        if (bitmap.format() != picture.pixelFormat()) finding("fuzz_loader", "the bitmap's format is not the header's");
        tolvara::fuzz::readEveryByte(bitmap);
    } catch (const tolvara::Error&) {
    }
    return 0;
}
