#pragma once
// Where a JPEG file keeps its EXIF block: the first APP1 segment that begins
// "Exif\0\0", among the segments ahead of the frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tolvara {

// Reads up to `count` bytes at `offset` of a file into `out`: how many it
// read, fewer (0 included) at its end or on a read error.
using ReadAtOffset = std::function<std::size_t(std::uint64_t offset, std::uint8_t* out, std::size_t count)>;
// Reads `bytes`, which must outlive it.
ReadAtOffset memoryReader(std::span<const std::uint8_t> bytes);

// How far into the file segments are looked for: the metadata segments come
// first, and a file with megabytes of them ahead of its EXIF block is not
// worth reading through at every opening.
inline constexpr std::uint64_t kExifSearchBytes = 1 << 20;

// The TIFF structure of the EXIF block (the segment's bytes after
// "Exif\0\0") of the JPEG file of `fileSize` bytes that `readAt` reads. The
// segments are walked from the start-of-image marker, each by its length;
// the walk stops at the frame (a start-of-frame marker), the scan, the end
// of the picture, a marker without a length, a segment starting beyond
// kExifSearchBytes, and anything that is no segment or runs past the end of
// the file. Empty when no EXIF block comes before that.
std::vector<std::uint8_t> findExifBlock(const ReadAtOffset& readAt, std::uint64_t fileSize);
// The same for a file held in memory.
std::vector<std::uint8_t> findExifBlock(std::span<const std::uint8_t> file);

}  // namespace tolvara
