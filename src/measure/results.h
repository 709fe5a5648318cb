#pragma once
// The table of results: one row per measurement the window reported, and
// the scales they were measured under. A plain value (rows, scales and the
// next number), so that a copy of it can be kept and put back.
//
// Rows are measurements as data (the mode, the points, the scale's id); their
// texts are computed from them, in the language of the moment, when the rows
// are shown, copied or exported.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/kinds.h"
#include "measure/measurement.h"
#include "measure/scale.h"
#include "measure/types.h"

namespace tolvara {

// The texts of the table in one interface language.
struct ResultsTexts {
    std::array<std::string_view, 9> headers;  // "#", "Mode", "Value", ..., "Details"
    std::array<std::string_view, 7> modes;    // the captions of the measurement modes
    // Scale sources: "<fileDensity><dpi> DPI", "<calibration><mm> mm<over><pixels> pixels"...
    std::string_view fileDensity, defaultDensity, typedDensity, calibration, over;
    KindWords kinds;  // the details of an outline and of a circle
};

// The unit of a mode's value: "mm", "°", "pixels / mm", "mm²" or "points",
// with `unit` in place of mm.
std::string resultUnit(int mode, LengthUnit unit = LengthUnit::Millimetre);

// The headers of the table, the scale's in `unit` ("mm / pixel").
std::vector<std::string> resultHeaders(const ResultsTexts& texts, LengthUnit unit = LengthUnit::Millimetre);

// "File density: 72 DPI", "Manual scale: 10 mm over 100 pixels"...; empty without a scale.
std::string scaleSourceText(const Scale& source, const ResultsTexts& texts);

// "(120, 40) (415, 212)".
std::string pointsText(const std::vector<TPoint>& points);

// The cells of `row` measured under `scale`, in the order of the headers:
// every number is computed from the points and the scale, written with the
// separator of the row's time (the scale's source with the calibration's);
// the lengths, and the scale, in `unit`.
std::vector<std::string> resultCells(const Measurement& row, const Scale& scale, const ResultsTexts& texts,
                                     LengthUnit unit = LengthUnit::Millimetre);

// The significant digits the table shows of a scale; the copy and the CSV
// keep all 15.
inline constexpr int kShownScaleDigits = 6;

// The cells the table shows: resultCells, the scale with kShownScaleDigits.
std::vector<std::string> shownResultCells(const Measurement& row, const Scale& scale, const ResultsTexts& texts,
                                          LengthUnit unit = LengthUnit::Millimetre);

struct MeasureResults {
    std::vector<Measurement> rows;
    // The scales the rows were measured under, by id (the index): a row keeps
    // the id, so that a change of its scale changes its numbers.
    std::vector<Scale> scales;
    int nextNumber = 1;
    // The number of the row that the growing chain of Segments mode updates;
    // none when the next chain total starts a new row.
    std::optional<int> chainRow;

    // Keeps `scale` under a new id, which the rows measured under it take.
    int addScale(Scale scale);
    // The scale `row` was measured under; none for an id it does not keep.
    const Scale& scaleOf(const Measurement& row) const;
    // Changes the scale of id `id`: every row measured under it follows.
    void setScale(int id, Scale scale);
    // The cells of `row`, one of these rows, under its scale.
    std::vector<std::string> cells(const Measurement& row, const ResultsTexts& texts,
                                   LengthUnit unit = LengthUnit::Millimetre) const {
        return resultCells(row, scaleOf(row), texts, unit);
    }
    // The cells the table shows of `row` (shownResultCells).
    std::vector<std::string> shownCells(const Measurement& row, const ResultsTexts& texts,
                                        LengthUnit unit = LengthUnit::Millimetre) const {
        return shownResultCells(row, scaleOf(row), texts, unit);
    }

    // Appends `row` under the next number and returns that number.
    int add(Measurement row);
    // The chain's row: replaced in place (its number kept) while the chain
    // goes on, added when a new chain starts or the chain's row was removed.
    void setChain(Measurement row);
    // The next chain total starts a new row.
    void endChain() { chainRow.reset(); }
    // Removes the rows at these indexes (any order, repeats and indexes
    // outside the rows ignored); the other rows keep their numbers.
    void remove(std::vector<int> indexes);
    // Empties the table; numbering starts again at 1. The scales stay: the
    // scale in force may be kept among them.
    void clear() {
        rows.clear();
        nextNumber = 1;
        chainRow.reset();
    }

    friend bool operator==(const MeasureResults&, const MeasureResults&) = default;
};

// The rows at `indexes` in table order (every row when `indexes` is empty)
// as text for the clipboard: the header line first, cells separated by tabs,
// each line ending in "\n".
std::string tabSeparatedText(const MeasureResults& table, const std::vector<int>& indexes, const ResultsTexts& texts,
                             LengthUnit unit = LengthUnit::Millimetre);

// The field separator a spreadsheet expects beside `decimalSeparator`: ";"
// when numbers use ",", "," otherwise.
std::string_view csvFieldSeparator(std::string_view decimalSeparator);

// The whole table as CSV in UTF-8 (with its byte-order mark, by which
// spreadsheets know the encoding): the header row, then one record per row,
// fields separated by csvFieldSeparator(decimalSeparator), a field quoted
// when it holds the separator, a quote or a line break (quotes doubled),
// each record ending in CR LF.
std::string csvText(const MeasureResults& table, const ResultsTexts& texts, std::string_view decimalSeparator,
                    LengthUnit unit = LengthUnit::Millimetre);

}  // namespace tolvara
