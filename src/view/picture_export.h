#pragma once
// The picture written out at full size with the results drawn on it and a
// scale bar. The picture is drawn and written in bands of rows: only one band
// of pixels is ever held beside the picture.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/bitmap.h"
#include "view/canvas.h"
#include "view/results_overlay.h"

namespace tolvara {

// A round length (1, 2 or 5 times a power of ten of the unit) and its length
// in picture pixels at the scale in force.
struct ScaleBar {
    double millimetres = 0;  // in the unit of the bar
    int pixels = 0;
    std::string label;  // "50 mm", "0.5 mm" with the decimal separator
};

// The round length whose pixels lie between a quarter and an eighth of the
// picture's width, the longest when two do. The three steps leave a gap (from
// 2 to 5 is more than twice): when no length falls between, the longest below
// a quarter of the width. None without a scale or when it would be under a pixel.
// The lengths are round in `unit`, and the label names it.
std::optional<ScaleBar> chooseScaleBar(double mmPerPixel, int pictureWidth, LengthUnit unit = LengthUnit::Millimetre);

// Sizes that stay readable on the full-size picture: labels about 1/60 of
// its shorter side high, lines at least 2 pixels wide.
ResultMarksStyle exportMarksStyle(int width, int height);

// The density written with the picture, in dots per inch: that of the scale
// in force (25.4 / mm per pixel, rounded); 0 without a scale.
int exportDensity(double mmPerPixel);

struct PictureExportJob {
    const Bitmap& picture;
    std::vector<ResultMark> marks;  // in picture pixels
    double mmPerPixel = 0;          // 0 or less: no scale, no bar, no density
    LengthUnit unit = LengthUnit::Millimetre;  // of the scale bar
};

// The drawings of the export in picture pixels: the marks, then the scale bar
// in the bottom-left corner, which no mark's label covers.
void drawExportMarks(Canvas& canvas, const PictureExportJob& job);

// Copies rows [firstRow, firstRow + rowCount) of the picture into `band` as
// R, G, B bytes (grey repeated), rows `stride` bytes apart.
void copyPictureRows(const Bitmap& picture, int firstRow, int rowCount, std::uint8_t* band, std::size_t stride);

// A canvas drawing in picture pixels onto a band of `rowCount` RGB rows that
// starts at picture row `firstRow`: what falls outside the band is clipped.
// The canvas must finish its drawing when destroyed; none (a null factory or
// canvas): the band is written as the picture has it.
using BandCanvasFactory = std::function<std::unique_ptr<Canvas>(std::uint8_t* band, std::size_t stride, int width,
                                                                int rowCount, int firstRow)>;
// Told after each band the rows done out of the total; false cancels.
using ExportProgress = std::function<bool(int rowsDone, int rowsTotal)>;

// The rows of a band: about `bandBytes` of RGB pixels, at least one row.
int bandRows(int width, std::size_t bandBytes);
inline constexpr std::size_t kExportBandBytes = std::size_t{8} << 20;

// Writes the job's picture with its drawings to `path`, PNG or JPEG by the
// name's extension. True when written; false when `progress` cancelled, and
// then no file is left. Throws EFCreateError when the file cannot be written
// (nothing left either).
bool exportPicture(const std::string& path, const PictureExportJob& job, const BandCanvasFactory& bandCanvas,
                   const ExportProgress& progress);

}  // namespace tolvara
