#include "ui/qt/paint_box_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/qt/qt_canvas.h"

namespace tolvara {

namespace {
QColor viewBackground() { return QColor(kViewBackground.r, kViewBackground.g, kViewBackground.b); }
}  // namespace

PaintBoxWidget::PaintBoxWidget(TPaintBox& control, QWidget* parent) : QWidget(parent), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    // A press reads the spin edits as typed: the view must not take the focus
    // from them before the press, or they would clamp their text first. It
    // takes the keyboard once the press is handled (see press()), and stays
    // out of the Tab order.
    setFocusPolicy(Qt::NoFocus);
    // The background shows where the picture does not reach (its last column
    // and row, or everything before a picture is opened).
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, viewBackground());
    setPalette(palette);
    setAutoFillBackground(true);
    setMouseTracking(true);
    updateFromControl();
    control_.onViewUpdate = [this] { updateFromControl(); };
    // Synchronous, as the handlers expect: the marks are on screen before the
    // handler that asked goes on. A hidden or empty widget paints nothing.
    control_.repaintHook = [this] { repaint(); };
}

PaintBoxWidget::~PaintBoxWidget() {
    control_.onViewUpdate = nullptr;
    control_.repaintHook = nullptr;
}

void PaintBoxWidget::updateFromControl() {
    // The position within the scroll box belongs to the scroll area, which
    // moves the widget as it scrolls; only the size comes from the control.
    if (size() != QSize(control_.width(), control_.height())) resize(control_.width(), control_.height());
    if (control_.pointerShape() != shownShape_) {
        shownShape_ = control_.pointerShape();
        if (shownShape_ == PointerShape::Move)
            setCursor(Qt::SizeAllCursor);
        else
            unsetCursor();
    }
}

void PaintBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter, control_.pen(), viewBackground());
    // Guarded inside: an error of the paint handler goes to the error report.
    control_.paint(canvas);
}

void PaintBoxWidget::press(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const PointerPress how{.shift = (event->modifiers() & Qt::ShiftModifier) != 0};
    if (event->type() == QEvent::MouseButtonDblClick)
        control_.userDoubleClick(p.x(), p.y(), how);
    else
        control_.userMouseDown(p.x(), p.y(), how);
    event->accept();
    // The keys that act on the picture come here from now on. A spin edit
    // left for the view keeps its text as typed (SpinEditWidget).
    setFocus(Qt::MouseFocusReason);
}

void PaintBoxWidget::mousePressEvent(QMouseEvent* event) { press(event); }

void PaintBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) { press(event); }

void PaintBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    control_.userMouseUp(p.x(), p.y());
    event->accept();
}

void PaintBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    control_.userMouseMove(p.x(), p.y());
    event->accept();
}

void PaintBoxWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        control_.userDeleteKey();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    control_.userEnterKey();
    event->accept();
}

void PaintBoxWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    control_.userMouseLeave();
}

}  // namespace tolvara
