/*
 * Exports the picture at full size with the measurement results and a scale bar drawn on it. The
 * style, the scale bar's place and every label's place are computed once for the whole picture,
 * with the bar's box reserved so that no result label covers it. exportPicture then walks the
 * picture in bands of rows. For each band it copies the rows into one reused RGB buffer, lets an
 * optional band canvas draw the marks clipped to that band, and passes the rows to the writer. The
 * progress callback can stop the export after any band.
 */
#include "view/picture_export.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "measure/number_text.h"
#include "picture/picture_writer.h"

namespace tolvara {

namespace {

constexpr Rgb kScaleBarColor{255, 255, 255};

int roundToInt(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

std::optional<ScaleBar> chooseScaleBar(double mmPerPixel, int pictureWidth, LengthUnit unit) {
    if (!(mmPerPixel > 0) || !std::isfinite(mmPerPixel) || pictureWidth <= 0) return std::nullopt;
    // Round lengths of the unit.
    const double perPixel = unitsPerPixel(mmPerPixel, unit);
    // A quarter of the width, measured in the bar's unit.
    const double quarterMm = pictureWidth / 4.0 * perPixel;
    // The largest round length not above a quarter of the width.
    double decade = std::pow(10.0, std::floor(std::log10(quarterMm)));
    double length = 0;
    for (int step = 0; step < 2 && length == 0; ++step, decade /= 10)
        for (double m : {5.0, 2.0, 1.0})
            if (m * decade <= quarterMm * (1 + 1e-12)) {
                length = m * decade;
                break;
            }
    // A length that rounds to under one pixel gives no bar.
    const int pixels = roundToInt(length / perPixel);
    if (length == 0 || pixels < 1) return std::nullopt;
    return ScaleBar{length, pixels, formatGeneral15(length) + " " + std::string(unitName(unit))};
}

ResultMarksStyle exportMarksStyle(int width, int height) {
    ResultMarksStyle style;
    style.zoomPosition = 100;
    style.labelHeight = std::max(12, roundToInt(std::min(width, height) / 60.0));
    style.lineWidth = std::max(2, style.labelHeight / 8);
    style.areaWidth = width;
    style.areaHeight = height;
    return style;
}

int exportDensity(double mmPerPixel) {
    if (!(mmPerPixel > 0) || !std::isfinite(mmPerPixel)) return 0;
    // 0.1 mm per pixel gives 254. A result under 1, or one beyond the int range, gives 0.
    const double dpi = 25.4 / mmPerPixel;
    return dpi >= 1 && dpi < 2147483647.0 ? roundToInt(dpi) : 0;
}

namespace {

// Where the scale bar goes: bottom left, its label under the bar, on a dark
// band so that it reads on any picture.
struct ScaleBarPlace {
    ScaleBar bar;
    int left = 0, barY = 0, labelTop = 0;
    LabelBox box;  // all of it, dark band included: no result's label covers it
};

std::optional<ScaleBarPlace> scaleBarPlace(const PictureExportJob& job, const ResultMarksStyle& style) {
    const int width = job.picture.width(), height = job.picture.height();
    const std::optional<ScaleBar> bar = chooseScaleBar(job.mmPerPixel, width, job.unit);
    if (!bar) return std::nullopt;
    ScaleBarPlace place;
    place.bar = *bar;
    const int margin = style.labelHeight;
    place.left = margin;
    // Working up from the bottom: a margin of one label height, then the label, then the bar two
    // line widths above the label. With height 2000, label height 33 and line width 4, the label
    // top is 1934 and the bar is at 1926.
    place.labelTop = height - margin - style.labelHeight;
    place.barY = place.labelTop - 2 * style.lineWidth;
    const int right = std::max(place.left + bar->pixels, place.left + labelWidth(bar->label, style.labelHeight));
    const int top = place.barY - 2 * style.lineWidth;
    // The box spans the wider of the bar and its label, plus one line width on each side. It runs
    // from two line widths above the bar down to the label's bottom, so it covers the dark band.
    place.box = LabelBox{place.left - style.lineWidth, top, right + style.lineWidth - (place.left - style.lineWidth),
                         place.labelTop + style.labelHeight - top};
    return place;
}

std::vector<std::optional<LabelPlace>> exportLabelPlaces(const PictureExportJob& job, const ResultMarksStyle& style) {
    std::vector<LabelBox> taken;
    // The bar's box is reserved first, so placeResultLabels keeps result labels out of that
    // corner.
    if (const std::optional<ScaleBarPlace> bar = scaleBarPlace(job, style)) taken.push_back(bar->box);
    return placeResultLabels(job.marks, style, taken);
}

// The export's drawings with the labels' places made once for every band.
void drawExportMarks(Canvas& canvas, const PictureExportJob& job, const ResultMarksStyle& style,
                     const std::vector<std::optional<LabelPlace>>& places) {
    drawResultMarks(canvas, job.marks, style, places);
    // The place is recomputed from the same job and style, so it matches the box reserved in
    // exportLabelPlaces.
    const std::optional<ScaleBarPlace> place = scaleBarPlace(job, style);
    if (!place) return;
    const int left = place->left, barY = place->barY;
    canvas.setPenColor(kLabelBackground);
    // A pen three line widths wide, extending one line width past each end, draws the dark band.
    // The white bar then goes over its middle.
    canvas.setPenWidth(style.lineWidth * 3);
    canvas.moveTo(left - style.lineWidth, barY);
    canvas.lineTo(left + place->bar.pixels + style.lineWidth, barY);
    canvas.setPenColor(kScaleBarColor);
    canvas.setPenWidth(style.lineWidth);
    canvas.moveTo(left, barY);
    canvas.lineTo(left + place->bar.pixels, barY);
    canvas.setBrushColor(kLabelBackground);
    canvas.drawLabel(left, place->labelTop, style.labelHeight, place->bar.label);
}

}  // namespace

void drawExportMarks(Canvas& canvas, const PictureExportJob& job) {
    const ResultMarksStyle style = exportMarksStyle(job.picture.width(), job.picture.height());
    drawExportMarks(canvas, job, style, exportLabelPlaces(job, style));
}

void copyPictureRows(const Bitmap& picture, int firstRow, int rowCount, std::uint8_t* band, std::size_t stride) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * 3;
    for (int i = 0; i < rowCount; ++i) {
        const std::uint8_t* from = picture.scanLine(firstRow + i);
        std::uint8_t* to = band + stride * static_cast<std::size_t>(i);
        if (picture.format() == PixelFormat::Rgb24) {
            std::copy(from, from + rowBytes, to);
        } else {
            // Any other format is read as one grey byte per pixel, repeated into R, G and B.
            for (int x = 0; x < picture.width(); ++x) to[3 * x] = to[3 * x + 1] = to[3 * x + 2] = from[x];
        }
    }
}

int bandRows(int width, std::size_t bandBytes) {
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 1)) * 3;
    // A width of 4000 takes 12000 bytes per row, so 8 << 20 bytes gives 699 rows. A zero or
    // negative width counts as 1.
    return static_cast<int>(std::clamp<std::size_t>(bandBytes / rowBytes, 1, 1 << 20));
}

bool exportPicture(const std::string& path, const PictureExportJob& job, const BandCanvasFactory& bandCanvas,
                   const ExportProgress& progress) {
    const Bitmap& picture = job.picture;
    const int width = picture.width(), height = picture.height();
    const std::unique_ptr<PictureWriter> writer =
        PictureWriter::create(path, pictureFileTypeOf(path), width, height, exportDensity(job.mmPerPixel));
    // Capped at the height, so a short picture gets a buffer only as large as itself.
    const int rowsPerBand = std::min(bandRows(width, kExportBandBytes), height);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> band(stride * static_cast<std::size_t>(rowsPerBand));
    const ResultMarksStyle style = exportMarksStyle(width, height);
    // Label places come from the whole picture once, so a label that crosses a band edge is drawn
    // at the same place in both bands.
    const std::vector<std::optional<LabelPlace>> places = exportLabelPlaces(job, style);
    for (int first = 0; first < height; first += rowsPerBand) {
        const int rows = std::min(rowsPerBand, height - first);
        copyPictureRows(picture, first, rows, band.data(), stride);
        if (bandCanvas)
            if (const std::unique_ptr<Canvas> canvas = bandCanvas(band.data(), stride, width, rows, first))
                drawExportMarks(*canvas, job, style, places);
        writer->writeRows(band.data(), stride, rows);
        // Abandoned, the writer removes what it wrote.
        if (progress && !progress(first + rows, height)) return false;
    }
    writer->finish();
    return true;
}

}  // namespace tolvara
