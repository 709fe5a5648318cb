#pragma once
// What a JPEG file says about its picture ahead of the frame: the density of
// its JFIF header or, where that says nothing, of its EXIF block, and the
// EXIF orientation.
#include <cstdint>
#include <optional>
#include <span>

#include "picture/exif_block_p.h"
#include "picture/exif_p.h"

namespace tolvara {

struct JpegStatedFacts {
    std::optional<int> densityDpi;
    int orientation = kStoredOrientation;
};

// `head` holds the file's first bytes (kJfifHeaderBytes of them, or the
// whole file when shorter); `readAt` reads the file of `fileSize` bytes.
// The JFIF density wins wherever it states one (jfifStatedDensityDpi), the
// EXIF density counts otherwise (readExifFacts); none when neither says.
JpegStatedFacts jpegStatedFacts(std::span<const std::uint8_t> head, const ReadAtOffset& readAt, std::uint64_t fileSize);

}  // namespace tolvara
