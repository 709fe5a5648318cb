// The results table: rows from the presses, the copy and delete commands,
// clearing and exporting.
#include "common/file_name.h"
#include "common/file_write.h"
#include "measure/number_text.h"
#include "ui/form/language.h"
#include "ui/form/unit1.h"

namespace tolvara {

namespace {

// The picture pixels a result was measured on, in the order they were placed.
std::vector<TPoint> pointsOf(const MeasureState& s, int mode) {
    switch (mode) {
        case kSegmentMode: return {s.segment.A, s.segment.B};
        case kAngleMode: return {s.angle.A, s.angle.centre, s.angle.B};
        case kSegmentsMode: {
            std::vector<TPoint> points;
            if (!s.segments.empty()) points.push_back(s.segments.front().A);
            for (const tsegment& segment : s.segments) points.push_back(segment.B);
            return points;
        }
        case kManualScaleMode: return {s.s_echelle.A, s.s_echelle.B};
        default: return {};
    }
}

}  // namespace

void TForm1::recordResult(const PressInputs& inputs, const PressResult& result) {
    // A calibration's number is its pixels per mm: the scale is already the new one.
    if (inputs.mode == kManualScaleMode && result.number) setScaleSource(calibrationSource(inputs.knownLength));
    if (!result.number) return;

    const MeasureState& s = unit.state;
    ResultRow row;
    row.mode = inputs.mode;
    row.value = *result.number;
    row.scale = s.echelle == kNoScale ? std::string() : formatGeneral15(s.echelle);
    row.scaleSource = s.echelle == kNoScale ? ScaleSource{} : scaleSource;
    row.picture = fileNameOf(picturePath_);
    row.turn = unit.image.turn();
    row.points = pointsOf(s, inputs.mode);
    if (inputs.mode == kSegmentsMode) {
        // A chain of one segment has just started: a new row.
        if (s.segments.size() == 1) results.endChain();
        results.setChain(std::move(row));
    } else {
        results.add(std::move(row));
    }
    showResults();
}

void TForm1::showResults() {
    const ResultsTexts& texts = captionsFor(unit.state.langue).results;
    std::vector<std::vector<std::string>> cells;
    cells.reserve(results.rows.size());
    for (const ResultRow& row : results.rows) cells.push_back(shownResultCells(row, texts));
    ResultsTable.setContents({texts.headers.begin(), texts.headers.end()}, std::move(cells));
    // The drawn rows follow the table's.
    if (ShowResultsButton.down()) PaintBox1.repaint();
}

std::string TForm1::ResultsTableCopy(const std::vector<int>& selectedRows) {
    std::string text = tabSeparatedText(results, selectedRows, captionsFor(unit.state.langue).results);
    handedOut_.add(results, selectedRows);
    return text;
}

// Deleting and clearing are steps of the undo history, as presses are: an
// undo brings the rows back, numbers and all, before it takes presses back.
void TForm1::ResultsTableDeleteRows(const std::vector<int>& selectedRows) {
    PressSnapshot before = pressSnapshot();
    results.remove(selectedRows);
    showResults();
    pressHistory_.record(std::move(before), pressSnapshot());
}

void TForm1::ClearResultsButtonClick() {
    PressSnapshot before = pressSnapshot();
    results.clear();
    showResults();
    pressHistory_.record(std::move(before), pressSnapshot());
}

std::string TForm1::proposedExportName() const {
    if (picturePath_.empty()) return "results.csv";
    const std::string proposed = withoutExtension(picturePath_) + ".csv";
    // Once a folder was exported to (in this session or an earlier one), the
    // dialog opens there with the picture's name.
    return SaveResultsDialog.folder().empty() ? proposed : fileNameOf(proposed);
}

void TForm1::ExportResultsButtonClick() {
    SaveResultsDialog.setFileName(proposedExportName());
    if (!SaveResultsDialog.execute()) return;
    writeWholeFile(SaveResultsDialog.fileName(),
                   csvText(results, captionsFor(unit.state.langue).results, decimalSeparator()));
    handedOut_.add(results, {});
}

}  // namespace tolvara
