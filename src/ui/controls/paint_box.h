#pragma once
// The paint box: a rectangle the program draws itself, through OnPaint.
// A repaint is synchronous: when repaint() returns, OnPaint has run.
#include <functional>
#include <string>

#include "ui/controls/control.h"
#include "view/canvas.h"

namespace tolvara {

// How a press on the box was made.
struct PointerPress {
    bool shift = false;  // Shift held
};

// The pointer's shape over the box.
enum class PointerShape { Arrow, Move };

class TPaintBox : public Control {
public:
    explicit TPaintBox(std::string name);

    void setSize(int width, int height) { setBounds(left(), top(), width, height); }

    // Draws the box's content on `canvas`.
    std::function<void(Canvas& canvas)> OnPaint;
    // A press of any mouse button at (x, y) in the box's pixels.
    std::function<void(int x, int y)> OnMouseDown;
    // The second press of a double click at (x, y); unset, it is one more
    // OnMouseDown.
    std::function<void(int x, int y)> OnDoubleClick;
    // The pointer moved to (x, y) over the box; it left the box.
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void()> OnMouseLeave;
    // Enter (or Return) with the keyboard on the box.
    std::function<void()> OnEnterKey;
    // The button pressed on the box released at (x, y), which may lie
    // outside it: the box keeps the pointer while a button is held.
    std::function<void(int x, int y)> OnMouseUp;
    // Delete with the keyboard on the box.
    std::function<void()> OnDeleteKey;

    // How the press under way, or the last one, was made.
    const PointerPress& lastPress() const { return lastPress_; }
    // The pointer's shape over the box; the view shows it.
    PointerShape pointerShape() const { return pointerShape_; }
    void setPointerShape(PointerShape shape);

    // User action: a press of any button (a double click is two presses).
    // Ignored when the box has no area (width or height 0): nothing there can
    // be pressed.
    void userMouseDown(int x, int y, PointerPress how = {});
    // User action: the button released, wherever the pointer is.
    void userMouseUp(int x, int y);
    // User action: Delete pressed while the box has the keyboard.
    void userDeleteKey();
    // User action: the second press of a double click; ignored as a press is.
    void userDoubleClick(int x, int y, PointerPress how = {});
    // User actions: the pointer moved over the box, or left it.
    void userMouseMove(int x, int y);
    void userMouseLeave();
    // User action: Enter or Return pressed while the box has the keyboard.
    void userEnterKey();

    // Paints the box now and returns when the paint is done, through the
    // view's repaintHook (its paint event then calls paint()); nothing
    // without a view.
    void repaint();
    // Runs `steps` with the box's repaints held: a repaint() they ask for
    // only notes that one is due, and the box paints once when the outermost
    // such call ends (or throws), showing the end state rather than each
    // step's. For a handler made of steps that each repaint.
    void repaintOnceAfter(const std::function<void()>& steps);
    // Runs after every repaint() (what the box shows may have changed), once
    // the paint is done.
    std::function<void()> AfterRepaint;
    // The view's synchronous repaint (QWidget::repaint in the program).
    std::function<void()> repaintHook;

    // The paint event: runs OnPaint on `canvas`. Like every message the
    // window dispatches, it runs through the guard: an error of OnPaint is
    // reported there, and a handler that asked for the repaint carries on.
    void paint(Canvas& canvas);

    // The pen the canvas keeps from one paint to the next: the view's canvas
    // starts each paint with it and leaves its changes in it.
    CanvasPen& pen() { return *pen_; }
    const CanvasPen& pen() const { return *pen_; }
    // Keeps that pen in `pen` from now on (the box's own until then), where
    // whoever owns the drawing keeps it; `pen` must outlive the box.
    void keepPenIn(CanvasPen& pen) { pen_ = &pen; }

private:
    void endHeldRepaints();

    CanvasPen ownPen_;
    CanvasPen* pen_ = &ownPen_;
    int repaintsHeld_ = 0;
    PointerPress lastPress_;
    PointerShape pointerShape_ = PointerShape::Arrow;
    bool repaintDue_ = false;
};

}  // namespace tolvara
