/*
 * Finds the density a picture file states: its first bytes pick the format, then PNG and TIFF are
 * read again through the open descriptor, while JPEG and anything unrecognised go to the JFIF
 * reader with those same head bytes.
 */
#include "picture/picture_density.h"

#include <algorithm>
#include <cstdint>

#include "common/errors.h"
#include "common/file_open.h"
#include "picture/jfif_density_p.h"
#include "picture/picture_format_p.h"
#include "picture/png_density_p.h"
#include "picture/tiff_density_p.h"

namespace tolvara {

std::optional<int> statedPictureDensityDpi(const std::string& path) {
    ReadOnlyFile file(path);
    std::uint8_t head[kJfifHeaderBytes] = {};
    // Asks for no more than the file holds, so a short file gives a short head that detection
    // still judges.
    const std::size_t got = file.read(head, std::min<std::size_t>(sizeof head, static_cast<std::size_t>(file.size())));
    switch (detectPictureFormat({head, got})) {
        case PictureFormat::Png: {
            PngSession session(file.fd());
            // A fatal error here returns quietly, keeping any pHYs read before it.
            readPngChunks(session);
            return pngStatedDensityDpi(session);
        }
        case PictureFormat::Tiff:
            try {
                return tiffStatedDensityDpi(TiffSession(file.fd(), static_cast<std::uint64_t>(file.size())));
            } catch (const ETiffError&) {
                return std::nullopt;  // a file libtiff cannot open says nothing
            }
        // Both Jpeg and Unknown land here.
        default: return jfifStatedDensityDpi({head, got});
    }
}

}  // namespace tolvara
