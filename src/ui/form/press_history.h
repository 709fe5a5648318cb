#pragma once
// Taking presses on the picture back, one at a time. Before each press that
// changes anything, the window as it was is kept, newest last; taking a press
// back hands that state out again. Deleting or clearing results is kept the
// same way, as one more step. Whatever changes the state in another way
// (a mode change, the scale controls, a new picture...) starts a new history,
// so that a kept state never brings back what such a change replaced.
#include <optional>
#include <string>
#include <vector>

#include "measure/results.h"
#include "measure/state.h"
#include "view/canvas.h"

namespace tolvara {

// Everything a press changes in the window. A new part that presses change is
// one more member here, copied out and back in by TForm1::pressSnapshot and
// TForm1::restorePressSnapshot.
struct PressSnapshot {
    MeasureState state;
    std::string label3;  // the scale label
    std::string label4;  // the result label
    // The view's pen, which each paint leaves as it set it last: the paint
    // after a press may have widened it for every later circle.
    CanvasPen pen;
    // The results table: the row a press added, the chain total it changed.
    MeasureResults results;
    // The scale in force: a calibration press changes it.
    Scale scale;

    friend bool operator==(const PressSnapshot&, const PressSnapshot&) = default;
};

class PressHistory {
public:
    // Keeps `before` when the press that left the window as `after` changed
    // something; a press that changed nothing leaves nothing to take back.
    void record(PressSnapshot before, const PressSnapshot& after);
    // The window before the newest press kept, which is then forgotten; none
    // once the history is back at its start.
    std::optional<PressSnapshot> takeBack();
    void clear() { before_.clear(); }

private:
    std::vector<PressSnapshot> before_;
};

}  // namespace tolvara
