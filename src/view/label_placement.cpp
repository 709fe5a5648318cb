#include "view/label_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace tolvara {

namespace {

// Keeps a box's corner and its far edge within int: anchors come from
// measurements zoomed in 64 bits.
constexpr std::int64_t kCoordinateLimit = std::numeric_limits<int>::max() / 2;

int clampCoordinate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

bool empty(const LabelBox& box) { return box.width <= 0 || box.height <= 0; }

bool inside(const LabelBox& box, const LabelBox& area) {
    return box.left >= area.left && box.top >= area.top &&
           std::int64_t{box.left} + box.width <= std::int64_t{area.left} + area.width &&
           std::int64_t{box.top} + box.height <= std::int64_t{area.top} + area.height;
}

constexpr int kPositionsPerRing = 8;

// The labels placed so far, each listed in the square cells it covers, so
// that a place is checked against its neighbours only: all pairs would cost
// a million checks a ring for a thousand labels.
class PlacedLabels {
public:
    explicit PlacedLabels(int cell) : cell_(cell) {}

    bool isFree(const LabelBox& box) const {
        bool free = true;
        forEachCell(box, [&](std::uint64_t key) {
            const auto found = cells_.find(key);
            if (found == cells_.end()) return true;
            free = std::none_of(found->second.begin(), found->second.end(),
                                [&](std::size_t i) { return boxes_[i].intersects(box); });
            return free;
        });
        return free;
    }

    void add(const LabelBox& box) {
        const std::size_t index = boxes_.size();
        boxes_.push_back(box);
        forEachCell(box, [&](std::uint64_t key) {
            cells_[key].push_back(index);
            return true;
        });
    }

private:
    // Calls `visit` with the key of every cell the box covers while it returns true.
    template <typename Visit>
    void forEachCell(const LabelBox& box, Visit visit) const {
        if (empty(box)) return;
        const std::int64_t x0 = floorDiv(box.left, cell_), x1 = floorDiv(std::int64_t{box.left} + box.width - 1, cell_);
        const std::int64_t y0 = floorDiv(box.top, cell_), y1 = floorDiv(std::int64_t{box.top} + box.height - 1, cell_);
        for (std::int64_t y = y0; y <= y1; ++y)
            for (std::int64_t x = x0; x <= x1; ++x)
                if (!visit(static_cast<std::uint64_t>(x) << 32 ^ static_cast<std::uint32_t>(y))) return;
    }

    int cell_;
    std::vector<LabelBox> boxes_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

// The label at `position` (0 ... 7, in the order the header gives) of the
// ring `distance` pixels from its anchor.
LabelBox placeAround(const LabelRequest& label, int position, std::int64_t distance) {
    const std::int64_t ax = label.anchor.X, ay = label.anchor.Y;
    const std::int64_t w = std::max(label.width, 0), h = std::max(label.height, 0);
    const std::int64_t right = ax + distance, left = ax - distance - w;
    const std::int64_t below = ay + distance, above = ay - distance - h;
    const std::int64_t row = ay - h / 2, column = ax - w / 2;
    const std::int64_t corners[kPositionsPerRing][2]{{right, below}, {right, above}, {left, below}, {left, above},
                                                     {right, row},   {left, row},    {column, below}, {column, above}};
    const std::int64_t* corner = corners[std::clamp(position, 0, kPositionsPerRing - 1)];
    return LabelBox{clampCoordinate(corner[0]), clampCoordinate(corner[1]), label.width, label.height};
}

}  // namespace

bool LabelBox::intersects(const LabelBox& other) const {
    if (empty(*this) || empty(other)) return false;
    return std::int64_t{left} < std::int64_t{other.left} + other.width &&
           std::int64_t{other.left} < std::int64_t{left} + width &&
           std::int64_t{top} < std::int64_t{other.top} + other.height &&
           std::int64_t{other.top} < std::int64_t{top} + height;
}

LabelBox defaultLabelBox(const LabelRequest& label, int gap) { return placeAround(label, 0, std::max(gap, 0)); }

std::vector<LabelPlace> placeLabels(const std::vector<LabelRequest>& labels, int gap,
                                    const std::optional<LabelBox>& area, const std::vector<LabelBox>& taken) {
    gap = std::max(gap, 0);
    // Cells of a few labels' height: a label of some ten characters covers
    // two or three of them across.
    int tallest = 1;
    for (const LabelRequest& label : labels) tallest = std::max(tallest, label.height);
    PlacedLabels placed(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{tallest} * 4, 16, kCoordinateLimit)));
    for (const LabelBox& box : taken) placed.add(box);

    std::vector<LabelPlace> places;
    places.reserve(labels.size());
    for (const LabelRequest& label : labels) {
        LabelPlace place{defaultLabelBox(label, gap), label.anchor, false};
        if (!placed.isFree(place.box)) {
            const std::int64_t step = std::max(label.height, 1);
            bool found = false;
            for (int ring = 0; ring < kLabelRings && !found; ++ring)
                for (int position = ring == 0 ? 1 : 0; position < kPositionsPerRing && !found; ++position) {
                    const LabelBox box = placeAround(label, position, gap + ring * step);
                    if ((area && !inside(box, *area)) || !placed.isFree(box)) continue;
                    place = LabelPlace{box, label.anchor, true};
                    found = true;
                }
        }
        placed.add(place.box);
        places.push_back(place);
    }
    return places;
}

TPoint leaderEnd(const LabelBox& box, TPoint anchor) {
    const auto nearest = [](std::int32_t v, int low, int length) {
        return length <= 0 ? low : std::clamp<std::int32_t>(v, low, clampCoordinate(std::int64_t{low} + length - 1));
    };
    return TPoint{nearest(anchor.X, box.left, box.width), nearest(anchor.Y, box.top, box.height)};
}

}  // namespace tolvara
