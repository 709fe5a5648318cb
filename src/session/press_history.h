#pragma once
// Taking presses on the picture back, one at a time. Before each press that
// changes anything, the session as it was is kept, newest last; taking a press
// back hands that state out again, and keeps the one it replaces, so that the
// step can be put forward again until a new step is kept. Deleting or clearing
// results, and moving a measurement's point, are kept the same way, as more
// steps. Whatever changes the state in another way
// (a mode change, the scale controls, a new picture...) starts a new history,
// so that a kept state never brings back what such a change replaced.
#include <optional>
#include <string>
#include <vector>

#include "measure/results.h"
#include "measure/scale.h"
#include "measure/state.h"
#include "view/canvas.h"

namespace tolvara {

// Everything a press changes in the session. A new part that presses change
// is one more member here, copied out and back in by MeasureSession::snapshot
// and MeasureSession::restore.
struct SessionSnapshot {
    MeasureState state;
    // What the scale label and the result label show; none: their start-up texts.
    std::optional<std::string> scaleText;
    std::optional<std::string> resultText;
    // The view's pen, which each paint leaves as it set it last: the paint
    // after a press may have widened it for every later circle.
    CanvasPen pen;
    // The measurements: the row a press added, the chain total it changed.
    MeasureResults results;
    // The scale in force: a calibration press changes it; and the id under
    // which the measurements keep it, once one was made under it.
    Scale scale;
    std::optional<int> scaleId;
    // The number of the measurement the result label reports, if any.
    std::optional<int> resultRow;

    friend bool operator==(const SessionSnapshot&, const SessionSnapshot&) = default;
};

class PressHistory {
public:
    // Keeps `before` when the press that left the session as `after` changed
    // something; a press that changed nothing leaves nothing to take back.
    // A step kept drops the steps there were to redo.
    void record(SessionSnapshot before, const SessionSnapshot& after);
    // The session before the newest press kept, which is then forgotten, `now`
    // kept for a redo; none once the history is back at its start.
    std::optional<SessionSnapshot> takeBack(SessionSnapshot now);
    // The session the newest step taken back had left, `now` kept for an
    // undo again; none when nothing was taken back since the last step.
    std::optional<SessionSnapshot> bringBack(SessionSnapshot now);
    void clear() {
        before_.clear();
        after_.clear();
        ++starts_;
    }
    // How many times the history started afresh: a step begun before a new
    // start is no step of the new history.
    int starts() const { return starts_; }

private:
    int starts_ = 0;
    std::vector<SessionSnapshot> before_;
    // The steps taken back, the newest last.
    std::vector<SessionSnapshot> after_;
};

}  // namespace tolvara
