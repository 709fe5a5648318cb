#pragma once
// The widget of the paint box: the picture view. Its paint event hands a
// canvas on the widget's painter to the control, whose paint handler draws
// the picture and the marks; the control's repaint asks the widget for a
// synchronous repaint. Any mouse button pressed on it is a press of the
// control; a double click counts as a second press. A press gives it the
// keyboard, for the keys that act on the picture (Enter, Delete). The
// release of the button goes to the control too, and the pointer takes the
// shape the control asks for.
#include <QWidget>

#include "ui/controls/paint_box.h"

namespace tolvara {

class PaintBoxWidget : public QWidget {
    Q_OBJECT
public:
    // Takes `control`'s size and paints through it until destroyed. The
    // control must outlive the widget.
    PaintBoxWidget(TPaintBox& control, QWidget* parent = nullptr);
    ~PaintBoxWidget() override;

    // Takes the control's size again, without telling the control.
    void updateFromControl();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The pointer's moves over the view and its leaving, with no button held too.
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(QMouseEvent* event);

    TPaintBox& control_;
    // The pointer's shape last taken from the control: the view's panning
    // sets its own hands in between.
    PointerShape shownShape_ = PointerShape::Arrow;
};

}  // namespace tolvara
