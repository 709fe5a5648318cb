// Fuzz target: the TIFF density reader, header and decoder on any bytes, as
// opening a TIFF runs them. The program's own errors are expected answers;
// anything else (a crash, a leak, undefined behaviour, another kind of
// exception, a picture that disagrees with its header) is a finding.
#include <cstdint>
#include <span>

#include "common/errors.h"
#include "picture/tiff_decoder_p.h"
#include "picture_check.h"
#include "support/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    // Whatever the resolution, a positive 32-bit density: 0 is never given.
    if (tolvara::testing::tiffDensityDpi(file) < 1) tolvara::fuzz::finding("fuzz_tiff", "density out of range");
    tolvara::fuzz::checkDecoder("fuzz_tiff", file, tolvara::readTiffHeader, tolvara::decodeTiff);
    return 0;
}
