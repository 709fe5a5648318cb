#pragma once
// The benchmarks' reference: a bare streaming decode with libjpeg.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tolvara::testing {

// Reads `path` with libjpeg and writes each row into one reused row buffer,
// in the program's own layout (R, G, B for colour; one byte for a
// greyscale file). Exits the process when the file cannot be opened.
void streamingDecode(const std::string& path);

// The pixels libjpeg decodes from a well-formed JPEG file's bytes in memory,
// rows packed one after the other in the same layout.
std::vector<std::uint8_t> libjpegPixels(std::span<const std::uint8_t> jpeg);

}  // namespace tolvara::testing
