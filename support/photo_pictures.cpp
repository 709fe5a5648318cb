/*
 * Makes large benchmark pictures from a deterministic noisy gradient. cachedPhoto writes each one
 * once under a fixed name and later returns the existing path. Because the name is the only key, a
 * cached file is returned without checking what recipe made it.
 */
#include "support/photo_pictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace tolvara::testing {

std::uint32_t photoLike(int x, int y, int grain) {
    // The coordinates are mixed into one 32-bit hash, so each pixel gets the same noise on every
    // run. The three channels take their noise from different bits of this hash.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    auto channel = [&](int base, int shift) {
        // The mask keeps grain values, so grain must be a power of two. With grain 32 the noise
        // runs from -16 to +15, so a base of 100 gives 84 to 115 before clamping.
        const int v = base + static_cast<int>(h >> shift & static_cast<std::uint32_t>(grain - 1)) - grain / 2;
        return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
    };
    // Red follows x/7 + y/13, green x/11 and blue y/5. Each is taken modulo 256, so the colours
    // wrap instead of saturating on large pictures.
    return channel((x / 7 + y / 13) & 255, 0) << 16 | channel((x / 11) & 255, 8) << 8 | channel((y / 5) & 255, 16);
}

std::string cachedPhoto(const std::string& dir, const std::string& name, const JpegRecipe& recipe) {
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name + ".jpg";
    struct stat st {};
    // An empty file does not count as cached, so it is made again.
    if (::stat(path.c_str(), &st) == 0 && st.st_size > 0) return path;
    std::printf("making %s (%d x %d)...\n", path.c_str(), recipe.width, recipe.height);
    std::fflush(stdout);
    // Written aside and renamed, so an interrupted run leaves no half picture.
    const std::string temporary = path + ".part";
    writeFile(temporary, makeJpeg(recipe, [](int x, int y) { return photoLike(x, y); }));
    std::rename(temporary.c_str(), path.c_str());
    return path;
}

}  // namespace tolvara::testing
