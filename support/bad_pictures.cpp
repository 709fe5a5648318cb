/*
 * Builds the PNG and TIFF entries of a bad-file corpus by cutting, patching and re-checksumming
 * good files from the PNG and TIFF writers, plus two decompression bombs built from scratch. Small
 * helpers read and write big- and little-endian words, walk PNG chunks and find entries in a
 * TIFF's first directory, so the bytes to damage can be located. badPngTiffCases makes one good
 * file of each format and derives each broken variant from its own copy, so damage never leaks
 * between cases. It then pairs each file with the outcome and message that opening it must give.
 */
#include "support/bad_pictures.h"

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"

namespace tolvara::testing {
namespace {

// The PNG and TIFF bombs' picture: 36 GB of RGB, refused on any machine
// with less than twice that free.
constexpr std::uint32_t kBombWidth = 200000;
// 60000 fits in 16 bits, so the 32-bit little-endian write that patches ImageLength leaves the
// right number whether the entry is a SHORT or a LONG; 200000 x 60000 x 3 bytes is the 36 GB
// above.
constexpr std::uint32_t kBombHeight = 60000;  // a TIFF length of 16 bits, patched in place

// Writes `value` most significant byte first into four bytes at `at`, which must already exist;
// 200 gives 00 00 00 C8.
void putBig32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Reads four bytes at `at` as a big-endian word, the layout of PNG lengths and IHDR sizes.
std::uint32_t big32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Reads four bytes at `at` as a little-endian word, for the "II" TIFFs handled here.
std::uint32_t little32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The IHDR with a new size, its CRC made right again.
Bytes pngDeclaringSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // ihdr is the chunk's length field: the type starts 4 bytes on, the 13 data bytes 8 on (width,
    // then height), and the CRC 8 + 13 on.
    const std::size_t ihdr = pngChunkOffset(png, "IHDR");
    putBig32(png, ihdr + 8, width);
    putBig32(png, ihdr + 12, height);
    // The CRC covers type and data, 4 + 13 = 17 bytes from ihdr + 4; left stale, readers would
    // stop at a CRC error before ever judging the size.
    putBig32(png, ihdr + 8 + 13, static_cast<std::uint32_t>(::crc32(0, png.data() + ihdr + 4, 17)));
    return png;
}

Bytes flipByte(Bytes bytes, std::size_t at) {
    // XOR with a nonzero mask always changes the byte, so the copy differs from the input at
    // exactly that offset.
    bytes[at] ^= 0x55;
    return bytes;
}

// A PNG of `width` x `height` RGB whose image data holds only its first
// rows, all black: a few kilobytes of deflate that would fill gigabytes.
Bytes pngBomb(std::uint32_t width, std::uint32_t height, std::uint32_t rowsGiven) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr(13);
    putBig32(ihdr, 0, width);
    putBig32(ihdr, 4, height);
    ihdr[8] = 8;  // depth
    ihdr[9] = 2;  // RGB
    // The IHDR's last three bytes stay zero: deflate, the standard filters, no interlace.
    const Bytes header = pngChunk("IHDR", ihdr);
    png.insert(png.end(), header.begin(), header.end());
    // Each row is a filter byte plus 3 bytes per pixel, all zero; 200000 wide and 64 rows give 64
    // x 600001 = 38,400,064 bytes before deflate.
    Bytes raw(static_cast<std::size_t>(rowsGiven) * (1 + 3 * static_cast<std::size_t>(width)), 0);
    // compressBound is the worst-case size; compress2 lowers packedSize to what it actually wrote,
    // hence the resize.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib");
    packed.resize(packedSize);
    // One IDAT holding only rowsGiven rows while the IHDR promises `height`, so the data ends long
    // before the image does.
    const Bytes idat = pngChunk("IDAT", packed);
    const Bytes iend = pngChunk("IEND", {});
    png.insert(png.end(), idat.begin(), idat.end());
    png.insert(png.end(), iend.begin(), iend.end());
    return png;
}

// A compressed text chunk declaring 1.5 GiB right after the header, in a
// file of a few hundred bytes.
Bytes withHugeTextChunk(const Bytes& png) {
    // 25 = 4 length + 4 type + 13 data + 4 CRC, the end of the IHDR chunk.
    const std::size_t afterHeader = pngChunkOffset(png, "IHDR") + 25;
    Bytes chunk = pngChunk("zTXt", Bytes(100, 'x'));
    // The chunk is built with 100 bytes and a matching CRC, then its length is overwritten with
    // 0x60000000, 1.5 GiB the file never supplies.
    putBig32(chunk, 0, 0x60000000);
    // Everything after the IHDR is dropped, leaving signature, IHDR and this chunk: 8 + 25 + 112 =
    // 145 bytes.
    Bytes out(png.begin(), png.begin() + static_cast<long>(afterHeader));
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// The file with `chunk` put just before its IEND, after the image data.
Bytes withChunkBeforeEnd(const Bytes& png, const Bytes& chunk) {
    Bytes out = png;
    // Inserting at IEND's length field moves only IEND, so every offset found before it in the
    // original still holds.
    out.insert(out.begin() + static_cast<long>(pngChunkOffset(png, "IEND")), chunk.begin(), chunk.end());
    return out;
}

}  // namespace

Bytes pngChunk(const std::string& type, const Bytes& data) {
    // 12 = 4 length + 4 type + 4 CRC around the data; only the first four characters of `type` are
    // copied, so it must have at least four.
    Bytes chunk(12 + data.size());
    putBig32(chunk, 0, static_cast<std::uint32_t>(data.size()));
    std::copy(type.begin(), type.begin() + 4, chunk.begin() + 4);
    std::copy(data.begin(), data.end(), chunk.begin() + 8);
    // The CRC is zlib's over type and data, without the length, as PNG defines it.
    putBig32(chunk, 8 + data.size(), static_cast<std::uint32_t>(::crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()))));
    return chunk;
}

std::size_t pngChunkOffset(const Bytes& png, const std::string& type) {
    // Starts past the 8-byte signature and steps by each length plus 12; the walk ends once fewer
    // than 8 bytes remain for a length and type, so a cut file ends the search and the type is
    // reported missing.
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + big32(png, at))
        if (std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8) == type) return at;
    throw std::runtime_error("no " + type + " chunk");
}

void putLittle32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    // Least significant byte first, the mirror of putBig32.
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::size_t tiffEntryCountOffset(const Bytes& tiff, std::uint16_t tag) {
    // Only little-endian files are handled; "MM", or fewer than the 8 header bytes, is refused.
    if (tiff.size() < 8 || tiff[0] != 'I') throw std::runtime_error("not a little-endian TIFF");
    // Header bytes 4 to 7 give the first directory's offset; it starts with a 16-bit entry count,
    // then 12-byte entries of tag, type, count and value.
    const std::size_t ifd = little32(tiff, 4);
    const std::size_t entries = static_cast<std::size_t>(tiff[ifd]) | static_cast<std::size_t>(tiff[ifd + 1]) << 8;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        // An entry's count sits 4 bytes in, after its 16-bit tag and type.
        if ((static_cast<std::uint16_t>(tiff[entry]) | static_cast<std::uint16_t>(tiff[entry + 1]) << 8) == tag) return entry + 4;
    }
    throw std::runtime_error("no tag " + std::to_string(tag));
}

// The value field follows the 4-byte count; for arrays too big for 4 bytes it holds their offset
// instead.
std::size_t tiffEntryValueOffset(const Bytes& tiff, std::uint16_t tag) { return tiffEntryCountOffset(tiff, tag) + 4; }

std::vector<BadFileCase> badPngTiffCases() {
    using O = BadFileOutcome;
    // Large and busy enough that half of it is well inside the image data.
    PngRecipe pngRecipe;
    pngRecipe.width = 200;
    pngRecipe.height = 150;
    pngRecipe.phys = true;
    pngRecipe.xPixelsPerUnit = pngRecipe.yPixelsPerUnit = 3780;  // 96 dpi
    // Level 0 stores the deflate data uncompressed, so IDAT is long and a byte flipped 100 bytes
    // into it lands in pixel data.
    pngRecipe.compressionLevel = 0;
    const Bytes png = makePng(pngRecipe);
    const std::size_t idat = pngChunkOffset(png, "IDAT");
    // Damage after the last row: the chunks that follow the image data.
    const std::size_t iend = pngChunkOffset(png, "IEND");
    // A tEXt chunk: a keyword, a zero byte, then the text, 13 data bytes in all.
    const Bytes textAfterRows = pngChunk("tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'a', 'f', 't', 'e', 'r'});
    const Bytes textThenEnd = withChunkBeforeEnd(png, textAfterRows);

    TiffRecipe tiffRecipe;
    tiffRecipe.width = 200;
    tiffRecipe.height = 150;
    tiffRecipe.compression = COMPRESSION_LZW;
    // 16 rows per strip turns 150 rows into 10 strips, so StripOffsets and StripByteCounts are
    // arrays stored elsewhere and their entries hold offsets to them.
    tiffRecipe.rowsPerStrip = 16;
    tiffRecipe.resolution = true;
    tiffRecipe.xResolution = 150;
    const Bytes tiff = makeTiff(tiffRecipe);
    const std::size_t stripOffsets = tiffEntryValueOffset(tiff, TIFFTAG_STRIPOFFSETS);
    // Two reads: the entry's value gives the offset array, and its first word is where strip 0's
    // bytes begin.
    const std::uint32_t firstStripAt = little32(tiff, little32(tiff, stripOffsets));

    // The fourth strip (rows 48 to 63) is sent past the end of the file.
    const std::uint32_t fourthStripBytes = little32(tiff, little32(tiff, tiffEntryValueOffset(tiff, TIFFTAG_STRIPBYTECOUNTS)) + 4 * 3);
    Bytes offsetsPastEnd = tiff;
    // Only the fourth strip's offset moves, 1000 bytes past the end, so rows 0 to 47 still decode
    // first.
    putLittle32(offsetsPastEnd, little32(tiff, stripOffsets) + 4 * 3, static_cast<std::uint32_t>(tiff.size() + 1000));
    Bytes ifdPastEnd = tiff;
    // The header's directory pointer goes 64 bytes past the end, so no directory can be read.
    putLittle32(ifdPastEnd, 4, static_cast<std::uint32_t>(tiff.size() + 64));
    Bytes lyingStripCount = tiff;
    // The count drops to 3 while 10 strips exist, leaving strip 3 onward without a byte count.
    putLittle32(lyingStripCount, tiffEntryCountOffset(tiff, TIFFTAG_STRIPBYTECOUNTS), 3);  // 10 strips
    Bytes zeroWidth = tiff;
    putLittle32(zeroWidth, tiffEntryValueOffset(tiff, TIFFTAG_IMAGEWIDTH), 0);
    Bytes badLzw = tiff;
    // Bytes 2 to 39 of the first strip become 0xff, breaking the LZW codes early while the first
    // two bytes stay as written.
    for (std::size_t i = firstStripAt + 2; i < firstStripAt + 40; ++i) badLzw[i] = 0xff;

    // Two pages, the second's "next directory" pointing back to the first.
    TiffRecipe twoPages = tiffRecipe;
    twoPages.pages = 2;
    Bytes loop = makeTiff(twoPages);
    {
        // Walks to the first directory, past its entries to its next-directory pointer (the
        // second's offset), then past the second's entries to its own next pointer, which is
        // overwritten with the first's offset.
        const std::size_t first = little32(loop, 4);
        const std::size_t entries = static_cast<std::size_t>(loop[first]) | static_cast<std::size_t>(loop[first + 1]) << 8;
        const std::size_t second = little32(loop, first + 2 + 12 * entries);
        const std::size_t secondEntries = static_cast<std::size_t>(loop[second]) | static_cast<std::size_t>(loop[second + 1]) << 8;
        putLittle32(loop, second + 2 + 12 * secondEntries, static_cast<std::uint32_t>(first));
    }

    // A bomb's RGB picture in a single LZW strip that holds only its first rows.
    TiffRecipe bombRecipe;
    bombRecipe.width = kBombWidth;
    bombRecipe.height = 16;
    bombRecipe.compression = COMPRESSION_LZW;
    bombRecipe.rowsPerStrip = kBombHeight;
    // All-zero rows give a short LZW strip, and writing only 16 rows keeps the strip to those.
    Bytes tiffBomb = makeTiff(bombRecipe, [](int, int, std::vector<std::uint16_t>& row) { std::fill(row.begin(), row.end(), 0); });
    // The declared length then becomes 60000, matching the 60000 rows per strip asked for, so the
    // single strip claims every row but carries 16.
    putLittle32(tiffBomb, tiffEntryValueOffset(tiffBomb, TIFFTAG_IMAGELENGTH), kBombHeight);

    TiffRecipe narrow;
    narrow.bitsPerSample = 4;  // RGB: libtiff's conversion takes 8 and 16 bits only
    narrow.width = narrow.height = 8;

    // With 200 x 150, x = y = 2 gives red 510 / 199 = 2, green 510 / 149 = 3, blue 128: 0x020380.
    const std::uint32_t pngCorner = patternPixel(2, 2, 200, 150);
    const std::string text = "Neither a PNG nor a TIFF file.\n";
    // Each case pairs a name and bytes with the outcome and expected message; the good and renamed
    // files also get a pixel value checked at (2, 2).
    std::vector<BadFileCase> cases = {
        withPixel(opening("good.png", png, 96, 200, 150), 2, 2, pngCorner, 0),
        failing("cut-in-header.png", BadFileKind::File, Bytes(png.begin(), png.begin() + 20), O::FailsToLoad,
                "Erreur PNG : read beyond end of data", 300),
        failing("cut-at-half.png", BadFileKind::File, cutAt(png, 50), O::FailsToDecode, "Erreur PNG : read beyond end of data", 96),
        failing("bad-ihdr-crc.png", BadFileKind::File, flipByte(png, 8 + 8 + 2), O::FailsToLoad, "Erreur PNG : IHDR: CRC error", 300),
        failing("bad-idat-crc.png", BadFileKind::File, flipByte(png, idat + 8 + 100), O::FailsToDecode, "Erreur PNG : IDAT: CRC error", 96),
        failing("no-iend.png", BadFileKind::File, Bytes(png.begin(), png.begin() + static_cast<long>(iend)), O::FailsToDecode,
                "Erreur PNG : read beyond end of data", 96),
        failing("iend-cut.png", BadFileKind::File, Bytes(png.begin(), png.begin() + static_cast<long>(iend) + 6), O::FailsToDecode,
                "Erreur PNG : read beyond end of data", 96),
        failing("chunk-cut-after-rows.png", BadFileKind::File,
                Bytes(textThenEnd.begin(), textThenEnd.begin() + static_cast<long>(iend) + 10), O::FailsToDecode,
                "Erreur PNG : read beyond end of data", 96),
        failing("bad-iend-crc.png", BadFileKind::File, flipByte(png, iend + 8), O::FailsToDecode, "Erreur PNG : IEND: CRC error", 96),
        // A bad CRC on an ancillary chunk is only a warning, ignored.
        withPixel(opening("bad-text-crc-after-rows.png", flipByte(textThenEnd, iend + textAfterRows.size() - 1), 96, 200, 150), 2, 2,
                  pngCorner, 0),
        failing("zero-width.png", BadFileKind::File, pngDeclaringSize(png, 0, 150), O::FailsToLoad, "Erreur PNG : Invalid IHDR data", 300),
        failing("huge-width.png", BadFileKind::File, pngDeclaringSize(png, 2000000, 150), O::FailsToLoad, "Erreur PNG : Invalid IHDR data", 300),
        declaringColour(failing("bomb.png", BadFileKind::File, pngBomb(kBombWidth, kBombHeight, 64), O::FailsToDecode,
                                "Mémoire insuffisante", 300),
                        kBombWidth, kBombHeight),
        failing("huge-text-chunk.png", BadFileKind::File, withHugeTextChunk(png), O::FailsToLoad, "Erreur PNG : read beyond end of data", 300),

        withPixel(opening("good.tif", tiff, 150, 200, 150), 2, 2, patternPixel(2, 2, 200, 150), 0),
        failing("cut-in-header.tif", BadFileKind::File, Bytes(tiff.begin(), tiff.begin() + 6), O::FailsToLoad, "Erreur TIFF : Cannot read TIFF header", 300),
        failing("cut-at-half.tif", BadFileKind::File, cutAt(tiff, 50), O::FailsToLoad, "Erreur TIFF : Can not read TIFF directory count", 300),
        failing("strip-past-end.tif", BadFileKind::File, offsetsPastEnd, O::FailsToDecode,
                "Erreur TIFF : Read error at scanline 48; got 0 bytes, expected " + std::to_string(fourthStripBytes), 150),
        failing("directory-past-end.tif", BadFileKind::File, ifdPastEnd, O::FailsToLoad, "Erreur TIFF : Can not read TIFF directory count", 300),
        failing("lying-strip-count.tif", BadFileKind::File, lyingStripCount, O::FailsToDecode, "Erreur TIFF : Invalid strip byte count 0, strip 3", 150),
        failing("zero-width.tif", BadFileKind::File, zeroWidth, O::FailsToLoad, "Erreur TIFF : Computed scanline size is zero", 150),
        failing("bad-lzw.tif", BadFileKind::File, badLzw, O::FailsToDecode, "Erreur TIFF : Using code not yet in table", 150),
        declaringColour(failing("bomb.tif", BadFileKind::File, tiffBomb, O::FailsToDecode, "Mémoire insuffisante", 300),
                        kBombWidth, kBombHeight),
        failing("rgb-4-bit.tif", BadFileKind::File, makeTiff(narrow), O::FailsToLoad, "Erreur TIFF : Sorry, can not handle image", 300),
        withPixel(opening("looping-directories.tif", loop, 150, 200, 150), 2, 2, patternPixel(2, 2, 200, 150), 0),
        // The format is told from the bytes, never from the name.
        withPixel(opening("png-named.jpg", png, 96, 200, 150), 2, 2, pngCorner, 0),
        withPixel(opening("tiff-named.png", tiff, 150, 200, 150), 2, 2, patternPixel(2, 2, 200, 150), 0),
        failing("text.png", BadFileKind::File, Bytes(text.begin(), text.end()), O::FailsToLoad, "Erreur JPEG #53", 300),
    };
    return cases;
}

}  // namespace tolvara::testing
