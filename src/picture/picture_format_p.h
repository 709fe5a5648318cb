#pragma once
// Which decoder a file's bytes are for, told from its first bytes alone.
#include <cstddef>
#include <cstdint>
#include <span>

namespace tolvara {

enum class PictureFormat { Unknown, Jpeg, Png, Tiff };

// JPEG: FF D8. PNG: its eight-byte signature. TIFF: "II*\0" or "MM\0*", and
// the same with 43 for BigTIFF, which libtiff reads too. Anything else, or
// too few bytes to tell: Unknown.
PictureFormat detectPictureFormat(std::span<const std::uint8_t> head);

// How many leading bytes detectPictureFormat needs at most.
constexpr std::size_t kFormatSignatureBytes = 8;

}  // namespace tolvara
