#pragma once
// The pixel density a PNG file declares.
#include <cstdint>
#include <optional>
#include <span>

namespace tolvara {

// The horizontal density of the pHYs chunk in dots per inch: unit 1 (per
// metre) as round(pixels per metre x 0.0254), halves to even; 300 for unit 0
// (an aspect ratio only) or any other unit, a density of 0, no pHYs chunk
// before the image data, or a file libpng stops reading before it reaches
// one. Never throws for the file's content.
int pngDensityDpi(std::span<const std::uint8_t> file);
// The same, read from an open file descriptor: only the chunks before the
// image data are read.
int pngDensityDpi(int fd);
// The same rule, none where 300 stands for a file that says nothing.
std::optional<int> pngStatedDensityDpi(std::span<const std::uint8_t> file);
std::optional<int> pngStatedDensityDpi(int fd);

}  // namespace tolvara
