#pragma once
// Writing a picture file from rows of RGB pixels, band by band, so that a
// picture is never held whole a second time. PNG or JPEG, carrying the
// picture's density. The file replaces its name only once complete: a failure
// or an abandoned writer leaves nothing behind (FileReplacement).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tolvara {

enum class PictureFileType { Png, Jpeg };

// By the name's extension: ".jpg" or ".jpeg" in any case is JPEG, any other PNG.
PictureFileType pictureFileTypeOf(const std::string& path);

inline constexpr int kJpegWriteQuality = 95;

// The PNG pHYs value, pixels per metre, for `dpi` dots per inch.
std::uint32_t pixelsPerMetre(int dpi);

class PictureWriter {
public:
    // Starts `path` as a `type` file of width x height RGB pixels at `dpi`
    // dots per inch (PNG pHYs in pixels per metre, JPEG JFIF in dots per
    // inch); a dpi of 0 or less writes no density. Throws EFCreateError.
    static std::unique_ptr<PictureWriter> create(const std::string& path, PictureFileType type, int width, int height,
                                                 int dpi);
    virtual ~PictureWriter() = default;

    // The next `count` rows, R, G, B bytes a pixel, `stride` bytes apart.
    // Throws EFCreateError with the reason of a failed write.
    virtual void writeRows(const std::uint8_t* rgb, std::size_t stride, int count) = 0;
    // After the last row: completes the file, which then takes its name.
    virtual void finish() = 0;
};

}  // namespace tolvara
