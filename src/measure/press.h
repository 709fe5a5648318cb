#pragma once
// A press on the picture: places a point in the current measurement mode,
// advances that mode's state machine and writes the result.
#include <string>

#include "measure/state.h"

namespace tolvara {

enum MeasureMode { kSegmentMode = 0, kAngleMode = 1, kSegmentsMode = 2, kManualScaleMode = 3 };

// What a press reads and writes besides the measurement state: the window's
// controls, or a test's stand-in for them.
class PressControls {
public:
    virtual ~PressControls() = default;
    virtual int zoomPosition() = 0;     // zoom in percent, 0 ... 100
    virtual int modeIndex() = 0;        // selected measurement mode; -1 when none
    virtual int knownLength() = 0;      // the calibration's known length in mm, as typed
    virtual void setResultText(const std::string& text) = 0;  // the result label
    virtual void setScaleText(const std::string& text) = 0;   // the scale label
    virtual void repaint() = 0;         // paints the view before returning
};

// The picture pixel under view pixel (x, y) at `zoomPosition` percent:
// Round(x / (position / 100)), the factor formed first, halves to even.
TPoint pictureOfViewPoint(int x, int y, int zoomPosition);

// Handles a press at view pixel (x, y). An arithmetic fault raises its error
// where it happens: the changes made before it stay, and no repaint follows.
void pressOnPicture(MeasureState& state, PressControls& controls, int x, int y);

}  // namespace tolvara
