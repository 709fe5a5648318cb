// The results drawn on the picture: the button that shows them, a press on a
// label that selects its row, and the picture exported with them.
#include "common/file_name.h"
#include "ui/form/language.h"
#include "ui/form/unit1.h"

namespace tolvara {

namespace {

// The view's marks: thin lines, labels of a fixed size whatever the zoom.
ResultMarksStyle viewMarksStyle(int zoomPosition) {
    ResultMarksStyle style;
    style.zoomPosition = zoomPosition;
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
    if (picturePath_.empty()) return {};
    return resultMarks(results, fileNameOf(picturePath_), ResultsTable.selectedRows(),
                       captionsFor(unit.state.langue).results);
}

void TForm1::ShowResultsButtonClick() { PaintBox1.repaint(); }

void TForm1::ResultsTableSelectionChange() {
    if (ShowResultsButton.down()) PaintBox1.repaint();
}

bool TForm1::pressOnResultLabel(int X, int Y) {
    if (!ShowResultsButton.down()) return false;
    const std::vector<ResultMark> marks = shownResultMarks();
    const std::optional<std::size_t> hit = markAtLabel(marks, viewMarksStyle(TrackBar1.position()), X, Y);
    if (!hit) return false;
    ResultsTable.setSelectedRows({marks[*hit].rowIndex});
    PaintBox1.repaint();
    return true;
}

std::string TForm1::proposedPictureExportName() const {
    const std::string_view suffix = pictureExportCaptionsFor(unit.state.langue).proposedNameSuffix;
    return withoutExtension(picturePath_) + std::string(suffix);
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
    PictureExportJob job{shownPicture(), shownResultMarks(), unit.state.echelle};
    for (ResultMark& mark : job.marks) mark.selected = false;
    const ExportProgress progress = desktop_.startExportProgress();
    exportPicture(SavePictureDialog.fileName(), job,
                  [this](std::uint8_t* band, std::size_t stride, int width, int rowCount, int firstRow) {
                      return desktop_.pictureBandCanvas(band, stride, width, rowCount, firstRow);
                  },
                  progress);
}

}  // namespace tolvara
