#include "picture/jfif_density.h"

#include <cstddef>
#include <cstdint>

#include "common/file_open.h"
#include "measure/extended.h"

namespace tolvara {
namespace {

constexpr int kDefaultDpi = 300;

// Reads the next field of the header in file order. False when the file ends
// before the field is complete: its value is then undefined and the caller
// falls back to the default density.
bool readField(ReadOnlyFile& file, void* field, std::size_t size) {
    return file.read(field, size) == size;
}

bool readBigEndian16(ReadOnlyFile& file, std::uint16_t& value) {
    std::uint8_t bytes[2];
    if (!readField(file, bytes, sizeof bytes)) return false;
    value = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    return true;
}

// The density as the header states it, 0 standing for "not said".
int statedDensity(ReadOnlyFile& FichierJPEG) {
    std::uint16_t MarqueurSOI = 0;
    if (!readBigEndian16(FichierJPEG, MarqueurSOI) || MarqueurSOI != 0xFFD8) return 0;
    std::uint16_t MarqueurAPP0 = 0;
    if (!readBigEndian16(FichierJPEG, MarqueurAPP0) || MarqueurAPP0 != 0xFFE0) return 0;

    // The segment length, identifier and version are read to keep the file
    // position in step with the layout, never checked.
    std::uint16_t LongueurSegment = 0;
    std::uint8_t Identifiant[5];
    std::uint8_t Version[2];
    std::uint8_t Unites = 0;
    std::uint16_t XDensity = 0;
    std::uint16_t YDensity = 0;
    std::uint8_t ThumbnailWidth = 0;
    std::uint8_t ThumbnailHeight = 0;
    if (!readBigEndian16(FichierJPEG, LongueurSegment) ||
        !readField(FichierJPEG, Identifiant, sizeof Identifiant) ||
        !readField(FichierJPEG, Version, sizeof Version) ||
        !readField(FichierJPEG, &Unites, 1) ||
        !readBigEndian16(FichierJPEG, XDensity) ||
        !readBigEndian16(FichierJPEG, YDensity) ||
        !readField(FichierJPEG, &ThumbnailWidth, 1) ||
        !readField(FichierJPEG, &ThumbnailHeight, 1))
        return 0;

    switch (Unites) {
        case 1: return XDensity;
        case 2: return ext::roundToInt32(ext::mul(static_cast<Extended>(XDensity), 2.54L));
        default: return 0;  // 0: an aspect ratio only; anything else: unknown
    }
}

}  // namespace

int getDPIJFIF(const std::string& NomFichier) {
    ReadOnlyFile FichierJPEG(NomFichier);  // closed however this ends
    const int density = statedDensity(FichierJPEG);
    return density == 0 ? kDefaultDpi : density;
}

}  // namespace tolvara
