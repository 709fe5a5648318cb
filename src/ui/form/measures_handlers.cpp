// The measurements kept with the picture: saved to the file beside it, put
// back when it opens.
#include <cstdlib>

#include "common/errors.h"
#include "common/file_name.h"
#include "common/file_open.h"
#include "common/file_write.h"
#include "ui/form/unit1.h"

namespace tolvara {

namespace {

// Where the save dialog proposes the file when the picture's folder cannot
// take it: the home folder, under the same name.
std::string otherPlaceFor(const std::string& file) {
    const char* home = std::getenv("HOME");
    const std::string name = fileNameOf(file);
    return home && *home ? std::string(home) + "/" + name : name;
}

}  // namespace

void TForm1::bindMeasuresKeeping() {
    SaveMeasuresButton.guard = &guard;
    SaveMeasuresButton.OnClick = [this] { SaveMeasuresButtonClick(); };
}

void TForm1::SaveMeasuresButtonClick() {
    if (session.picturePath().empty()) return;
    (void)saveMeasuresOf(session.picturePath());
}

bool TForm1::saveMeasuresOf(const std::string& picturePath) {
    const auto shown = session.picturesShown().find(picturePath);
    if (shown == session.picturesShown().end()) return false;
    const std::vector<int> rows = session.rowsOf(picturePath);
    const std::string text = measuresFileText(session.results(), rows, shown->second);
    const std::string beside = measuresFileName(picturePath);
    bool written = false;
    // A file that was not read is overwritten only when the user says so in
    // the dialog.
    if (!refusedMeasuresFiles_.contains(beside)) {
        try {
            writeWholeFile(beside, text);
            written = true;
        } catch (const EFCreateError& e) {
            // Said first, then another place proposed.
            desktop_.reportError(e.what());
        }
    }
    if (!written) {
        SaveMeasuresDialog.setFileName(refusedMeasuresFiles_.contains(beside) ? beside : otherPlaceFor(beside));
        if (!SaveMeasuresDialog.execute()) return false;
        writeWholeFile(SaveMeasuresDialog.fileName(), text);
        refusedMeasuresFiles_.erase(SaveMeasuresDialog.fileName());
    }
    if (!rows.empty()) session.handOut(rows);
    // Rows safe now: the recovery file follows.
    desktop_.measurementsChanged();
    return true;
}

bool TForm1::saveAllMeasures() {
    for (const auto& [path, picture] : session.picturesShown())
        if (!session.rowsOf(path).empty() && !saveMeasuresOf(path)) return false;
    return true;
}

bool TForm1::userSaveAllMeasures() {
    bool saved = false;
    guard.run([this, &saved] { saved = saveAllMeasures(); });
    return saved;
}

void TForm1::loadMeasuresOf(const std::string& picturePath) {
    if (session.measuresInTable(picturePath)) return;
    const auto shown = session.picturesShown().find(picturePath);
    if (shown == session.picturesShown().end()) return;
    const std::string file = measuresFileName(picturePath);
    const int langue = session.state().langue;
    LoadedMeasures loaded;
    try {
        // One byte more than a file may hold: the reader refuses a larger one
        // without the rest being read.
        const std::optional<std::string> text = readFileIfPresent(file, kMaxMeasuresFileBytes + 1);
        if (!text) return;
        loaded = readMeasuresFile(*text, shown->second);
    } catch (const MeasuresFileError& e) {
        refusedMeasuresFiles_.insert(file);
        desktop_.showWarning(measuresNotLoadedText(langue, file, e));
        return;
    } catch (const Error& e) {
        // The file-open error and the read error: the system's reason.
        refusedMeasuresFiles_.insert(file);
        desktop_.showWarning(measuresNotLoadedText(langue, file, e.what()));
        return;
    }
    refusedMeasuresFiles_.erase(file);
    session.addLoaded(loaded);
    if (loaded.skipped > 0) desktop_.showWarning(measuresSkippedText(langue, file, loaded.skipped));
}

void TForm1::restoreSession(RecoveredSession recovered) {
    std::string onDisplay = std::move(recovered.pictureOnDisplay);
    // The rows first: the picture then opened does not load its file's rows
    // over them.
    session.restoreRecovered(std::move(recovered));
    if (!onDisplay.empty()) openPicture(std::move(onDisplay));
}

void TForm1::userRestoreSession(RecoveredSession recovered) {
    guard.run([this, &recovered] { restoreSession(std::move(recovered)); });
}

}  // namespace tolvara
