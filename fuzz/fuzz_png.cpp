// Fuzz target: the PNG density reader, header and decoder on any bytes, as
// opening a PNG runs them. The program's own errors are expected answers;
// anything else (a crash, a leak, undefined behaviour, another kind of
// exception, a picture that disagrees with its header) is a finding.
#include <cstdint>
#include <span>

#include "common/errors.h"
#include "picture/png_decoder_p.h"
#include "picture_check.h"
#include "support/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    // 2^32 - 1 pixels per metre is 109092169 dots per inch; 0 is never given.
    const int dpi = tolvara::testing::pngDensityDpi(file);
    if (dpi < 1 || dpi > 109092169) tolvara::fuzz::finding("fuzz_png", "density out of range");
    tolvara::fuzz::checkDecoder("fuzz_png", file, tolvara::readPngHeader, tolvara::decodePng);
    return 0;
}
