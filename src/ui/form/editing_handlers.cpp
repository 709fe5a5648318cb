// Editing the results drawn on the picture: the handles on their points, a
// drag or the arrow keys moving one, the selection it makes, Delete on the view.
#include <algorithm>

#include "common/file_name.h"
#include "measure/press.h"
#include "ui/form/unit1.h"
#include "view/handles.h"

namespace tolvara {

namespace {
// Shift+arrow moves a handle by this many picture pixels, an arrow by one.
constexpr int kFastNudge = 10;
}  // namespace

void TForm1::bindEditing() {
    PaintBox1.OnMouseUp = [this](int x, int y) { PaintBox1MouseUp(x, y); };
    PaintBox1.OnDeleteKey = [this] { PaintBox1DeleteKey(); };
}

std::optional<TForm1::HandleRef> TForm1::handleUnder(int X, int Y) const {
    if (!ShowResultsButton.down() || session.picturePath().empty()) return std::nullopt;
    const MeasureResults& results = session.results();
    const std::optional<HandleHit> hit =
        handleAt(results, fileNameOf(session.picturePath()), session.image().turn(), TrackBar1.position(), X, Y);
    // A label drawn over a point hides it: a press there selects the label's row.
    if (!hit || rowOfLabelAt(X, Y)) return std::nullopt;
    return HandleRef{results.rows[static_cast<std::size_t>(hit->rowIndex)].number, hit->point};
}

std::optional<int> TForm1::rowIndexOf(int number) const {
    const std::vector<Measurement>& rows = session.results().rows;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const Measurement& m) { return m.number == number; });
    if (row == rows.end()) return std::nullopt;
    return static_cast<int>(row - rows.begin());
}

bool TForm1::pressOnHandle(int X, int Y) {
    const std::optional<HandleRef> handle = handleUnder(X, Y);
    if (!handle) return false;
    drag_ = HandleDrag{*handle, TPoint{X, Y}};
    return true;
}

bool TForm1::dragHandleTo(int X, int Y) {
    if (!drag_) return false;
    if (!drag_->moved && TPoint{X, Y} == drag_->pressedAt) return true;
    const std::optional<int> row = rowIndexOf(drag_->handle.number);
    if (!row) {
        drag_.reset();
        return false;
    }
    // A step made meanwhile (Delete, Enter) ended the move: the rest of the
    // drag is a step of its own.
    if (!session.moveOpen()) session.beginMove();
    drag_->moved = true;
    // Mapped as a press is; the session keeps it inside the picture.
    session.movePoint(*row, drag_->handle.point, pictureOfViewPoint(X, Y, TrackBar1.position()));
    return true;
}

void TForm1::PaintBox1MouseUp(int X, int Y) {
    if (!drag_) return;
    if (drag_->moved) {
        dragHandleTo(X, Y);
        drag_.reset();
        session.endMove();
    } else {
        const HandleRef handle = drag_->handle;
        drag_.reset();
        if (const std::optional<int> row = rowIndexOf(handle.number)) {
            selectedHandle_ = handle;
            ResultsTable.setSelectedRows({*row});
        }
    }
    hoverHandle(TPoint{X, Y});
    PaintBox1.repaint();
}

void TForm1::hoverHandle(std::optional<TPoint> pointer) {
    // A handle held keeps the pointer's shape until it is let go.
    if (drag_) return;
    const std::optional<HandleRef> now = pointer ? handleUnder(pointer->X, pointer->Y) : std::nullopt;
    PaintBox1.setPointerShape(now ? PointerShape::Move : PointerShape::Arrow);
    if (now == hoveredHandle_) return;
    hoveredHandle_ = now;
    PaintBox1.repaint();
}

void TForm1::nudgeHandle(int dx, int dy, bool fast) {
    if (fast) {
        dx *= kFastNudge;
        dy *= kFastNudge;
    }
    if (!selectedHandle_) return;
    const std::optional<int> row = rowIndexOf(selectedHandle_->number);
    if (!row) return;
    const Measurement& measured = session.results().rows[static_cast<std::size_t>(*row)];
    const TPoint p = measured.points.at(static_cast<std::size_t>(selectedHandle_->point));
    session.movePoint(*row, selectedHandle_->point, TPoint{p.X + dx, p.Y + dy});
}

void TForm1::dropHandleSelection() {
    selectedHandle_.reset();
    ResultsTable.setSelectedRows({});
    PaintBox1.repaint();
}

void TForm1::PaintBox1DeleteKey() {
    const std::vector<int> rows = ResultsTable.selectedRows();
    if (rows.empty()) return;
    ResultsTableDeleteRows(rows);
}

void TForm1::keepHandleSelection() {
    if (!selectedHandle_) return;
    if (const std::optional<int> row = rowIndexOf(selectedHandle_->number))
        ResultsTable.setSelectedRows({*row});
    else
        selectedHandle_.reset();
}

void TForm1::forgetHandles() {
    drag_.reset();
    hoveredHandle_.reset();
    selectedHandle_.reset();
    PaintBox1.setPointerShape(PointerShape::Arrow);
}

std::optional<int> TForm1::draggedRow() const {
    if (!drag_ || !drag_->moved) return std::nullopt;
    return rowIndexOf(drag_->handle.number);
}

void TForm1::paintHandles(Canvas& canvas) {
    if (!ShowResultsButton.down()) return;
    const CanvasPen kept = PaintBox1.pen();
    auto draw = [&](const std::optional<HandleRef>& handle, bool selected) {
        if (!handle) return;
        const std::optional<int> row = rowIndexOf(handle->number);
        if (!row) return;
        const std::vector<TPoint>& points = session.results().rows[static_cast<std::size_t>(*row)].points;
        if (handle->point < static_cast<int>(points.size()))
            drawHandle(canvas, points[static_cast<std::size_t>(handle->point)], TrackBar1.position(), selected);
    };
    draw(drag_ ? std::optional<HandleRef>(drag_->handle) : hoveredHandle_, false);
    draw(selectedHandle_, true);
    // The pen goes on to the next paint as the marks left it: the circles
    // of the next press are outlined with it.
    canvas.setPenColor(kept.color);
    canvas.setPenWidth(kept.width);
}

}  // namespace tolvara
