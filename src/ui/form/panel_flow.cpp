/*
 * Places a panel's controls for a given panel width from their designed table. Flow places the
 * direct children of one parent in left-edge order, widening each to its least width and pushing
 * it right of earlier placed neighbours it shares rows with. A group's least width comes from
 * placing its own children first, memoised so each group is placed once. flowPanel places the
 * panel's children under a right limit, stacks the ones left out in rows beneath, and grows the
 * panel's height to hold them.
 */
#include "ui/form/panel_flow.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string_view>

namespace tolvara {

namespace {

int rightOf(const ControlPlacement& p) { return p.left + p.width; }
int bottomOf(const ControlPlacement& p) { return p.top + p.height; }

bool shareRows(const ControlPlacement& a, const ControlPlacement& b) {
    // Half-open vertical spans: a control ending exactly where another starts shares no rows with
    // it.
    return a.top < bottomOf(b) && b.top < bottomOf(a);
}

class Flow {
public:
    explicit Flow(std::span<const FlowControl> controls) : controls_(controls) {}

    // The direct children of `parent`, left to right, then top to bottom.
    std::vector<const FlowControl*> childrenOf(std::string_view parent) const {
        std::vector<const FlowControl*> children;
        for (const FlowControl& c : controls_)
            if (c.designed.parent == parent) children.push_back(&c);
        // Stable, so children with equal left and top keep their table order.
        std::stable_sort(children.begin(), children.end(), [](const FlowControl* a, const FlowControl* b) {
            return a->designed.left != b->designed.left ? a->designed.left < b->designed.left
                                                        : a->designed.top < b->designed.top;
        });
        return children;
    }

    // Places the children of `parent` from their designed places, growing
    // and pushing as the captions need. With a `limit` (the right edge none
    // may pass), a child gives up width to stay within it, and one that
    // cannot is left out and returned: the caller wraps it.
    std::vector<const FlowControl*> placeChildren(std::string_view parent, int limit = INT_MAX) {
        std::vector<const FlowControl*> leftOut;
        std::vector<const FlowControl*> inRow;
        for (const FlowControl* child : childrenOf(parent)) {
            const ControlPlacement& d = child->designed;
            const int least = leastWidth(*child);
            int left = d.left;
            for (const FlowControl* before : inRow) {
                const ControlPlacement& b = before->designed;
                // Only earlier controls wholly left of this one that overlap it vertically push
                // it. Example: b designed 10..60, this one at 64 (gap 4); if b now ends at 80,
                // this one goes to 80 + min(8, 4) = 84.
                if (rightOf(b) > d.left || !shareRows(b, d)) continue;
                left = std::max(left, rightOf(placed_[b.name]) + std::min(kFlowGap, d.left - rightOf(b)));
            }
            int width = std::max(d.width, least);
            if (left + width > limit) {
                // Example: limit 292, left 200, designed 120, least 80: 320 passes the limit and
                // 280 fits, so the width becomes 92.
                if (left + least > limit) {
                    // Neither placed nor added to inRow, so it pushes none of the later controls;
                    // flowPanel places it in the wrapped rows.
                    leftOut.push_back(child);
                    continue;
                }
                width = limit - left;
            }
            placed_[d.name] = {d.name, d.parent, left, d.top, width, d.height};
            inRow.push_back(child);
        }
        return leftOut;
    }

    // The least width of `c`: a group's holds its controls as placeChildren
    // puts them, which it does here once.
    int leastWidth(const FlowControl& c) {
        // Memoised: a group's children are placed on its first query only, and those placements
        // stay in placed_ for the result.
        if (const auto known = least_.find(c.designed.name); known != least_.end()) return known->second;
        int least = c.leastWidth > 0 ? c.leastWidth : c.designed.width;
        if (!childrenOf(c.designed.name).empty()) {
            // No limit: a group's own controls never wrap or shrink, and nested groups recurse
            // through leastWidth.
            placeChildren(c.designed.name);
            for (const FlowControl* child : childrenOf(c.designed.name))
                least = std::max(least, rightOf(placed_[child->designed.name]) + kFlowGap);
        }
        least_[c.designed.name] = least;
        return least;
    }

    ControlPlacement& placed(std::string_view name) { return placed_[name]; }
    bool isPlaced(std::string_view name) const { return placed_.contains(name); }

private:
    std::span<const FlowControl> controls_;
    std::map<std::string_view, ControlPlacement> placed_;
    std::map<std::string_view, int> least_;
};

// The wrapped controls go left margin first.
int leftMargin(const std::vector<const FlowControl*>& panelChildren) {
    int margin = INT_MAX;
    for (const FlowControl* c : panelChildren) margin = std::min(margin, c->designed.left);
    // With no children the margin falls back to kFlowGap.
    return margin == INT_MAX ? kFlowGap : margin;
}

// The panel keeps its designed space under its lowest control.
int bottomMargin(const ControlPlacement& panel, const std::vector<const FlowControl*>& panelChildren) {
    int lowest = 0;
    for (const FlowControl* c : panelChildren) lowest = std::max(lowest, bottomOf(c->designed));
    // Floored at zero for a designed child reaching below the panel.
    return std::max(0, panel.height - lowest);
}

}  // namespace

PanelFlow flowPanel(const ControlPlacement& panel, std::span<const FlowControl> controls, int panelWidth) {
    Flow flow(controls);
    const std::vector<const FlowControl*> children = flow.childrenOf(panel.name);
    const std::vector<const FlowControl*> wrapped = flow.placeChildren(panel.name, panelWidth - kFlowGap);

    // Wrapped rows start kFlowGap below the lowest child left in place.
    int lowest = 0;
    for (const FlowControl* c : children)
        if (flow.isPlaced(c->designed.name)) lowest = std::max(lowest, bottomOf(flow.placed(c->designed.name)));

    // Rows under everything that stayed, each as many controls as fit.
    const int margin = leftMargin(children);
    const int limit = panelWidth - kFlowGap;
    int x = margin, top = lowest + kFlowGap, rowHeight = 0;
    for (const FlowControl* c : wrapped) {
        const ControlPlacement& d = c->designed;
        const int least = flow.leastWidth(*c);
        // A new row starts only when the current one holds a control, so a row's first control
        // stays there even past the limit.
        if (x > margin && x + least > limit) {
            top += rowHeight + kFlowGap;
            x = margin;
            rowHeight = 0;
        }
        // Designed width clipped to the room left, but never below the least width.
        const int width = std::max(least, std::min(std::max(d.width, least), limit - x));
        flow.placed(d.name) = {d.name, d.parent, x, top, width, d.height};
        x += width + kFlowGap;
        rowHeight = std::max(rowHeight, d.height);
        lowest = std::max(lowest, top + d.height);
    }

    PanelFlow result;
    result.panelHeight = std::max(panel.height, lowest + bottomMargin(panel, children));
    for (const FlowControl& c : controls)
        if (flow.isPlaced(c.designed.name)) result.placed.push_back(flow.placed(c.designed.name));
    return result;
}

int leastPanelWidth(const ControlPlacement& panel, std::span<const FlowControl> controls) {
    Flow flow(controls);
    const std::vector<const FlowControl*> children = flow.childrenOf(panel.name);
    int widest = 0;
    for (const FlowControl* c : children) widest = std::max(widest, flow.leastWidth(*c));
    // Group contents are already inside their group's least width.
    return leftMargin(children) + widest + kFlowGap;
}

}  // namespace tolvara
