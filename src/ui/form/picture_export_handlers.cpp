// The results drawn on the picture: the button that shows them, a press on a
// label that selects its row, and the picture exported with them.
#include <algorithm>

#include "common/file_name.h"
#include "ui/form/language.h"
#include "ui/form/unit1.h"
#include "view/zoom.h"

namespace tolvara {

namespace {

// The view's marks: thin lines, labels of a fixed size whatever the zoom,
// placed within the picture as the view shows it.
ResultMarksStyle viewMarksStyle(const Bitmap& picture, int zoomPosition) {
    ResultMarksStyle style;
    style.zoomPosition = zoomPosition;
    style.areaWidth = zoomedLength(picture.width(), zoomPosition);
    style.areaHeight = zoomedLength(picture.height(), zoomPosition);
    return style;
}

}  // namespace

void TForm1::bindPictureExport() {
    for (Control* control : std::initializer_list<Control*>{&ShowResultsButton, &ExportPictureButton})
        control->guard = &guard;
    ShowResultsButton.OnClick = [this] { ShowResultsButtonClick(); };
    ExportPictureButton.OnClick = [this] { ExportPictureButtonClick(); };
    ResultsTable.OnSelectionChange = [this] { ResultsTableSelectionChange(); };
}

std::vector<ResultMark> TForm1::shownResultMarks() const {
    if (session.picturePath().empty()) return {};
    // The same file shown turned otherwise: its rows' pixels are not this picture's.
    return marksCache_
        .marks(session.results(), fileNameOf(session.picturePath()), session.image().turn(),
               ResultsTable.selectedRows(), captionsFor(session.state().langue).results, std::nullopt, session.unit())
        .still;
}

void TForm1::ShowResultsButtonClick() {
    // Handles are on the drawn results only.
    if (!ShowResultsButton.down()) {
        forgetHandles();
        session.endMove();
    }
    PaintBox1.repaint();
}

void TForm1::ResultsTableSelectionChange() {
    // Another row chosen in the table: the handle of the one left goes.
    if (selectedHandle_) {
        const std::optional<int> row = rowIndexOf(selectedHandle_->number);
        const std::vector<int>& selected = ResultsTable.selectedRows();
        if (!row || std::find(selected.begin(), selected.end(), *row) == selected.end()) selectedHandle_.reset();
    }
    if (ShowResultsButton.down()) PaintBox1.repaint();
}

std::optional<int> TForm1::rowOfLabelAt(int X, int Y) const {
    if (!ShowResultsButton.down()) return std::nullopt;
    const std::vector<ResultMark> marks = shownResultMarks();
    const std::optional<std::size_t> hit =
        markAtLabel(marks, viewMarksStyle(shownPicture(), TrackBar1.position()), X, Y);
    if (!hit) return std::nullopt;
    return marks[*hit].rowIndex;
}

bool TForm1::pressOnResultLabel(int X, int Y) {
    const std::optional<int> row = rowOfLabelAt(X, Y);
    if (!row) return false;
    ResultsTable.setSelectedRows({*row});
    PaintBox1.repaint();
    return true;
}

std::string TForm1::proposedPictureExportName() const {
    const std::string_view suffix = pictureExportCaptionsFor(session.state().langue).proposedNameSuffix;
    return withoutExtension(session.picturePath()) + std::string(suffix);
}

void TForm1::ExportPictureButtonClick() {
    // A picture still decoding is exported whole: its decoding ends first (a
    // failure then puts the window back and is reported instead).
    finishOpening();
    // Nothing to export before a picture is shown.
    if (shownPicture().empty()) return;
    SavePictureDialog.setFileName(proposedPictureExportName());
    if (!SavePictureDialog.execute()) return;
    // The picture is for a report: the table's selection is no part of it.
    PictureExportJob job{shownPicture(), shownResultMarks(), session.state().echelle, session.unit()};
    for (ResultMark& mark : job.marks) mark.selected = false;
    const std::string progressText(pictureExportCaptionsFor(session.state().langue).exportProgress);
    const ExportProgress progress = desktop_.startExportProgress(progressText);
    exportPicture(SavePictureDialog.fileName(), job,
                  [this](std::uint8_t* band, std::size_t stride, int width, int rowCount, int firstRow) {
                      return desktop_.pictureBandCanvas(band, stride, width, rowCount, firstRow);
                  },
                  progress);
}

}  // namespace tolvara
