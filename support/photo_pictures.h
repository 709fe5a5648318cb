#pragma once
// Large photo-like pictures for the benchmarks, made once and kept in a cache
// directory between runs.
#include <cstdint>
#include <string>

#include "support/jpeg_writer.h"

namespace tolvara::testing {

// A smooth pattern with some grain, so that the file compresses like a photo
// (about 2 bits a pixel) rather than like a flat test card.
// `grain` is the spread of the noise in each channel (a power of two up to 256):
// lighter grain keeps a lossless file of a large picture to a sensible size.
std::uint32_t photoLike(int x, int y, int grain = 32);

// The path of `dir`/`name`.jpg, a photo-like picture made to `recipe` unless a
// previous run left it there.
std::string cachedPhoto(const std::string& dir, const std::string& name, const JpegRecipe& recipe);

}  // namespace tolvara::testing
