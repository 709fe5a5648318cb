#pragma once
// How the panel's controls make room, decided from the layout tables alone:
// for captions wider than their designed width (another language, another
// font) and for a window narrower than the designed panel.
//
// The designed table stays as it is wherever it holds: each control keeps its
// place and size unless its caption needs more width, or the panel's width
// leaves it no room. Then, in the tables' order of left edges (then tops):
// - a control grows to its least width, and a neighbour on its right whose
//   rows it shares moves right as far as needed to keep clear of it (the
//   designed space between them, at most kFlowGap); a group grows to hold its
//   controls;
// - a control of the panel itself that would pass the panel's right edge
//   (less kFlowGap) first gives up width, down to its least width;
// - one that still does not fit wraps: it goes under all the others, rows of
//   wrapped controls from the panel's left margin (the smallest designed left),
//   and the panel grows to hold them.
// Groups keep their own controls as they are: only the panel wraps. Heights
// never change; the panel is never lower than designed.
#include <span>
#include <vector>

#include "ui/form/layout.h"

namespace tolvara {

// The least space kept between neighbours, and between a control and the
// right edge of the panel or of its group.
inline constexpr int kFlowGap = 8;

// A control of the tables and the least width that shows its caption or its
// contents whole (0: its designed width, which it then never gives up).
struct FlowControl {
    ControlPlacement designed;
    int leastWidth = 0;
};

struct PanelFlow {
    // Every control given whose parent is the panel or one of its groups,
    // placed within its parent, in the order given.
    std::vector<ControlPlacement> placed;
    int panelHeight = 0;
};

// The controls within `panel` (its designed entry) placed for a panel
// `panelWidth` wide. Controls outside it are left out. Below
// leastPanelWidth, a control wider than the panel allows passes its edge.
PanelFlow flowPanel(const ControlPlacement& panel, std::span<const FlowControl> controls, int panelWidth);

// The narrowest panel in which flowPanel cuts no control: the widest of the
// panel's own controls at its least width, between the left margin and kFlowGap.
int leastPanelWidth(const ControlPlacement& panel, std::span<const FlowControl> controls);

}  // namespace tolvara
