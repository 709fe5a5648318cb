#include "ui/qt/scroll_box_widget.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "view/canvas.h"

namespace tolvara {

ScrollBoxWidget::ScrollBoxWidget(TScrollBox& control, QWidget* parent) : QScrollArea(parent), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Neither the area nor its bars take the focus on a click: a number just
    // typed into a spin edit must stay as typed for the next press.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // One line of the bar is the control's line.
    verticalScrollBar()->setSingleStep(TScrollBox::kLineIncrement);
    horizontalScrollBar()->setSingleStep(TScrollBox::kLineIncrement);

    // The view's own colour all around the picture: the empty view at
    // start-up, and the area beyond a small picture, show no seam.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, QColor(kViewBackground.r, kViewBackground.g, kViewBackground.b));
    viewport()->setPalette(palette);

    installEventFilter(this);
    viewport()->installEventFilter(this);

    control_.screenToClient = [this](TPoint screen) {
        const QPoint p = viewport()->mapFromGlobal(QPoint(screen.X, screen.Y));
        return TPoint{p.x(), p.y()};
    };
    control_.onViewUpdate = [this] { updateFromControl(); };

    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!showingControl_) control_.setVertPosition(value);
    });
    // A new content size changes the bar's range after the control has taken
    // its position into its own range: show the control's position again.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { updateFromControl(); });
    updateClientSize();
    updateFromControl();
}

ScrollBoxWidget::~ScrollBoxWidget() {
    removeEventFilter(this);
    viewport()->removeEventFilter(this);
    control_.onViewUpdate = nullptr;
    control_.screenToClient = [](TPoint p) { return p; };
}

void ScrollBoxWidget::updateFromControl() {
    QScrollBar* bar = verticalScrollBar();
    if (bar->value() == control_.vertPosition()) return;
    showingControl_ = true;
    bar->setValue(control_.vertPosition());
    showingControl_ = false;
}

void ScrollBoxWidget::updateClientSize() {
    control_.setClientSize(viewport()->width(), viewport()->height());
}

void ScrollBoxWidget::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateClientSize();
}

bool ScrollBoxWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Resize) {
        // Scroll bars appearing or going change the client area.
        updateClientSize();
        return QScrollArea::eventFilter(watched, event);
    }
    if ((watched == this || watched == viewport()) && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // Only the vertical wheel scrolls; a horizontal one does nothing here.
        if (delta == 0) return true;
        const QPoint global = wheel->globalPosition().toPoint();
        const bool handled = control_.userWheel(delta, TPoint{global.x(), global.y()});
        updateFromControl();
        return handled;
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace tolvara
