// Writes the end-to-end test's picture: one flat colour, so that any pixel of
// the view that is not a mark shows it, or the smooth test pattern.
//   tolvara_e2e_picture FILE WIDTH HEIGHT DPI RRGGBB|pattern
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "support/jpeg_writer.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT DPI RRGGBB|pattern\n", argv[0]);
        return 2;
    }
    try {
        tolvara::testing::JpegRecipe recipe;
        recipe.width = std::stoi(argv[2]);
        recipe.height = std::stoi(argv[3]);
        recipe.xDensity = recipe.yDensity = std::stoi(argv[4]);
        if (std::string(argv[5]) == "pattern") {
            tolvara::testing::writeFile(argv[1], tolvara::testing::makeJpeg(recipe));
        } else {
            const std::uint32_t colour = static_cast<std::uint32_t>(std::stoul(argv[5], nullptr, 16));
            tolvara::testing::writeFile(argv[1], tolvara::testing::makeJpeg(recipe, [colour](int, int) { return colour; }));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
