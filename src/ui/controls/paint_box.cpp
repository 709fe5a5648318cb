/*
 * Turns the view's pointer and key events into the box's handlers, each run through the guard.
 * Repaints are synchronous through repaintHook, and a hold count folds the repaints asked for
 * during a group of steps into one at the end.
 */
#include "ui/controls/paint_box.h"

#include <utility>

namespace tolvara {

TPaintBox::TPaintBox(std::string name) : Control(std::move(name)) {}

void TPaintBox::userMouseDown(int x, int y, PointerPress how) {
    // A box with no area takes no press, and lastPress_ keeps the previous press.
    if (width() == 0 || height() == 0) return;
    lastPress_ = how;
    runUserAction([&] {
        if (const auto handler = OnMouseDown) handler(x, y);
    });
}

void TPaintBox::userDoubleClick(int x, int y, PointerPress how) {
    if (!OnDoubleClick) {
        userMouseDown(x, y, how);
        return;
    }
    if (width() == 0 || height() == 0) return;
    lastPress_ = how;
    runUserAction([&] {
        if (const auto handler = OnDoubleClick) handler(x, y);
    });
}

void TPaintBox::userMouseMove(int x, int y) {
    runUserAction([&] {
        if (const auto handler = OnMouseMove) handler(x, y);
    });
}

void TPaintBox::userMouseLeave() {
    runUserAction([&] {
        if (const auto handler = OnMouseLeave) handler();
    });
}

void TPaintBox::userMouseUp(int x, int y) {
    runUserAction([&] {
        if (const auto handler = OnMouseUp) handler(x, y);
    });
}

void TPaintBox::userDeleteKey() {
    runUserAction([&] {
        if (const auto handler = OnDeleteKey) handler();
    });
}

void TPaintBox::setPointerShape(PointerShape shape) {
    if (shape == pointerShape_) return;
    pointerShape_ = shape;
    viewChanged();
}

void TPaintBox::userEnterKey() {
    runUserAction([&] {
        if (const auto handler = OnEnterKey) handler();
    });
}

void TPaintBox::repaint() {
    if (repaintsHeld_ > 0) {
        repaintDue_ = true;
        return;
    }
    if (const auto hook = repaintHook) hook();
    if (const auto after = AfterRepaint) after();
}

void TPaintBox::repaintOnceAfter(const std::function<void()>& steps) {
    ++repaintsHeld_;
    // On an exception the count still drops and any due repaint still runs before the error
    // propagates; otherwise later repaints would stay held for good.
    try {
        steps();
    } catch (...) {
        endHeldRepaints();
        throw;
    }
    endHeldRepaints();
}

void TPaintBox::endHeldRepaints() {
    // Only the outermost end paints, when the count is back to 0 and a repaint was asked for; a
    // nested end going from 2 to 1 just returns.
    if (--repaintsHeld_ == 0 && std::exchange(repaintDue_, false)) repaint();
}

void TPaintBox::paint(Canvas& canvas) {
    runUserAction([&] {
        if (const auto handler = OnPaint) handler(canvas);
    });
}

}  // namespace tolvara
