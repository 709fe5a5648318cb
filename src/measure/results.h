#pragma once
// The table of results: one row per measurement the window reported, with the
// scale it was made with and where that scale came from. A plain value (rows
// and the next number), so that a copy of it can be kept and put back.
//
// Rows hold what does not change with the interface language (the numbers as
// the window wrote them, the mode, the points); the language's texts are
// applied when the rows are shown, copied or exported.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measure/types.h"

namespace tolvara {

// Where the scale in force came from.
struct ScaleSource {
    enum class Kind {
        None,            // no scale: lengths are not reported
        FileDensity,     // the density the picture's file states
        DefaultDensity,  // 300 DPI: no picture yet, or the file does not say
        TypedDensity,    // a DPI the user typed
        Calibration,     // a manual calibration
    };
    Kind kind = Kind::None;
    int dpi = 0;             // the densities
    int knownLength = 0;     // a calibration's known length in mm, as typed
    std::string pixels;      // a calibration's pixel distance, as the window wrote it

    static ScaleSource density(Kind kind, int dpi) {
        ScaleSource s;
        s.kind = kind;
        s.dpi = dpi;
        return s;
    }
    static ScaleSource calibration(int knownLength, std::string pixels) {
        ScaleSource s;
        s.kind = Kind::Calibration;
        s.knownLength = knownLength;
        s.pixels = std::move(pixels);
        return s;
    }
    friend bool operator==(const ScaleSource&, const ScaleSource&) = default;
};

struct ResultRow {
    int number = 0;          // "#": given when the row is added, kept for good
    int mode = 0;            // the MeasureMode that measured it
    std::string value;       // the number the window showed for it
    std::string scale;       // the scale in mm per pixel as a number text; empty without a scale
    ScaleSource scaleSource;
    std::string picture;     // the picture's file name without its folder; empty before any picture
    std::vector<TPoint> points;  // picture pixels, in the order they were placed
    // The orientation the picture was turned upright from (1: shown as
    // stored): the points are that picture's pixels, drawn on it alone.
    int turn = 1;
    friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

// The texts of the table in one interface language.
struct ResultsTexts {
    std::array<std::string_view, 8> headers;  // "#", "Mode", "Value", ...
    std::array<std::string_view, 4> modes;    // the captions of the measurement modes
    // Scale sources: "<fileDensity><dpi> DPI", "<calibration><mm> mm<over><pixels> pixels"...
    std::string_view fileDensity, defaultDensity, typedDensity, calibration, over;
};

// The unit of a mode's value: "mm", "°" or "pixels / mm".
std::string_view resultUnit(int mode);

// "File density: 72 DPI", "Manual scale: 10 mm over 100 pixels"...; empty without a scale.
std::string scaleSourceText(const ScaleSource& source, const ResultsTexts& texts);

// "(120, 40) (415, 212)".
std::string pointsText(const std::vector<TPoint>& points);

// The row's cells, in the order of the headers.
std::vector<std::string> resultCells(const ResultRow& row, const ResultsTexts& texts);

// The significant digits the table shows of a scale; the copy and the CSV
// keep every digit of the row's text.
inline constexpr int kShownScaleDigits = 6;

// The cells the table shows: resultCells, the scale with kShownScaleDigits.
std::vector<std::string> shownResultCells(const ResultRow& row, const ResultsTexts& texts);

struct MeasureResults {
    std::vector<ResultRow> rows;
    int nextNumber = 1;
    // The number of the row that the growing chain of Segments mode updates;
    // none when the next chain total starts a new row.
    std::optional<int> chainRow;

    // Appends `row` under the next number and returns that number.
    int add(ResultRow row);
    // The chain's row: replaced in place (its number kept) while the chain
    // goes on, added when a new chain starts or the chain's row was removed.
    void setChain(ResultRow row);
    // The next chain total starts a new row.
    void endChain() { chainRow.reset(); }
    // Removes the rows at these indexes (any order, repeats and indexes
    // outside the rows ignored); the other rows keep their numbers.
    void remove(std::vector<int> indexes);
    // Empties the table; numbering starts again at 1.
    void clear() { *this = MeasureResults{}; }

    friend bool operator==(const MeasureResults&, const MeasureResults&) = default;
};

// The rows at `indexes` in table order (every row when `indexes` is empty)
// as text for the clipboard: the header line first, cells separated by tabs,
// each line ending in "\n".
std::string tabSeparatedText(const MeasureResults& table, const std::vector<int>& indexes, const ResultsTexts& texts);

// The field separator a spreadsheet expects beside `decimalSeparator`: ";"
// when numbers use ",", "," otherwise.
std::string_view csvFieldSeparator(std::string_view decimalSeparator);

// The whole table as CSV in UTF-8 (with its byte-order mark, by which
// spreadsheets know the encoding): the header row, then one record per row,
// fields separated by csvFieldSeparator(decimalSeparator), a field quoted
// when it holds the separator, a quote or a line break (quotes doubled),
// each record ending in CR LF.
std::string csvText(const MeasureResults& table, const ResultsTexts& texts, std::string_view decimalSeparator);

}  // namespace tolvara
