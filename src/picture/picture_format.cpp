/*
 * Tells a picture's format by comparing its leading bytes with fixed signatures: JPEG first, then
 * PNG, then the four TIFF and BigTIFF byte orders. No match, or a head too short for every
 * signature, gives Unknown.
 */
#include "picture/picture_format_p.h"

#include <algorithm>
#include <array>

namespace tolvara {
namespace {

bool startsWith(std::span<const std::uint8_t> head, std::span<const std::uint8_t> signature) {
    // A head shorter than the signature never matches, so a two-byte head can be JPEG but never
    // PNG.
    return head.size() >= signature.size() && std::equal(signature.begin(), signature.end(), head.begin());
}

}  // namespace

PictureFormat detectPictureFormat(std::span<const std::uint8_t> head) {
    static constexpr std::array<std::uint8_t, 2> kJpeg = {0xFF, 0xD8};
    static constexpr std::array<std::uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::array<std::uint8_t, 4> kTiffIntel = {'I', 'I', 42, 0};
    static constexpr std::array<std::uint8_t, 4> kTiffMotorola = {'M', 'M', 0, 42};
    static constexpr std::array<std::uint8_t, 4> kBigTiffIntel = {'I', 'I', 43, 0};
    static constexpr std::array<std::uint8_t, 4> kBigTiffMotorola = {'M', 'M', 0, 43};
    if (startsWith(head, kJpeg)) return PictureFormat::Jpeg;
    if (startsWith(head, kPng)) return PictureFormat::Png;
    if (startsWith(head, kTiffIntel) || startsWith(head, kTiffMotorola) || startsWith(head, kBigTiffIntel) ||
        startsWith(head, kBigTiffMotorola))
        return PictureFormat::Tiff;
    return PictureFormat::Unknown;
}

}  // namespace tolvara
