/*
 * Calls each picture reader directly, over a path or a byte span, and fills in kDefaultDensityDpi
 * wherever the reader finds no stated density. pictureDensityDpi routes by detected format.
 * decodeBytesOf reads just enough of a file to detect the format, then lets the matching decoder
 * reckon the decode size from the header.
 */
#include "support/picture_readers.h"

#include <algorithm>
#include <vector>

#include "common/errors.h"
#include "common/file_open.h"
#include "picture/density_rule.h"
#include "picture/jfif_density_p.h"
#include "picture/jpeg_decoder_p.h"
#include "picture/jpeg_facts_p.h"
#include "picture/picture_format_p.h"
#include "picture/png_decoder_p.h"
#include "picture/png_density_p.h"
#include "picture/tiff_decoder_p.h"
#include "picture/tiff_density_p.h"

namespace tolvara::testing {

int jfifDensityDpi(const std::string& path) {
    ReadOnlyFile file(path);
    std::uint8_t head[kJfifHeaderBytes];
    // A file shorter than the JFIF header passes only the bytes it has.
    const std::size_t got = file.read(head, sizeof head);
    return jfifStatedDensityDpi({head, got}).value_or(kDefaultDensityDpi);
}

int pngDensityDpi(std::span<const std::uint8_t> file) {
    PngSession session(file);
    // The density is read from the PNG session only after its chunks have been read.
    readPngChunks(session);
    return pngStatedDensityDpi(session).value_or(kDefaultDensityDpi);
}

int tiffDensityDpi(std::span<const std::uint8_t> file) {
    try {
        return tiffStatedDensityDpi(TiffSession(file)).value_or(kDefaultDensityDpi);
    } catch (const ETiffError&) {
        return kDefaultDensityDpi;
    }
}

int pictureDensityDpi(std::span<const std::uint8_t> file) {
    switch (detectPictureFormat(file)) {
        case PictureFormat::Png: return pngDensityDpi(file);
        case PictureFormat::Tiff: return tiffDensityDpi(file);
        default: return jpegDensityDpi(file);
    }
}

int jpegDensityDpi(std::span<const std::uint8_t> file) {
    return jpegFacts(file).densityDpi.value_or(kDefaultDensityDpi);
}

JpegStatedFacts jpegFacts(std::span<const std::uint8_t> file) {
    // The head is passed as a short prefix alongside a reader over the whole file and its size, so
    // EXIF data beyond the JFIF header can still be reached.
    return jpegStatedFacts(file.first(std::min(file.size(), kJfifHeaderBytes)), memoryReader(file), file.size());
}

std::uint64_t decodeBytesOf(const std::string& path) {
    ReadOnlyFile file(path);
    // Only enough bytes to recognise the format are read at first, and fewer if the file is
    // shorter.
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(kFormatSignatureBytes, static_cast<std::size_t>(file.size())));
    bytes.resize(file.read(bytes.data(), bytes.size()));
    const PictureFormat format = detectPictureFormat(bytes);
    // A JPEG file is read as the picture reads it, as a stream.
    if (format != PictureFormat::Png && format != PictureFormat::Tiff) return readJpegHeader(file.fd()).decodeBytes;
    const std::size_t head = bytes.size();
    // For PNG or TIFF the buffer grows to the file size, and the rest of the file is read after
    // the bytes already held. The max keeps the head when the reported size is smaller.
    bytes.resize(std::max<std::size_t>(head, static_cast<std::size_t>(file.size())));
    // Shrinking to what was actually read means a short read leaves no zero padding for the
    // decoder.
    bytes.resize(head + file.read(bytes.data() + head, bytes.size() - head));
    return (format == PictureFormat::Png ? readPngHeader(bytes) : readTiffHeader(bytes)).decodeBytes;
}

}  // namespace tolvara::testing
