#pragma once
// The pixel density a PNG file declares.
#include <optional>

#include "picture/png_session_p.h"

namespace tolvara {

// The horizontal density of the pHYs chunk that `session` has read, in dots
// per inch: unit 1 (per metre) as round(pixels per metre x 0.0254), halves to
// even; none for unit 0 (an aspect ratio only) or any other unit, a density
// of 0, or no pHYs chunk read (none before the image data, or a file libpng
// stopped reading before it reached one).
std::optional<int> pngStatedDensityDpi(const PngSession& session);

// Reads the chunks before the image data, for a session that reads nothing
// else. A fatal error on the way leaves whatever pHYs chunk was read before it.
void readPngChunks(PngSession& session);

}  // namespace tolvara
