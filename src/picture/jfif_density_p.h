#pragma once
// The pixel density a JPEG file declares in its JFIF header.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "picture/density_rule.h"

namespace tolvara {

// The horizontal density of `NomFichier` in dots per inch, read from the JFIF
// APP0 segment that directly follows the start-of-image marker; 300 whenever
// the file does not say (no FF D8 FF E0 at its start, unit 0 or unknown, a
// density of 0, or a file shorter than the 20-byte header, an empty one
// included). Dots per centimetre are converted as Round(XDensity x 2.54) in
// extended precision, halves to even.
//
// Reads the file on its own, independently of the decoder. A file that cannot
// be opened, or anything that is not a regular file (a directory, a FIFO, a
// device), raises EFOpenError at once, without blocking.
int getDPIJFIF(const std::string& NomFichier);

// The same rule over the first bytes of a file held in memory (any length;
// only the first kJfifHeaderBytes count).
int getDPIJFIF(std::span<const std::uint8_t> bytes);

// The density the file states, in dots per inch, by the same rule; none
// where getDPIJFIF falls back to 300.
std::optional<int> statedDensityDpi(const std::string& NomFichier);
std::optional<int> statedDensityDpi(std::span<const std::uint8_t> bytes);

// The bytes from the start-of-image marker to the end of the JFIF density
// fields and thumbnail size: all the reader ever looks at.
inline constexpr std::size_t kJfifHeaderBytes = 20;


}  // namespace tolvara
