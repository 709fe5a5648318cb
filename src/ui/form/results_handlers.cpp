// The results table: rows from the presses, the copy and delete commands,
// clearing and exporting.
#include "common/decimal_separator.h"
#include "common/file_name.h"
#include "common/file_write.h"
#include "ui/form/language.h"
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::showResults() {
    const ResultsTexts& texts = captionsFor(session.state().langue).results;
    const MeasureResults& results = session.results();
    std::vector<std::vector<std::string>> cells;
    cells.reserve(results.rows.size());
    for (const Measurement& row : results.rows) cells.push_back(results.shownCells(row, texts, session.unit()));
    ResultsTable.setContents(resultHeaders(texts, session.unit()), std::move(cells));
    keepHandleSelection();
    // The drawn rows follow the table's.
    if (ShowResultsButton.down()) PaintBox1.repaint();
}

std::string TForm1::ResultsTableCopy(const std::vector<int>& selectedRows) {
    std::string text = tabSeparatedText(session.results(), selectedRows, captionsFor(session.state().langue).results,
                                        session.unit());
    session.handOut(selectedRows);
    // Rows safe now: the recovery file follows.
    desktop_.measurementsChanged();
    return text;
}

void TForm1::ResultsTableDeleteRows(const std::vector<int>& selectedRows) { session.deleteMeasurements(selectedRows); }

void TForm1::ClearResultsButtonClick() { session.clearMeasurements(); }

std::string TForm1::proposedExportName() const {
    const std::string& path = session.picturePath();
    if (path.empty()) return "results.csv";
    const std::string proposed = withoutExtension(path) + ".csv";
    // Once a folder was exported to (in this session or an earlier one), the
    // dialog opens there with the picture's name.
    return SaveResultsDialog.folder().empty() ? proposed : fileNameOf(proposed);
}

void TForm1::ExportResultsButtonClick() {
    SaveResultsDialog.setFileName(proposedExportName());
    if (!SaveResultsDialog.execute()) return;
    writeWholeFile(SaveResultsDialog.fileName(),
                   csvText(session.results(), captionsFor(session.state().langue).results, decimalSeparator(),
                           session.unit()));
    session.handOut({});
    desktop_.measurementsChanged();
}

}  // namespace tolvara
