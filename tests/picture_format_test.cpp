// The decoder for a file is chosen by its first bytes, never by its name.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/picture_format_p.h"

namespace tolvara {
namespace {

// Each case gives only the first bytes of a file, so the table shows how many bytes are enough to
// decide each format.
TEST(PictureFormat, ToldFromTheFirstBytes) {
    // Two bytes are enough for JPEG, but PNG needs all eight bytes of its signature. TIFF needs a
    // matching byte-order pair followed by 42, or 43 for BigTIFF, written in that order. A head
    // that is cut short or mixes the byte orders is Unknown.
    const struct { const char* name; std::vector<std::uint8_t> head; PictureFormat format; } cases[] = {
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
        {"jpeg, two bytes", {0xFF, 0xD8}, PictureFormat::Jpeg},
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, PictureFormat::Png},
        {"png with a damaged signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x00}, PictureFormat::Unknown},
        {"png cut short", {0x89, 'P', 'N', 'G'}, PictureFormat::Unknown},
        {"tiff, Intel order", {'I', 'I', 42, 0, 8, 0, 0, 0}, PictureFormat::Tiff},
        {"tiff, Motorola order", {'M', 'M', 0, 42, 0, 0, 0, 8}, PictureFormat::Tiff},
        {"bigtiff", {'I', 'I', 43, 0, 8, 0, 0, 0}, PictureFormat::Tiff},
        {"tiff with mixed order", {'I', 'M', 42, 0}, PictureFormat::Unknown},
        {"gif", {'G', 'I', 'F', '8', '9', 'a'}, PictureFormat::Unknown},
        {"one byte", {0xFF}, PictureFormat::Unknown},
        {"empty", {}, PictureFormat::Unknown},
    };
    // The case name goes into the failure message, so a mismatch tells which head was misread.
    for (const auto& c : cases) EXPECT_EQ(detectPictureFormat(c.head), c.format) << c.name;
}

}  // namespace
}  // namespace tolvara
