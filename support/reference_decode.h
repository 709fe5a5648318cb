#pragma once
// The benchmarks' reference: a bare streaming decode with libjpeg.
#include <string>

namespace tolvara::testing {

// Reads `path` with libjpeg and writes each row into one reused row buffer,
// in the program's own layout (R, G, B for colour; one byte for a
// greyscale file). Exits the process when the file cannot be opened.
void streamingDecode(const std::string& path);

}  // namespace tolvara::testing
