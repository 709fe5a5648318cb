#pragma once
// A "phone photo" for the orientation tests: 40 x 20 pixels as stored, each
// quarter of its own plain colour, so that each of the eight ways of turning
// and mirroring it puts a different colour in each corner; stored with an
// orientation as a camera stores it (EXIF in a JPEG, the Orientation tag in
// a TIFF).
#include <cstdint>
#include <vector>

namespace tolvara::testing {

inline constexpr int kPhoneWidth = 40;
inline constexpr int kPhoneHeight = 20;
// The quarters' colours, 0xRRGGBB, as stored.
inline constexpr std::uint32_t kPhoneTopLeft = 0xff0000;      // red
inline constexpr std::uint32_t kPhoneTopRight = 0x00ff00;     // green
inline constexpr std::uint32_t kPhoneBottomLeft = 0x0000ff;   // blue
inline constexpr std::uint32_t kPhoneBottomRight = 0xffff00;  // yellow

// The stored colour of pixel (x, y).
std::uint32_t phonePixel(int x, int y);

// A JPEG without JFIF header, its EXIF block stating `orientation` and 500 DPI.
std::vector<std::uint8_t> makePhoneJpeg(int orientation);
// An RGB TIFF with the Orientation tag `orientation`.
std::vector<std::uint8_t> makePhoneTiff(int orientation);

// Whether a decoded colour is `expected` up to compression's error.
bool nearColour(std::uint32_t got, std::uint32_t expected);

}  // namespace tolvara::testing
