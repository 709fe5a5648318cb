/*
 * Encodes PNG pictures in memory through libpng. The recipe sets the header, the pHYs chunk, the
 * palette with its tRNS, and a transparent key. Row content comes either from the caller's filler
 * or from patternRow, as 16-bit samples per channel, which are then packed into file bytes. libpng
 * writes through append into a local vector. If libpng reports an error, it jumps back to the
 * setjmp point, where the structures are freed and a runtime_error is thrown.
 */
#include "support/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

#include "support/jpeg_writer.h"

namespace tolvara::testing {
namespace {

int colourType(PngColor c) {
    switch (c) {
        case PngColor::Grey: return PNG_COLOR_TYPE_GRAY;
        case PngColor::GreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
        case PngColor::Palette: return PNG_COLOR_TYPE_PALETTE;
        case PngColor::Rgb: return PNG_COLOR_TYPE_RGB;
        case PngColor::Rgba: return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    // This is reached only for a value outside the enum; it falls back to RGB.
    return PNG_COLOR_TYPE_RGB;
}

void append(png_structp png, png_bytep data, std::size_t length) {
    // The io pointer is the output vector registered by png_set_write_fn in makePng.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing is buffered outside the vector, so a flush has nothing to do.
void flush(png_structp) {}

// The default content: the test pattern, scaled to the depth.
void patternRow(const PngRecipe& recipe, int y, std::vector<std::uint16_t>& samples) {
    // Takes an 8-bit pattern colour down to the file depth, rounding to nearest. With bit depth 4,
    // 200 becomes (200 * 15 + 127) / 255 = 12.
    const int channels = pngChannels(recipe.color);
    const std::uint32_t max = (1u << recipe.bitDepth) - 1;
    for (int x = 0; x < recipe.width; ++x) {
        const std::uint32_t rgb = patternPixel(x, y, recipe.width, recipe.height);
        std::uint16_t* s = samples.data() + static_cast<std::size_t>(x) * channels;
        auto scaled = [&](std::uint32_t v8) { return static_cast<std::uint16_t>((v8 * max + 127) / 255); };
        switch (recipe.color) {
            // Palette indices run diagonally through the entries. The max with 1 avoids division
            // by zero on an empty palette, which yields index 0 everywhere.
            case PngColor::Palette: s[0] = static_cast<std::uint16_t>((x + y) % std::max<std::size_t>(1, recipe.palette.size())); break;
            // The alpha sample is set to fully opaque, then control falls through to fill the
            // colour samples.
            case PngColor::GreyAlpha: s[1] = static_cast<std::uint16_t>(max); [[fallthrough]];
            case PngColor::Grey: s[0] = scaled(rgb >> 16 & 0xff); break;
            case PngColor::Rgba: s[3] = static_cast<std::uint16_t>(max); [[fallthrough]];
            case PngColor::Rgb:
                s[0] = scaled(rgb >> 16 & 0xff);
                s[1] = scaled(rgb >> 8 & 0xff);
                s[2] = scaled(rgb & 0xff);
                break;
        }
    }
}

}  // namespace

int pngChannels(PngColor color) {
    switch (color) {
        // A palette pixel is one sample, its index.
        case PngColor::Grey: case PngColor::Palette: return 1;
        case PngColor::GreyAlpha: return 2;
        case PngColor::Rgb: return 3;
        case PngColor::Rgba: return 4;
    }
    return 3;
}

std::vector<std::uint8_t> makePng(const PngRecipe& recipe, const PngRowFiller& fill) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handler jumps back here from any later libpng call in this function,
    // so the cleanup and throw must be set up before anything else.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test picture");
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_compression_level(png, recipe.compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width), static_cast<png_uint_32>(recipe.height), recipe.bitDepth,
                 colourType(recipe.color), recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (recipe.phys) png_set_pHYs(png, info, recipe.xPixelsPerUnit, recipe.yPixelsPerUnit, recipe.physUnit);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    for (const auto& e : recipe.palette) {
        palette.push_back({e[0], e[1], e[2]});
        alphas.push_back(e[3]);
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // tRNS up to the last translucent entry.
        int last = -1;
        for (int i = 0; i < static_cast<int>(alphas.size()); ++i)
            if (alphas[static_cast<std::size_t>(i)] != 255) last = i;
        if (last >= 0) png_set_tRNS(png, info, alphas.data(), last + 1, nullptr);
    }
    if (recipe.transparentKey) {
        png_color_16 key{};
        // Grey and red share index 0, so one array serves both colour types.
        key.gray = key.red = (*recipe.transparentKey)[0];
        key.green = (*recipe.transparentKey)[1];
        key.blue = (*recipe.transparentKey)[2];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Packing and interlace handling are set after the header is written, and before any row.
    if (recipe.bitDepth < 8) png_set_packing(png);  // one sample a byte in, packed by libpng
    // This returns 7 for Adam7 and 1 otherwise.
    const int passes = png_set_interlace_handling(png);

    const int channels = pngChannels(recipe.color);
    const std::size_t perRow = static_cast<std::size_t>(recipe.width) * channels;
    const std::size_t bytesPerSample = recipe.bitDepth == 16 ? 2 : 1;
    std::vector<std::uint16_t> samples(perRow);
    // One row buffer is reused for every row. Each sample is masked to its low byte, or split into
    // two bytes at depth 16.
    std::vector<png_byte> row(perRow * bytesPerSample);
    // Interlaced pictures take every row once per pass, so all rows are made first.
    std::vector<std::vector<png_byte>> all;
    for (int y = 0; y < recipe.height; ++y) {
        if (fill) fill(y, samples);
        else patternRow(recipe, y, samples);
        for (std::size_t i = 0; i < perRow; ++i) {
            if (bytesPerSample == 2) {
                row[2 * i] = static_cast<png_byte>(samples[i] >> 8);  // network order
                row[2 * i + 1] = static_cast<png_byte>(samples[i]);
            } else {
                row[i] = static_cast<png_byte>(samples[i]);
            }
        }
        // Interlaced output needs every row again in each pass, so copies of all rows are kept.
        // libpng picks out each pass's pixels itself.
        if (passes > 1) all.push_back(row);
        else png_write_row(png, row.data());
    }
    // This loop runs only for interlaced pictures. Non-interlaced rows were already written as
    // they were made.
    for (int pass = 1; passes > 1 && pass <= passes; ++pass)
        for (auto& r : all) png_write_row(png, r.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> makePngOfPixels(const PngRecipe& recipe,
                                          const std::function<std::vector<std::uint16_t>(int, int)>& pixel) {
    const int channels = pngChannels(recipe.color);
    return makePng(recipe, [&](int y, std::vector<std::uint16_t>& samples) {
        for (int x = 0; x < recipe.width; ++x) {
            const std::vector<std::uint16_t> p = pixel(x, y);
            // Only the first channels values of each returned vector are used, so pixel must
            // return at least that many.
            for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(x * channels + c)] = p[static_cast<std::size_t>(c)];
        }
    });
}

}  // namespace tolvara::testing
