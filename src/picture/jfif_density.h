#pragma once
// The pixel density a JPEG file declares in its JFIF header.
#include <string>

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

}  // namespace tolvara
