#include "picture/picture_density.h"

#include <algorithm>
#include <cstdint>

#include "common/file_open.h"
#include "picture/jfif_density_p.h"
#include "picture/picture_format_p.h"
#include "picture/png_density_p.h"
#include "picture/tiff_density_p.h"

namespace tolvara {

int pictureDensityDpi(const std::string& path) { return statedPictureDensityDpi(path).value_or(kDefaultDensityDpi); }

int pictureDensityDpi(std::span<const std::uint8_t> file) {
    switch (detectPictureFormat(file.first(std::min(file.size(), kFormatSignatureBytes)))) {
        case PictureFormat::Png: return pngDensityDpi(file);
        case PictureFormat::Tiff: return tiffDensityDpi(file);
        default: return getDPIJFIF(file);
    }
}

std::optional<int> statedPictureDensityDpi(const std::string& path) {
    {
        ReadOnlyFile file(path);
        std::uint8_t head[kFormatSignatureBytes] = {};
        const std::size_t got = file.read(head, std::min<std::size_t>(sizeof head, static_cast<std::size_t>(file.size())));
        const PictureFormat format = detectPictureFormat({head, got});
        if (format == PictureFormat::Png) return pngStatedDensityDpi(file.fd());
        if (format == PictureFormat::Tiff) return tiffStatedDensityDpi(file.fd(), static_cast<std::uint64_t>(file.size()));
    }
    // Closed first: the JFIF reader opens the file on its own.
    return statedDensityDpi(path);
}

}  // namespace tolvara
