// Fuzz target: the JPEG density readers on any bytes: the JFIF reader,
// checked against libjpeg's own reading of the JFIF header whenever the file
// starts with one; the EXIF reader, on the bytes as an EXIF block's TIFF
// structure and on the EXIF block the bytes hold as a JPEG file; and the two
// together as the picture reads them, JFIF winning wherever it states a
// density.
#include <csetjmp>
#include <cmath>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include <jpeglib.h>

#include "picture/exif_block_p.h"
#include "picture/exif_p.h"
#include "picture/jfif_density_p.h"
#include "support/picture_readers.h"

namespace {

// libjpeg's view of a JFIF header.
struct LibjpegJfif {
    bool seen = false;
    int unit = 0;
    unsigned xDensity = 0;
};

struct Trap {
    jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
};

[[noreturn]] void leave(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Trap*>(cinfo->err)->jump, 1); }
void ignore(j_common_ptr, int) {}

// Reads `bytes` as a JPEG header with libjpeg; false on a fatal error. The
// locals that outlive the jump are set before it, or volatile.
bool readWithLibjpeg(const std::vector<std::uint8_t>& bytes, LibjpegJfif& out) {
    jpeg_decompress_struct cinfo{};
    Trap trap{};
    cinfo.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leave;
    trap.manager.emit_message = ignore;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, FALSE);  // the segment, then EOI: tables only
    out.seen = cinfo.saw_JFIF_marker;
    out.unit = cinfo.density_unit;
    out.xDensity = cinfo.X_density;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// The density the reader must give for what libjpeg read.
int expectedDensity(const LibjpegJfif& jfif) {
    long double dpi = 0;
    if (jfif.unit == 1) dpi = jfif.xDensity;
    if (jfif.unit == 2) dpi = std::nearbyint(static_cast<long double>(jfif.xDensity) * 2.54L);  // halves to even
    return dpi == 0 ? 300 : static_cast<int>(dpi);
}

[[noreturn]] void finding(const char* what, int got, int expected) {
    std::fprintf(stderr, "fuzz_density: %s: the JFIF reader gave %d, expected %d\n", what, got, expected);
    std::abort();
}

[[noreturn]] void exifFinding(const char* what) {
    std::fprintf(stderr, "fuzz_density: %s\n", what);
    std::abort();
}

void checkExif(const tolvara::ExifFacts& facts) {
    if (facts.orientation < 1 || facts.orientation > 8) exifFinding("an EXIF orientation out of 1 ... 8");
    if (facts.densityDpi && *facts.densityDpi < 1) exifFinding("an EXIF density below 1");
}

// The EXIF side: never a crash, values in range, and JFIF first.
void checkExifReaders(std::span<const std::uint8_t> bytes) {
    checkExif(tolvara::readExifFacts(bytes));
    const std::vector<std::uint8_t> block = tolvara::findExifBlock(bytes);
    if (block.size() > bytes.size()) exifFinding("an EXIF block larger than its file");
    const tolvara::ExifFacts fromBlock = tolvara::readExifFacts(block);
    checkExif(fromBlock);
    const tolvara::JpegStatedFacts stated = tolvara::testing::jpegFacts(bytes);
    const std::optional<int> jfif = tolvara::jfifStatedDensityDpi(bytes);
    if (stated.densityDpi != (jfif ? jfif : fromBlock.densityDpi)) exifFinding("JFIF and EXIF combined otherwise");
    if (stated.orientation != fromBlock.orientation) exifFinding("an orientation that is not the EXIF block's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkExifReaders(std::span<const std::uint8_t>(data, size));
    const int dpi = tolvara::jfifStatedDensityDpi(std::span<const std::uint8_t>(data, size)).value_or(300);
    // 16 bits of dots per centimetre is at most 166459 dots per inch; 0 is never given.
    if (dpi < 1 || dpi > 166459) finding("out of range", dpi, 300);

    // A file that does not start with SOI and APP0 says nothing.
    const bool soiApp0 = size >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF && data[3] == 0xE0;
    if (!soiApp0) {
        if (dpi != 300) finding("no JFIF header", dpi, 300);
        return 0;
    }

    // A well-formed JFIF APP0 first: compare with libjpeg. It is handed that
    // segment alone, then EOI, because it keeps the last JFIF segment of a
    // file while the reader reads only the first.
    if (size < 6) return 0;
    const std::size_t length = static_cast<std::size_t>(data[4]) << 8 | data[5];
    if (length < 16 || size < 4 + length || std::memcmp(data + 6, "JFIF", 5) != 0) return 0;
    std::vector<std::uint8_t> segment(data, data + 4 + length);
    segment.push_back(0xFF);
    segment.push_back(0xD9);
    LibjpegJfif jfif;
    if (!readWithLibjpeg(segment, jfif)) finding("libjpeg refused a well-formed JFIF segment", dpi, 300);
    if (!jfif.seen) finding("libjpeg saw no JFIF marker", dpi, 300);
    const int expected = expectedDensity(jfif);
    if (dpi != expected) finding("disagrees with libjpeg", dpi, expected);
    return 0;
}
