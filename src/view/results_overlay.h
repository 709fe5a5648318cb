#pragma once
// The rows of the results table drawn over the picture: a segment as its line,
// an angle as its two arms, a chain as its polyline, a calibration as its line
// with a tick across each end, an outline as its closed polyline, a count as
// a circle at each point with its number, a circle as its line round, each
// with a label of its number and value, placed so that no label covers
// another. The same drawing serves the view (at its zoom) and the exported
// picture (at full size, with thicker lines and larger labels).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measure/results.h"
#include "view/canvas.h"
#include "view/label_placement.h"

namespace tolvara {

// Apart from the red and blue of the measurement in progress.
inline constexpr Rgb kResultColor{255, 150, 0};
inline constexpr Rgb kSelectedResultColor{0, 230, 255};
inline constexpr Rgb kLabelBackground{24, 24, 24};

// One row to draw: its points and the label's text.
struct ResultMark {
    int rowIndex = 0;  // into the table's rows
    int mode = 0;
    std::vector<TPoint> points;  // picture pixels
    std::string label;           // "3: 117.48 mm"
    bool selected = false;
};

struct ResultMarksStyle {
    int zoomPosition = 100;  // picture to view, as the view maps points
    int lineWidth = 2;       // a selected row's lines are 2 pixels wider
    int labelHeight = 14;
    // The picture's size in the pixels drawn on: a label moved off its
    // default place stays inside it. 0: no bound.
    int areaWidth = 0, areaHeight = 0;
};

// "3: 117.48 mm": the row's number and value with its unit, as the table
// shows them; a circle's value is its diameter, "6: Ø 40 mm".
std::string resultLabel(const MeasureResults& table, const Measurement& row, const ResultsTexts& texts,
                        LengthUnit unit = LengthUnit::Millimetre);

// The marks of the rows measured on `picture` (file name without folder),
// in table order; `selectedRows` are indexes into table.rows.
std::vector<ResultMark> resultMarks(const MeasureResults& table, const std::string& picture,
                                    const std::vector<int>& selectedRows, const ResultsTexts& texts,
                                    LengthUnit unit = LengthUnit::Millimetre);

// The labels' places in the pixels drawn on, one per mark (none for a mark
// with no point placed). A label belongs beside its drawing (the middle of a
// segment or calibration, the vertex of an angle, the end of a chain), down
// and right of it; the labels are placed in table order with placeLabels, so
// that a selection never moves them, clear of the `taken` boxes too.
std::vector<std::optional<LabelPlace>> placeResultLabels(const std::vector<ResultMark>& marks,
                                                         const ResultMarksStyle& style,
                                                         const std::vector<LabelBox>& taken = {});

// Draws the marks in order, the selected ones last (on top): every row's lines,
// with a thin leader line from the anchor of each label moved away, then the
// labels at their places over all lines; the pen is left as the marks leave
// it. `places` are placeResultLabels' for the same marks and style; without
// them they are placed here.
void drawResultMarks(Canvas& canvas, const std::vector<ResultMark>& marks, const ResultMarksStyle& style,
                     const std::vector<std::optional<LabelPlace>>& places);
void drawResultMarks(Canvas& canvas, const std::vector<ResultMark>& marks, const ResultMarksStyle& style);

// A digest of everything drawResultMarks draws from: equal for equal drawings.
std::uint64_t resultMarksKey(const std::vector<ResultMark>& marks, const ResultMarksStyle& style);

// The index of the mark whose label holds the view position (x, y), the topmost
// when labels overlap; none when no label does.
std::optional<std::size_t> markAtLabel(const std::vector<ResultMark>& marks, const ResultMarksStyle& style, int x,
                                       int y);

}  // namespace tolvara
