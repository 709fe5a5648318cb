#pragma once
// The pixel density a TIFF file declares.
#include <cstdint>
#include <optional>
#include <span>

namespace tolvara {

// XResolution of the first directory in dots per inch: ResolutionUnit 2
// (inch) as round(value), 3 (centimetre) as round(value x 2.54), halves to
// even; 300 for unit 1 (none), an absent or unknown unit, an absent or zero
// resolution, one beyond 32 bits, or a file libtiff cannot open. The value
// is the rational as libtiff hands it over, in single precision. Never throws
// for the file's content.
int tiffDensityDpi(std::span<const std::uint8_t> file);
// The same, read from an open file descriptor of a file `size` bytes long:
// only the header and the first directory are read.
int tiffDensityDpi(int fd, std::uint64_t size);
// The same rule, none where 300 stands for a file that says nothing.
std::optional<int> tiffStatedDensityDpi(std::span<const std::uint8_t> file);
std::optional<int> tiffStatedDensityDpi(int fd, std::uint64_t size);

}  // namespace tolvara
