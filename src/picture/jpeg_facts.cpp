#include "picture/jpeg_facts_p.h"

#include "picture/jfif_density_p.h"

namespace tolvara {

JpegStatedFacts jpegStatedFacts(std::span<const std::uint8_t> head, const ReadAtOffset& readAt, std::uint64_t fileSize) {
    // The orientation is the EXIF block's alone: read whatever JFIF says.
    const ExifFacts exif = readExifFacts(findExifBlock(readAt, fileSize));
    const std::optional<int> jfif = jfifStatedDensityDpi(head);
    return {jfif ? jfif : exif.densityDpi, exif.orientation};
}

}  // namespace tolvara
