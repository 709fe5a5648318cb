#include "ui/qt/scroll_box_widget.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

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
    QScrollBar* sideways = horizontalScrollBar();
    connect(sideways, &QScrollBar::valueChanged, this, [this](int value) {
        if (!showingControl_) control_.setHorzPosition(value);
    });
    connect(sideways, &QScrollBar::rangeChanged, this, [this] { updateFromControl(); });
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
    QScrollBar* sideways = horizontalScrollBar();
    if (bar->value() == control_.vertPosition() && sideways->value() == control_.horzPosition()) return;
    showingControl_ = true;
    bar->setValue(control_.vertPosition());
    sideways->setValue(control_.horzPosition());
    showingControl_ = false;
}

void ScrollBoxWidget::updateClientSize() {
    const QSize area = maximumViewportSize();
    control_.setAreaSize(area.width(), area.height());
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
        const QPoint angle = wheel->angleDelta();
        const QPoint global = wheel->globalPosition().toPoint();
        const TPoint at{global.x(), global.y()};
        // A diagonal movement (a touchpad) goes along its larger part.
        const bool sideways = std::abs(angle.x()) > std::abs(angle.y());
        bool handled = false;
        if (angle.isNull())
            return true;
        else if (wheel->modifiers() & Qt::ControlModifier)
            handled = control_.userZoomWheel(sideways ? angle.x() : angle.y(), at);
        else if (sideways)
            handled = control_.userSideWheel(angle.x(), at);
        else if (wheel->modifiers() & Qt::ShiftModifier)
            handled = control_.userSideWheel(angle.y(), at);
        else
            handled = control_.userWheel(angle.y(), at);
        updateFromControl();
        return handled;
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace tolvara
