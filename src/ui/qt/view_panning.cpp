#include "ui/qt/view_panning.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace tolvara {

namespace {
QPoint scrollPosition(const QScrollArea& area) {
    return {area.horizontalScrollBar()->value(), area.verticalScrollBar()->value()};
}
}  // namespace

ViewPanning::ViewPanning(QWidget& view, QScrollArea& area) : QObject(&view), view_(view), area_(area) {
    view_.installEventFilter(this);
}

void ViewPanning::hold(bool held) {
    held_ = held;
    if (!held_) dragging_ = false;
    showPointer();
}

void ViewPanning::dragTo(QPoint pointer) {
    const QPoint moved = pointer - dragFrom_;
    // The picture follows the hand: the bars go the other way, and stop at
    // their ends.
    area_.horizontalScrollBar()->setValue(scrolledFrom_.x() - moved.x());
    area_.verticalScrollBar()->setValue(scrolledFrom_.y() - moved.y());
}

void ViewPanning::showPointer() {
    if (dragging_)
        view_.setCursor(Qt::ClosedHandCursor);
    else if (held_)
        view_.setCursor(Qt::OpenHandCursor);
    else
        view_.unsetCursor();
}

bool ViewPanning::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &view_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space) break;
            // The keyboard's repeats of a held key change nothing.
            if (!key->isAutoRepeat()) hold(event->type() == QEvent::KeyPress);
            return true;
        }
        case QEvent::FocusOut:
            // Space may come up elsewhere, never to be seen here.
            if (held_) hold(false);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (!held_) break;
            // Global positions: the view moves under the pointer as it scrolls.
            dragging_ = true;
            dragFrom_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            scrolledFrom_ = scrollPosition(area_);
            showPointer();
            return true;  // no point placed
        }
        case QEvent::MouseMove: {
            if (!dragging_) break;
            dragTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!held_ && !dragging_) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The last moves may come only with the release, when the
            // desktop sends moves faster than they are handled.
            if (dragging_) dragTo(mouse->globalPosition().toPoint());
            if (mouse->buttons() == Qt::NoButton) dragging_ = false;
            showPointer();
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tolvara
