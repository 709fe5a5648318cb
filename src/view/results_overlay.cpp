/*
 * Turns results-table rows into marks and draws them over the picture. resultMarks builds each
 * mark's points and label; placeResultLabels maps the points to view pixels and asks placeLabels
 * for a box near an anchor chosen by mode; drawResultMarks draws all lines and then all labels, in
 * an order that puts selected marks on top. markAtLabel repeats the same placement and order to
 * find the label under a point, and resultMarksKey hashes the same inputs as the drawing.
 */
#include "view/results_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "measure/state.h"
#include "view/kind_marks.h"
#include "view/zoom.h"

namespace tolvara {

namespace {

bool placed(const TPoint& p) { return !isUnset(p); }

TPoint toView(TPoint p, int zoomPosition) { return correctPoint(p, zoomPosition); }

// Keeps sums of view coordinates within int.
int clampToInt(std::int64_t v) {
    // Values past half the int range are pinned to it, e.g. 1500000000 becomes 1073741823.
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                     std::numeric_limits<int>::max() / 2));
}

void line(Canvas& canvas, TPoint a, TPoint b) {
    canvas.moveTo(a.X, a.Y);
    canvas.lineTo(b.X, b.Y);
}

// A short line across the end `end` of the segment from `other`, `half`
// pixels each side.
void tick(Canvas& canvas, TPoint end, TPoint other, int half) {
    const double dx = static_cast<double>(end.X) - other.X;
    const double dy = static_cast<double>(end.Y) - other.Y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    // The offset is the segment's direction turned a quarter and scaled to `half`: end (10,0),
    // other (0,0), half 3 gives dx 10, dy 0, so ox 0, oy 3 and a line from (10,3) to (10,-3).
    const int ox = static_cast<int>(std::lround(-dy / length * half));
    const int oy = static_cast<int>(std::lround(dx / length * half));
    line(canvas, TPoint{end.X + ox, end.Y + oy}, TPoint{end.X - ox, end.Y - oy});
}

// The view points of the mark, those that are placed.
std::vector<TPoint> viewPoints(const ResultMark& mark, int zoomPosition) {
    std::vector<TPoint> points;
    for (const TPoint& p : mark.points)
        if (placed(p)) points.push_back(toView(p, zoomPosition));
    return points;
}

// The circle's radius of a counted point.
int countedPointRadius(const ResultMarksStyle& style) { return std::max(3, 2 * style.lineWidth); }

void drawLines(Canvas& canvas, const ResultMark& mark, const std::vector<TPoint>& v, const ResultMarksStyle& style) {
    // At least 3 pixels, so the ticks stay visible with small labels.
    const int tickHalf = std::max(style.labelHeight / 2, 3);
    switch (mark.mode) {
        // Outlines, circles and counts go to their helpers with the picture points and the zoom,
        // not with `v`.
        case kAreaMode: drawOutlineSides(canvas, mark.points, true, style.zoomPosition); return;
        case kCircleMode: drawCircleLine(canvas, mark.points, style.zoomPosition); return;
        case kCountMode: {
            const int r = countedPointRadius(style);
            // The circles take the brush the caller set, the mark's colour; the brush switches to
            // the label background for the numbers and is then set back to that colour.
            for (const TPoint& p : v) canvas.ellipse(p.X - r, p.Y - r, p.X + r, p.Y + r);
            const Rgb color = mark.selected ? kSelectedResultColor : kResultColor;
            canvas.setBrushColor(kLabelBackground);
            drawPointNumbers(canvas, mark.points, r, style.labelHeight, style.zoomPosition);
            canvas.setBrushColor(color);
            return;
        }
        default: break;
    }
    // With fewer than two placed points, an angle, a calibration or a chain draws nothing.
    if (v.size() < 2) return;
    switch (mark.mode) {
        case kAngleMode:
            // The arms leave the vertex, the second point.
            line(canvas, v[1], v[0]);
            if (v.size() > 2) line(canvas, v[1], v[2]);
            break;
        case kManualScaleMode:
            line(canvas, v[0], v[1]);
            tick(canvas, v[0], v[1], tickHalf);
            tick(canvas, v[1], v[0], tickHalf);
            break;
        default:
            // A polyline through the placed points in order; a segment's two points make its
            // single line.
            canvas.moveTo(v[0].X, v[0].Y);
            for (std::size_t i = 1; i < v.size(); ++i) canvas.lineTo(v[i].X, v[i].Y);
            break;
    }
}

// The drawing order: table order, the selected rows last so that they lie on top.
std::vector<std::size_t> drawingOrder(const std::vector<ResultMark>& marks) {
    // Unselected first, then selected, each group in table order, e.g. selected flags (1,0,1,0)
    // give order 1,3,0,2.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (!marks[i].selected) order.push_back(i);
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i].selected) order.push_back(i);
    return order;
}

}  // namespace

int labelWidth(std::string_view text, int height) {
    // Characters of UTF-8: every byte but the continuation bytes.
    std::size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    // Room for a character of average width at the label's font, and a margin each side.
    return static_cast<int>(std::lround((static_cast<double>(characters) * 0.5 + 0.8) * height));
}

std::string resultLabel(const MeasureResults& table, const Measurement& row, const ResultsTexts& texts,
                        LengthUnit unit) {
    const std::vector<std::string> cells = table.cells(row, texts, unit);
    // Cell 3 is the unit as shown, cell 2 the value, cell 0 the row's number.
    const std::string& shownUnit = cells[3];
    // A circle is named by its diameter.
    const std::string value = row.mode == kCircleMode ? "Ø " + cells[2] : cells[2];
    // A degree sign follows the value directly; other units get a space.
    return cells[0] + ": " + value + (shownUnit == "°" ? shownUnit : " " + shownUnit);
}

std::vector<ResultMark> resultMarks(const MeasureResults& table, const std::string& picture,
                                    const std::vector<int>& selectedRows, const ResultsTexts& texts,
                                    LengthUnit unit) {
    std::vector<ResultMark> marks;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Measurement& row = table.rows[i];
        // Only the picture filters rows here; rows of every turn of it are kept.
        if (row.picture != picture) continue;
        ResultMark mark;
        mark.rowIndex = static_cast<int>(i);
        mark.mode = row.mode;
        mark.points = row.points;
        mark.label = resultLabel(table, row, texts, unit);
        mark.selected = std::find(selectedRows.begin(), selectedRows.end(), static_cast<int>(i)) != selectedRows.end();
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::vector<std::optional<LabelPlace>> placeResultLabels(const std::vector<ResultMark>& marks,
                                                         const ResultMarksStyle& style,
                                                         const std::vector<LabelBox>& taken) {
    std::vector<LabelRequest> requests;
    std::vector<std::size_t> requested;  // the mark of each request
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const ResultMark& mark = marks[i];
        const std::vector<TPoint> v = viewPoints(mark, style.zoomPosition);
        // A mark with no placed point asks for no label and keeps no place.
        if (v.empty()) continue;
        // Chains, outlines, circles and counts anchor at their last placed point.
        TPoint anchor = v.back();
        if (mark.mode == kAngleMode && v.size() >= 2) {
            anchor = v[1];
        } else if ((mark.mode == kSegmentMode || mark.mode == kManualScaleMode) && v.size() >= 2) {
            // The midpoint is summed in 64 bits, so two large coordinates cannot overflow int.
            anchor = TPoint{clampToInt((std::int64_t{v[0].X} + v[1].X) / 2),
                            clampToInt((std::int64_t{v[0].Y} + v[1].Y) / 2)};
        }
        requests.push_back(LabelRequest{anchor, labelWidth(mark.label, style.labelHeight), style.labelHeight});
        requested.push_back(i);
    }
    std::optional<LabelBox> area;
    // A zero or negative side leaves the labels unbounded.
    if (style.areaWidth > 0 && style.areaHeight > 0) area = LabelBox{0, 0, style.areaWidth, style.areaHeight};
    // Clear of the lines' own width.
    const std::vector<LabelPlace> placed = placeLabels(requests, style.lineWidth + 2, area, taken);
    std::vector<std::optional<LabelPlace>> places(marks.size());
    // placeLabels' k-th place is taken as the k-th request's, and `requested` maps it back to its
    // mark's index.
    for (std::size_t k = 0; k < placed.size(); ++k) places[requested[k]] = placed[k];
    return places;
}

void drawResultMarks(Canvas& canvas, const std::vector<ResultMark>& marks, const ResultMarksStyle& style,
                     const std::vector<std::optional<LabelPlace>>& places) {
    // Thin beside the measurement's own lines, and never under a pixel.
    const int leaderWidth = std::max(1, style.lineWidth / 2);
    const std::vector<std::size_t> order = drawingOrder(marks);
    // Marks beyond the end of `places` draw no label.
    const auto placeOf = [&](std::size_t i) { return i < places.size() ? places[i] : std::nullopt; };
    // Every line first, the labels over them: rows measured close together
    // would otherwise cross out each other's labels.
    for (std::size_t i : order) {
        const ResultMark& mark = marks[i];
        const Rgb color = mark.selected ? kSelectedResultColor : kResultColor;
        canvas.setPenColor(color);
        canvas.setBrushColor(color);
        // The 2 extra pixels match the style's rule for selected rows.
        canvas.setPenWidth(style.lineWidth + (mark.selected ? 2 : 0));
        drawLines(canvas, mark, viewPoints(mark, style.zoomPosition), style);
        // The leader joins the anchor to the box only when the label left its default place.
        if (const std::optional<LabelPlace> place = placeOf(i); place && place->moved) {
            canvas.setPenWidth(leaderWidth);
            line(canvas, place->anchor, leaderEnd(place->box, place->anchor));
        }
    }
    for (std::size_t i : order) {
        const std::optional<LabelPlace> place = placeOf(i);
        if (!place) continue;
        canvas.setPenColor(marks[i].selected ? kSelectedResultColor : kResultColor);
        canvas.setBrushColor(kLabelBackground);
        canvas.drawLabel(place->box.left, place->box.top, place->box.height, marks[i].label);
    }
}

void drawResultMarks(Canvas& canvas, const std::vector<ResultMark>& marks, const ResultMarksStyle& style) {
    drawResultMarks(canvas, marks, style, placeResultLabels(marks, style));
}

std::uint64_t resultMarksKey(const std::vector<ResultMark>& marks, const ResultMarksStyle& style) {
    // FNV-1a over the drawing's inputs.
    std::uint64_t h = 0xcbf29ce484222325u;
    auto add = [&h](std::int64_t v) {
        // Each value is added as its 8 bytes, low byte first.
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ static_cast<std::uint64_t>(v & 0xff)) * 0x100000001b3u;
    };
    // The style fields come first, then the count and each mark, so equal marks under another zoom
    // or area give another key.
    add(style.zoomPosition);
    add(style.lineWidth);
    add(style.labelHeight);
    add(style.areaWidth);
    add(style.areaHeight);
    add(static_cast<std::int64_t>(marks.size()));
    for (const ResultMark& m : marks) {
        add(m.mode);
        add(m.selected ? 1 : 0);
        add(static_cast<std::int64_t>(m.points.size()));
        // X goes in the high 32 bits and Y, as unsigned, in the low ones, e.g. (1,2) adds
        // 0x0000000100000002.
        for (const TPoint& p : m.points) add((std::int64_t{p.X} << 32) ^ static_cast<std::uint32_t>(p.Y));
        // The label's length goes before its bytes, so one label's text cannot run into the next
        // mark's fields unnoticed.
        add(static_cast<std::int64_t>(m.label.size()));
        for (char c : m.label) add(static_cast<unsigned char>(c));
    }
    return h;
}

std::optional<std::size_t> markAtLabel(const std::vector<ResultMark>& marks, const ResultMarksStyle& style, int x,
                                       int y) {
    // Placed with no taken boxes, as the three-argument drawResultMarks places them.
    const std::vector<std::optional<LabelPlace>> places = placeResultLabels(marks, style);
    const std::vector<std::size_t> order = drawingOrder(marks);
    // Walked backwards through the drawing order, so the label drawn last, a selected one over the
    // rest, wins where labels overlap.
    for (auto i = order.rbegin(); i != order.rend(); ++i)
        if (places[*i] && places[*i]->box.contains(x, y)) return *i;
    return std::nullopt;
}

}  // namespace tolvara
