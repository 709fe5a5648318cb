// The session's commands that end an outline or a count outside a press.
#include "measure/kind_press.h"
#include "session/measure_session.h"

namespace tolvara {

PressResult MeasureSession::finishKindCommand(SessionSnapshot before, PressResult result, int mode) {
    SessionChanges changes;
    if (result.resultText) {
        resultText_ = *result.resultText;
        changes.labels = true;
    }
    if (result.number) {
        const int number = addMeasurement(mode);
        if (result.resultText) resultRow_ = number;
        changes.measurements = true;
    }
    history_.record(std::move(before), snapshot());
    notify(changes);
    return result;
}

PressResult MeasureSession::doubleClickOutline(int zoomPosition, int x, int y) {
    SessionSnapshot before = snapshot();
    PressResult result;
    try {
        result = tolvara::doubleClickOutline(state_, pictureOfViewPoint(x, y, zoomPosition), unit_);
    } catch (...) {
        // As a press that fails: what it changed is what an undo takes back.
        history_.record(std::move(before), snapshot());
        notify({});
        throw;
    }
    return finishKindCommand(std::move(before), std::move(result), kAreaMode);
}

PressResult MeasureSession::closeOutline() {
    SessionSnapshot before = snapshot();
    PressResult result;
    try {
        result = tolvara::closeOutline(state_, unit_);
    } catch (...) {
        // As a press that fails: what it changed is what an undo takes back.
        history_.record(std::move(before), snapshot());
        notify({});
        throw;
    }
    return finishKindCommand(std::move(before), std::move(result), kAreaMode);
}

void MeasureSession::endCount() {
    SessionSnapshot before = snapshot();
    if (tolvara::endCount(state_)) results_.endChain();
    history_.record(std::move(before), snapshot());
}

}  // namespace tolvara
