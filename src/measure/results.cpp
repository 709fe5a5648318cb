#include "measure/results.h"

#include <algorithm>

#include "measure/number_text.h"
#include "measure/state.h"

namespace tolvara {

namespace {

std::vector<std::string> headerCells(const ResultsTexts& texts) {
    return {texts.headers.begin(), texts.headers.end()};
}

// The rows at `indexes`, in table order; every row when there are none.
std::vector<const ResultRow*> rowsAt(const MeasureResults& table, const std::vector<int>& indexes) {
    std::vector<const ResultRow*> rows;
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (indexes.empty() || std::find(indexes.begin(), indexes.end(), static_cast<int>(i)) != indexes.end())
            rows.push_back(&table.rows[i]);
    return rows;
}

std::string joined(const std::vector<std::string>& cells, std::string_view separator) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += separator;
        line += cells[i];
    }
    return line;
}

std::string csvField(const std::string& cell, std::string_view separator) {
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

std::string_view resultUnit(int mode) {
    switch (mode) {
        case kAngleMode: return "°";
        case kManualScaleMode: return "pixels / mm";
        default: return "mm";
    }
}

std::string scaleSourceText(const ScaleSource& source, const ResultsTexts& texts) {
    const std::string dpi = std::to_string(source.dpi) + " DPI";
    switch (source.kind) {
        case ScaleSource::Kind::None: return "";
        case ScaleSource::Kind::FileDensity: return std::string(texts.fileDensity) + dpi;
        case ScaleSource::Kind::DefaultDensity: return std::string(texts.defaultDensity) + dpi;
        case ScaleSource::Kind::TypedDensity: return std::string(texts.typedDensity) + dpi;
        case ScaleSource::Kind::Calibration:
            return std::string(texts.calibration) + std::to_string(source.knownLength) + " mm" + std::string(texts.over) +
                   source.pixels + " pixels";
    }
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

std::vector<std::string> resultCells(const ResultRow& row, const ResultsTexts& texts) {
    const bool knownMode = row.mode >= 0 && row.mode < static_cast<int>(texts.modes.size());
    return {std::to_string(row.number),
            knownMode ? std::string(texts.modes[static_cast<std::size_t>(row.mode)]) : std::string(),
            row.value,
            std::string(resultUnit(row.mode)),
            row.scale,
            scaleSourceText(row.scaleSource, texts),
            row.picture,
            pointsText(row.points)};
}

std::vector<std::string> shownResultCells(const ResultRow& row, const ResultsTexts& texts) {
    std::vector<std::string> cells = resultCells(row, texts);
    // The scale's place among the headers.
    cells[4] = significantDigitsText(row.scale, kShownScaleDigits);
    return cells;
}

int MeasureResults::add(ResultRow row) {
    row.number = nextNumber++;
    rows.push_back(std::move(row));
    return rows.back().number;
}

void MeasureResults::setChain(ResultRow row) {
    if (chainRow) {
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const ResultRow& r) { return r.number == *chainRow; });
        if (same != rows.end()) {
            row.number = same->number;
            *same = std::move(row);
            return;
        }
    }
    chainRow = add(std::move(row));
}

void MeasureResults::remove(std::vector<int> indexes) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // From the last, so that the indexes still to remove stay in place.
    for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
        if (*i >= 0 && *i < static_cast<int>(rows.size())) rows.erase(rows.begin() + *i);
}

std::string tabSeparatedText(const MeasureResults& table, const std::vector<int>& indexes, const ResultsTexts& texts) {
    std::string text = joined(headerCells(texts), "\t") + "\n";
    for (const ResultRow* row : rowsAt(table, indexes)) text += joined(resultCells(*row, texts), "\t") + "\n";
    return text;
}

std::string_view csvFieldSeparator(std::string_view decimalSeparator) { return decimalSeparator == "," ? ";" : ","; }

std::string csvText(const MeasureResults& table, const ResultsTexts& texts, std::string_view decimalSeparator) {
    const std::string_view separator = csvFieldSeparator(decimalSeparator);
    std::string text = "\xEF\xBB\xBF";
    text += csvRecord(headerCells(texts), separator);
    for (const ResultRow& row : table.rows) text += csvRecord(resultCells(row, texts), separator);
    return text;
}

}  // namespace tolvara
