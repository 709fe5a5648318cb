#pragma once
// Where the labels drawn on the picture go so that none covers another: a
// label stays at its default place beside its measurement while that place is
// free, and otherwise takes the nearest free place around the measurement,
// tried in a fixed order. Rectangles in, positions out: the view (in view
// pixels, labels of a fixed size) and the exported picture (in picture pixels,
// labels that follow the picture's size) each place their own.
#include <optional>
#include <vector>

#include "common/point.h"

namespace tolvara {

// A label's box: columns [left, left + width), rows [top, top + height).
struct LabelBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
    // True when the two boxes share a pixel (boxes that only touch do not).
    bool intersects(const LabelBox& other) const;
    friend bool operator==(const LabelBox&, const LabelBox&) = default;
};

// A label to place: the point of its measurement it belongs to, and its size.
struct LabelRequest {
    TPoint anchor;
    int width = 0, height = 0;
};

struct LabelPlace {
    LabelBox box;
    TPoint anchor;  // the request's
    // Away from its default place: a leader line joins it to its anchor.
    bool moved = false;
};

// How many rings of places around the anchor a label tries before it gives up.
inline constexpr int kLabelRings = 16;

// The default place: down and right of the anchor, `gap` pixels clear of it
// each way (gap >= 0).
LabelBox defaultLabelBox(const LabelRequest& label, int gap);

// Places the labels in their order, each clear of those placed before it.
// A label whose default place is free stays there. Otherwise it tries, ring
// after ring at d = gap + k x its height from the anchor (k = 0 ...
// kLabelRings - 1), the places right-below (the default at k = 0),
// right-above, left-below, left-above, right (centred on the anchor's row),
// left, below (centred on its column) and above, each with its near corner or
// edge d pixels away, and takes the first that covers no placed label and
// lies inside `area` (when given). A label with no such place keeps its
// default place, over the others. `taken` are places no label may cover
// either (the scale bar of an exported picture). One place per request, in
// order; cheap for thousands of labels (placed labels are looked up on a grid).
std::vector<LabelPlace> placeLabels(const std::vector<LabelRequest>& labels, int gap,
                                    const std::optional<LabelBox>& area, const std::vector<LabelBox>& taken = {});

// The end of a moved label's leader line: the point of its box nearest to the anchor.
TPoint leaderEnd(const LabelBox& box, TPoint anchor);

}  // namespace tolvara
