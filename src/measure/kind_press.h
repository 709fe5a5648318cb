#pragma once
// The presses of Area, Count and Circle modes, and the ends of an outline and
// of a count that come from elsewhere than a press (a double-click, Enter, a
// mode change).
#include "measure/press.h"

namespace tolvara {

// Area mode: the press at picture pixel `p`, view pixel (x, y), adds a corner
// of the outline; within `radius` view pixels of the first corner of an
// outline of three corners or more, it closes the outline instead. After a
// closed outline a press starts a new one.
[[nodiscard]] PressResult pressArea(MeasureState& s, TPoint p, int x, int y, int radius, int zoomPosition,
                                    LengthUnit unit = LengthUnit::Millimetre);
// Closes the outline in progress: its area and perimeter. Nothing (an empty
// result, the state unchanged) with fewer than three corners or once closed.
[[nodiscard]] PressResult closeOutline(MeasureState& s, LengthUnit unit = LengthUnit::Millimetre);
// A double-click at `p`: the last corner (added unless it is the last corner
// already, as the double-click's first press placed it), then the close.
// Nothing once the outline is closed (that first press closed it).
[[nodiscard]] PressResult doubleClickOutline(MeasureState& s, TPoint p, LengthUnit unit = LengthUnit::Millimetre);

// Count mode: one more point, and the count so far; after an ended count, a
// new count starts at this press.
[[nodiscard]] PressResult pressCount(MeasureState& s, TPoint p);
// The count ends: the next press starts another. Whether one was going on.
bool endCount(MeasureState& s);

// Circle mode: the first, second or third point on the rim; the third gives
// the circle through them, or says that they are in line. After three a new
// circle starts at this press.
[[nodiscard]] PressResult pressCircle(MeasureState& s, TPoint p, LengthUnit unit = LengthUnit::Millimetre);

}  // namespace tolvara
