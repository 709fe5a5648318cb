#pragma once
// The pixel density a JPEG file declares in its JFIF header.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tolvara {

// The bytes from the start-of-image marker to the end of the JFIF density
// fields and thumbnail size: all the reader ever looks at.
inline constexpr std::size_t kJfifHeaderBytes = 20;

// The horizontal density, in dots per inch, that the JFIF APP0 segment
// directly following the start-of-image marker states in `head`, the first
// bytes of a file (any length; only the first kJfifHeaderBytes count). None
// whenever the file does not say: no FF D8 FF E0 at its start, unit 0 or
// unknown, a density of 0, or fewer bytes than the 20-byte header, none
// included. Dots per centimetre are converted as Round(XDensity x 2.54) in
// extended precision, halves to even.
std::optional<int> jfifStatedDensityDpi(std::span<const std::uint8_t> head);

}  // namespace tolvara
