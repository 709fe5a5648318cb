#include "picture/exif_block_p.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tolvara {
namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::array<std::uint8_t, 6> kExifIdentifier{'E', 'x', 'i', 'f', 0, 0};

// Markers after which no metadata segment is looked for: the frames (SOF0
// to SOF15 but DHT, JPG and DAC, which share their range), the scan, the end
// of the picture; and those that carry no length (TEM, RST0 to RST7, SOI),
// which have no place among the segments ahead of the frame.
bool endsTheWalk(std::uint8_t marker) {
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    const bool withoutLength = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
    return frame || withoutLength || marker == 0xD9 || marker == 0xDA || marker == 0x00;
}

bool readExactly(const ReadAtOffset& readAt, std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    return readAt(offset, out, count) == count;
}

}  // namespace

std::vector<std::uint8_t> findExifBlock(const ReadAtOffset& readAt, std::uint64_t fileSize) {
    std::uint8_t soi[2] = {};
    if (!readExactly(readAt, 0, soi, 2) || soi[0] != kMarkerStart || soi[1] != 0xD8) return {};
    const std::uint64_t searchEnd = std::min(fileSize, kExifSearchBytes);
    std::uint64_t at = 2;
    while (at < searchEnd) {
        std::uint8_t head[4] = {};
        if (!readExactly(readAt, at, head, sizeof head) || head[0] != kMarkerStart) return {};
        // Any marker may be preceded by fill bytes.
        if (head[1] == kMarkerStart) {
            ++at;
            continue;
        }
        if (endsTheWalk(head[1])) return {};
        // The length counts its own two bytes.
        const std::uint64_t length = static_cast<std::uint64_t>(head[2]) << 8 | head[3];
        const std::uint64_t end = at + 2 + length;
        if (length < 2 || end > fileSize) return {};
        if (head[1] == kApp1 && length >= 2 + kExifIdentifier.size()) {
            std::uint8_t identifier[kExifIdentifier.size()] = {};
            if (!readExactly(readAt, at + 4, identifier, sizeof identifier)) return {};
            if (std::memcmp(identifier, kExifIdentifier.data(), kExifIdentifier.size()) == 0) {
                const std::uint64_t start = at + 4 + kExifIdentifier.size();
                if (start == end) return {};
                std::vector<std::uint8_t> block(static_cast<std::size_t>(end - start));
                if (!readExactly(readAt, start, block.data(), block.size())) return {};
                return block;
            }
        }
        at = end;
    }
    return {};
}

ReadAtOffset memoryReader(std::span<const std::uint8_t> bytes) {
    return [bytes](std::uint64_t offset, std::uint8_t* out, std::size_t count) -> std::size_t {
        if (count == 0 || offset >= bytes.size()) return 0;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes.size() - offset));
        std::memcpy(out, bytes.data() + offset, n);
        return n;
    };
}

std::vector<std::uint8_t> findExifBlock(std::span<const std::uint8_t> file) {
    return findExifBlock(memoryReader(file), file.size());
}

}  // namespace tolvara
