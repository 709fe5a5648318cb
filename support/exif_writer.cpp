/*
 * Writes a small TIFF structure holding an EXIF IFD0, byte by byte, in either byte order.
 * makeExifTiff lists the requested entries in tag order and computes where their out-of-line data
 * will go. It then writes the directory with those offsets, the data in the same order, and last
 * an EXIF sub-directory whose offset was worked out before writing. makeExifApp1 puts the APP1
 * identifier in front.
 */
#include "support/exif_writer.h"

#include <string>

namespace tolvara::testing {
namespace {

constexpr std::uint16_t kShort = 3, kLong = 4, kRational = 5, kAscii = 2;

// Appends integers to `bytes` in the byte order fixed at construction; a 32-bit word is two 16-bit
// halves, high half first for big-endian.
class Writer {
public:
    explicit Writer(bool bigEndian) : big_(bigEndian) {}
    void u16(std::uint16_t v) {
        if (big_) {
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
            bytes.push_back(static_cast<std::uint8_t>(v));
        } else {
            bytes.push_back(static_cast<std::uint8_t>(v));
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    }
    void u32(std::uint32_t v) {
        if (big_) {
            u16(static_cast<std::uint16_t>(v >> 16));
            u16(static_cast<std::uint16_t>(v));
        } else {
            u16(static_cast<std::uint16_t>(v));
            u16(static_cast<std::uint16_t>(v >> 16));
        }
    }
    std::vector<std::uint8_t> bytes;

private:
    bool big_;
};

struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count;
    std::uint32_t value;                // inline value, or unused when `data` is set
    std::vector<std::uint32_t> data;    // 32-bit words stored after the directory
    std::string text;                   // ASCII stored after the directory
};

}  // namespace

std::vector<std::uint8_t> makeExifTiff(const ExifRecipe& r) {
    std::vector<Entry> entries;  // in ascending tag order, as the format wants
    // With wrongTypes, Orientation and ResolutionUnit go out as LONG, so the value field holds
    // them as full 32-bit words.
    const std::uint16_t shortType = r.wrongTypes ? kLong : kShort;
    if (r.imageTags) {
        entries.push_back({256, kShort, 1, 1, {}, {}});  // ImageWidth
        entries.push_back({257, kShort, 1, 1, {}, {}});  // ImageLength
    }
    if (r.cameraTags) entries.push_back({271, kAscii, 0, 0, {}, "Tolvara test camera"});  // Make
    if (r.imageTags) entries.push_back({273, kLong, 1, 8, {}, {}});  // StripOffsets: the header's bytes
    if (r.orientation) entries.push_back({274, shortType, 1, *r.orientation, {}, {}});
    if (r.imageTags) {
        entries.push_back({278, kShort, 1, 1, {}, {}});  // RowsPerStrip
        entries.push_back({279, kLong, 1, 1, {}, {}});   // StripByteCounts
    }
    // A rational is two LONGs, numerator then denominator, too big for the 4-byte value field, so
    // it is stored after the directory.
    if (r.xNumerator) {
        if (r.wrongTypes)
            entries.push_back({282, kLong, 1, *r.xNumerator, {}, {}});
        else
            entries.push_back({282, kRational, 1, 0, {*r.xNumerator, r.xDenominator}, {}});
        entries.push_back({283, kRational, 1, 0, {*r.xNumerator, r.xDenominator}, {}});  // YResolution
    }
    if (r.resolutionUnit) entries.push_back({296, shortType, 1, *r.resolutionUnit, {}, {}});
    if (r.cameraTags) entries.push_back({34665, kLong, 1, 0, {}, {}});  // the EXIF IFD: set below

    Writer w(r.bigEndian);
    w.bytes = r.bigEndian ? std::vector<std::uint8_t>{'M', 'M'} : std::vector<std::uint8_t>{'I', 'I'};
    w.u16(42);
    w.u32(8);
    // Header 8 bytes, a 2-byte count, 12 bytes per entry and the 4-byte next-IFD pointer; two
    // entries give 8 + 2 + 24 + 4 = 38.
    const std::uint32_t directoryEnd = 8 + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    std::uint32_t extra = directoryEnd;
    std::vector<std::uint32_t> offsets;
    // Offsets are assigned in entry order and the data is appended in that same order below, which
    // keeps the two in agreement; the 19-character Make string takes 20 bytes.
    for (Entry& e : entries) {
        if (!e.text.empty()) e.count = static_cast<std::uint32_t>(e.text.size() + 1);
        offsets.push_back(extra);
        extra += static_cast<std::uint32_t>(e.data.size() * 4 + (e.text.empty() ? 0 : e.text.size() + 1));
    }
    // The EXIF IFD after everything else: one entry, ExifVersion "0231".
    const std::uint32_t exifIfd = extra + (extra & 1);
    w.u16(static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        w.u16(e.tag);
        w.u16(e.type);
        w.u32(e.count);
        if (!e.data.empty() || !e.text.empty())
            w.u32(offsets[i]);
        else if (e.tag == 34665)
            w.u32(exifIfd);
        else if (e.type == kShort) {
            w.u16(static_cast<std::uint16_t>(e.value));
            w.u16(0);
        } else
            w.u32(e.value);
    }
    w.u32(0);  // no IFD1
    for (const Entry& e : entries) {
        for (std::uint32_t word : e.data) w.u32(word);
        if (!e.text.empty()) {
            w.bytes.insert(w.bytes.end(), e.text.begin(), e.text.end());
            w.bytes.push_back(0);
        }
    }
    if (r.cameraTags) {
        // The output is now exactly `extra` bytes long, so this pad puts the sub-directory at
        // exifIfd.
        if (w.bytes.size() & 1) w.bytes.push_back(0);
        w.u16(1);
        w.u16(36864);  // ExifVersion, UNDEFINED
        w.u16(7);
        w.u32(4);
        // The four version bytes fit the value field and are stored inline, followed by a zero
        // next-IFD pointer.
        for (char c : std::string("0231")) w.bytes.push_back(static_cast<std::uint8_t>(c));
        w.u32(0);
    }
    return w.bytes;
}

std::vector<std::uint8_t> makeExifApp1(const ExifRecipe& recipe) {
    // Offsets inside the TIFF count from its own first byte, so the 6-byte prefix shifts none of
    // them.
    std::vector<std::uint8_t> bytes{'E', 'x', 'i', 'f', 0, 0};
    const std::vector<std::uint8_t> tiff = makeExifTiff(recipe);
    bytes.insert(bytes.end(), tiff.begin(), tiff.end());
    return bytes;
}

}  // namespace tolvara::testing
