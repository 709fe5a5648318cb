#include "picture/jfif_density_p.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/extended.h"

namespace tolvara {
namespace {

// The fields of the header in file order, each read only when the bytes
// before it are there: a header cut short leaves the density unsaid.
class HeaderReader {
public:
    explicit HeaderReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool skip(std::size_t n) {
        if (bytes_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    bool byte(std::uint8_t& value) {
        if (pos_ >= bytes_.size()) return false;
        value = bytes_[pos_++];
        return true;
    }
    bool bigEndian16(std::uint16_t& value) {
        if (bytes_.size() - pos_ < 2) return false;
        value = static_cast<std::uint16_t>(bytes_[pos_] << 8 | bytes_[pos_ + 1]);
        pos_ += 2;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The density as the header states it, 0 standing for "not said".
int statedDensity(HeaderReader FichierJPEG) {
    std::uint16_t MarqueurSOI = 0;
    if (!FichierJPEG.bigEndian16(MarqueurSOI) || MarqueurSOI != 0xFFD8) return 0;
    std::uint16_t MarqueurAPP0 = 0;
    if (!FichierJPEG.bigEndian16(MarqueurAPP0) || MarqueurAPP0 != 0xFFE0) return 0;

    // The segment length (2 bytes), identifier (5) and version (2) are passed
    // over to keep in step with the layout, never checked; so are the
    // vertical density and the thumbnail's size after the horizontal density.
    std::uint8_t Unites = 0;
    std::uint16_t XDensity = 0;
    if (!FichierJPEG.skip(2 + 5 + 2) || !FichierJPEG.byte(Unites) || !FichierJPEG.bigEndian16(XDensity) ||
        !FichierJPEG.skip(2 + 1 + 1))
        return 0;

    switch (Unites) {
        case 1: return XDensity;
        case 2: return ext::roundToInt32(ext::mul(static_cast<Extended>(XDensity), 2.54L));
        default: return 0;  // 0: an aspect ratio only; anything else: unknown
    }
}

}  // namespace

std::optional<int> jfifStatedDensityDpi(std::span<const std::uint8_t> head) {
    const int density = statedDensity(HeaderReader(head));
    if (density == 0) return std::nullopt;
    return density;
}

}  // namespace tolvara
