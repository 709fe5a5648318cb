#include "view/label_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tolvara {

namespace {

// Keeps a box's corner and its far edge within int: anchors come from
// measurements zoomed in 64 bits.
constexpr std::int64_t kCoordinateLimit = std::numeric_limits<int>::max() / 2;

int clampCoordinate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

bool empty(const LabelBox& box) { return box.width <= 0 || box.height <= 0; }

bool inside(const LabelBox& box, const LabelBox& area) {
    return box.left >= area.left && box.top >= area.top &&
           std::int64_t{box.left} + box.width <= std::int64_t{area.left} + area.width &&
           std::int64_t{box.top} + box.height <= std::int64_t{area.top} + area.height;
}

constexpr int kPositionsPerRing = 8;

// A rectangle in 64 bits: [x0, x1) x [y0, y1).
struct Span {
    std::int64_t x0, y0, x1, y1;
};

// The labels placed so far, each listed in the square cells of a grid that it
// covers, so that a place is checked against its neighbours only: all pairs
// would cost a million checks a ring for a thousand labels. The grid spans
// every place a label may be put at; a place looked at beyond it is checked
// against its edge cells, which hold all that lies that way.
class PlacedLabels {
public:
    PlacedLabels(const Span& span, std::int64_t cell, std::size_t boxes)
        : span_(span), cell_(std::max<std::int64_t>(cell, 1)) {
        // A bounded grid: labels spread over a range far wider than they are
        // get larger cells rather than a huge grid.
        const std::int64_t width = std::max<std::int64_t>(span.x1 - span.x0, 1);
        const std::int64_t height = std::max<std::int64_t>(span.y1 - span.y0, 1);
        const std::int64_t most = 16 * static_cast<std::int64_t>(boxes) + 1024;
        while (ceilDiv(width, cell_) * ceilDiv(height, cell_) > most) cell_ *= 2;
        columns_ = ceilDiv(width, cell_);
        rows_ = ceilDiv(height, cell_);
        cells_.resize(static_cast<std::size_t>(columns_ * rows_));
    }

    bool isFree(const LabelBox& box) const {
        bool free = true;
        forEachCell(box, [&](std::size_t cell) {
            const std::vector<std::uint32_t>& listed = cells_[cell];
            free = std::none_of(listed.begin(), listed.end(),
                                [&](std::uint32_t i) { return boxes_[i].intersects(box); });
            return free;
        });
        return free;
    }

    void add(const LabelBox& box) {
        const auto index = static_cast<std::uint32_t>(boxes_.size());
        boxes_.push_back(box);
        forEachCell(box, [&](std::size_t cell) {
            cells_[cell].push_back(index);
            return true;
        });
    }

private:
    static std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

    // The cell's column and row, those of the grid's edge beyond it.
    std::int64_t column(std::int64_t x) const {
        return x < span_.x0 ? 0 : std::min((x - span_.x0) / cell_, columns_ - 1);
    }
    std::int64_t row(std::int64_t y) const { return y < span_.y0 ? 0 : std::min((y - span_.y0) / cell_, rows_ - 1); }

    // Calls `visit` with the index of every cell the box covers while it returns true.
    template <typename Visit>
    void forEachCell(const LabelBox& box, Visit visit) const {
        if (empty(box)) return;
        const std::int64_t c0 = column(box.left), c1 = column(std::int64_t{box.left} + box.width - 1);
        const std::int64_t r0 = row(box.top), r1 = row(std::int64_t{box.top} + box.height - 1);
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c0; c <= c1; ++c)
                if (!visit(static_cast<std::size_t>(r * columns_ + c))) return;
    }

    Span span_;
    std::int64_t cell_;
    std::int64_t columns_ = 1, rows_ = 1;
    std::vector<LabelBox> boxes_;
    std::vector<std::vector<std::uint32_t>> cells_;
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
    // Every place a label may take: its rings around its anchor.
    Span span{kCoordinateLimit, kCoordinateLimit, -kCoordinateLimit, -kCoordinateLimit};
    const auto cover = [&span](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        span = Span{std::min(span.x0, x0), std::min(span.y0, y0), std::max(span.x1, x1), std::max(span.y1, y1)};
    };
    int tallest = 1;
    for (const LabelRequest& label : labels) {
        tallest = std::max(tallest, label.height);
        const std::int64_t w = std::max(label.width, 0), h = std::max(label.height, 0);
        const std::int64_t reach = gap + std::int64_t{kLabelRings} * std::max<std::int64_t>(h, 1);
        cover(label.anchor.X - reach - w, label.anchor.Y - reach - h, label.anchor.X + reach + w,
              label.anchor.Y + reach + h);
    }
    for (const LabelBox& box : taken)
        cover(box.left, box.top, std::int64_t{box.left} + box.width, std::int64_t{box.top} + box.height);
    // Cells of a few labels' height: a label of some ten characters covers
    // two or three of them across.
    PlacedLabels placed(span, std::clamp<std::int64_t>(std::int64_t{tallest} * 4, 16, kCoordinateLimit),
                        labels.size() + taken.size());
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
