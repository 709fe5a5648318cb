/*
 * Turns the rows of a MeasureResults table into text. Each cell is computed again from a row's
 * points and the scale its id names, so a changed scale or unit changes the numbers without
 * touching the rows. resultCells builds the nine cells in header order. shownResultCells shortens
 * the scale cell for display, while tabSeparatedText and csvText join the full cells for the
 * clipboard and for a file. Row numbers come from nextNumber, which removal never lowers. The
 * chain's row is found by its number, and scales are held by index.
 */
#include "measure/results.h"

#include <algorithm>

#include "measure/number_text.h"
#include "measure/state.h"

namespace tolvara {

namespace {


// The rows at `indexes`, in table order; every row when there are none.
std::vector<const Measurement*> rowsAt(const MeasureResults& table, const std::vector<int>& indexes) {
    // Each table index is looked up in `indexes`, so repeated indexes do not repeat a row and
    // indexes past the table are ignored.
    std::vector<const Measurement*> rows;
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (indexes.empty() || std::find(indexes.begin(), indexes.end(), static_cast<int>(i)) != indexes.end())
            rows.push_back(&table.rows[i]);
    return rows;
}

std::string joined(const std::vector<std::string>& cells, std::string_view separator) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // There is no separator after the last cell, and empty cells still get theirs, so the
        // columns stay aligned.
        if (i > 0) line += separator;
        line += cells[i];
    }
    return line;
}

std::string csvField(const std::string& cell, std::string_view separator) {
    // A field is quoted only when it holds the separator, a quote, CR or LF. Inside the quotes
    // each quote is doubled, so a"b becomes "a""b".
    const bool quoted = cell.find(separator) != std::string::npos || cell.find_first_of("\"\r\n") != std::string::npos;
    if (!quoted) return cell;
    std::string field = "\"";
    for (char c : cell) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

std::string csvRecord(const std::vector<std::string>& cells, std::string_view separator) {
    std::vector<std::string> fields;
    fields.reserve(cells.size());
    for (const std::string& cell : cells) fields.push_back(csvField(cell, separator));
    return joined(fields, separator) + "\r\n";
}

}  // namespace

std::string resultUnit(int mode, LengthUnit unit) {
    switch (mode) {
        case kAngleMode: return "°";
        case kManualScaleMode: return "pixels / " + std::string(unitName(unit));
        case kAreaMode: return squareUnitName(unit);
        case kCountMode: return "points";
        // Segment, Segments and Circle modes, and any value outside the enum, get the plain unit
        // name.
        default: return std::string(unitName(unit));
    }
}

std::vector<std::string> resultHeaders(const ResultsTexts& texts, LengthUnit unit) {
    std::vector<std::string> headers(texts.headers.begin(), texts.headers.end());
    // The scale's place among the headers.
    headers[4] = std::string(unitName(unit)) + " / pixel";
    return headers;
}

std::string scaleSourceText(const Scale& source, const ResultsTexts& texts) {
    const std::string dpi = std::to_string(source.dpi) + " DPI";
    switch (source.source) {
        case Scale::Source::None: return "";
        case Scale::Source::FileDensity: return std::string(texts.fileDensity) + dpi;
        case Scale::Source::DefaultDensity: return std::string(texts.defaultDensity) + dpi;
        case Scale::Source::TypedDensity: return std::string(texts.typedDensity) + dpi;
        case Scale::Source::Calibration:
            // The pixel distance is written with the separator stored in the scale, so a later
            // change of separator leaves this text as it was.
            return std::string(texts.calibration) + std::to_string(source.knownLength) + " " +
                   std::string(unitName(source.knownLengthUnit)) + std::string(texts.over) +
                   twoDecimalText(source.pixelDistance, source.decimalSeparator) + " pixels";
    }
    // Reached only when `source` holds a value outside the enumerators.
    return "";
}

std::string pointsText(const std::vector<TPoint>& points) {
    std::string text;
    for (const TPoint& p : points) {
        if (!text.empty()) text += ' ';
        // Appended piece by piece: g++ 12 warns falsely of an overlap on "(" + temporary.
        text += '(';
        text += std::to_string(p.X);
        text += ", ";
        text += std::to_string(p.Y);
        text += ')';
    }
    return text;
}

std::vector<std::string> resultCells(const Measurement& row, const Scale& scale, const ResultsTexts& texts,
                                     LengthUnit unit) {
    // A mode outside texts.modes gets an empty caption instead of reading past the array.
    const bool knownMode = row.mode >= 0 && row.mode < static_cast<int>(texts.modes.size());
    // Computed again from the points with the scale in the unit.
    const double inUnit = unitsPerPixel(scale.mmPerPixel, unit);
    // If measuredValue throws, both cells stay empty. If only the details throw, the value keeps
    // its text.
    std::string value, details;
    try {
        value = measuredValue(row.mode, row.points, inUnit, row.decimalSeparator).value_or("");
        details = measurementDetails(row.mode, row.points, inUnit, row.decimalSeparator, texts.kinds, unit);
    } catch (const std::exception&) {
        // A row is kept only once its number was shown; a scale changed since
        // to one its arithmetic refuses leaves the cell empty, not the table.
    }
    // Cell 4 is empty only when inUnit equals kNoScale; otherwise it is written with 15
    // significant digits.
    return {std::to_string(row.number),
            knownMode ? std::string(texts.modes[static_cast<std::size_t>(row.mode)]) : std::string(),
            std::move(value),
            resultUnit(row.mode, unit),
            inUnit == kNoScale ? std::string() : formatGeneral15(inUnit, row.decimalSeparator),
            scaleSourceText(scale, texts),
            row.picture,
            pointsText(row.points),
            std::move(details)};
}

std::vector<std::string> shownResultCells(const Measurement& row, const Scale& scale, const ResultsTexts& texts,
                                          LengthUnit unit) {
    std::vector<std::string> cells = resultCells(row, scale, texts, unit);
    // The scale's place among the headers.
    cells[4] = significantDigitsText(cells[4], kShownScaleDigits);
    return cells;
}

// The id is the vector index. No member here removes a scale, so an id stays valid, even across
// clear().
int MeasureResults::addScale(Scale scale) {
    scales.push_back(std::move(scale));
    return static_cast<int>(scales.size()) - 1;
}

const Scale& MeasureResults::scaleOf(const Measurement& row) const {
    // A static default Scale (Source::None, kNoScale) stands in for an unknown id, so the caller
    // always gets a valid reference.
    static const Scale none;
    return row.scaleId >= 0 && row.scaleId < static_cast<int>(scales.size()) ? scales[static_cast<std::size_t>(row.scaleId)]
                                                                          : none;
}

void MeasureResults::setScale(int id, Scale scale) {
    // An id outside the vector is ignored.
    if (id >= 0 && id < static_cast<int>(scales.size())) scales[static_cast<std::size_t>(id)] = std::move(scale);
}

int MeasureResults::add(Measurement row) {
    // The number is assigned here and overrides any number the row carried.
    row.number = nextNumber++;
    rows.push_back(std::move(row));
    return rows.back().number;
}

void MeasureResults::setChain(Measurement row) {
    if (chainRow) {
        // The row is found by number, not by index, because removals shift the indexes.
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const Measurement& r) { return r.number == *chainRow; });
        if (same != rows.end()) {
            row.number = same->number;
            *same = std::move(row);
            return;
        }
    }
    // Reached when there is no chain or its row was removed: the total becomes a new row, whose
    // number is remembered.
    chainRow = add(std::move(row));
}

void MeasureResults::remove(std::vector<int> indexes) {
    // Sorting and removing duplicates makes each index erase one row once: {2, 0, 2} removes row
    // 2, then row 0.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // From the last, so that the indexes still to remove stay in place.
    for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
        if (*i >= 0 && *i < static_cast<int>(rows.size())) rows.erase(rows.begin() + *i);
}

std::string tabSeparatedText(const MeasureResults& table, const std::vector<int>& indexes, const ResultsTexts& texts,
                             LengthUnit unit) {
    std::string text = joined(resultHeaders(texts, unit), "\t") + "\n";
    // These are the full cells, so the scale keeps its 15 digits, unlike in the table.
    for (const Measurement* row : rowsAt(table, indexes)) text += joined(table.cells(*row, texts, unit), "\t") + "\n";
    return text;
}

std::string_view csvFieldSeparator(std::string_view decimalSeparator) { return decimalSeparator == "," ? ";" : ","; }

std::string csvText(const MeasureResults& table, const ResultsTexts& texts, std::string_view decimalSeparator,
                    LengthUnit unit) {
    const std::string_view separator = csvFieldSeparator(decimalSeparator);
    std::string text = "\xEF\xBB\xBF";
    text += csvRecord(resultHeaders(texts, unit), separator);
    // Every row is exported; unlike tabSeparatedText, there is no selection.
    for (const Measurement& row : table.rows) text += csvRecord(table.cells(row, texts, unit), separator);
    return text;
}

}  // namespace tolvara
