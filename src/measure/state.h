#pragma once
#include <vector>

#include "measure/types.h"

namespace tolvara {

// The measurement state shared by every handler of the window. A fresh state
// holds zeros everywhere ((0, 0) counts as a placed point): the window's
// activation brings it to its working values before the first press.
struct MeasureState {
    double echelle = 0;   // active scale in mm per picture pixel; -1: no scale, lengths not reported
    double echelle2 = 0;  // scale restored by the manual-scale radio button
    std::vector<tsegment> segments;  // chain of Segments mode, in insertion order
    tsegment segment{};   // last segment of Segment mode
    tsegment s_echelle{}; // calibration segment of Manual-scale mode
    TPoint debut{};       // pending start point of Segment and Segments modes
    tangle angle{};       // points of Angle mode
    int langue = 0;       // 0 French, anything else English
};

inline constexpr double kNoScale = -1;

// The prefix of every length or angle result, by interface language.
inline const char* resultPrefix(int langue) { return langue == 0 ? "Mesure : " : "Metric : "; }

}  // namespace tolvara
