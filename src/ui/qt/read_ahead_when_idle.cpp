#include "ui/qt/read_ahead_when_idle.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "ui/form/unit1.h"

namespace tolvara {

ReadAheadWhenIdle::ReadAheadWhenIdle(TForm1& form, QObject* parent) : QObject(parent), form_(form) {
    idle_.setSingleShot(true);
    idle_.setInterval(TForm1::kReadAheadIdleMs);
    connect(&idle_, &QTimer::timeout, this, &ReadAheadWhenIdle::idle);
    QCoreApplication::instance()->installEventFilter(this);
    idle_.start();
}

ReadAheadWhenIdle::~ReadAheadWhenIdle() { QCoreApplication::instance()->removeEventFilter(this); }

bool ReadAheadWhenIdle::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            // A pointer that only passes over the window is no work being done.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Drop:
            idle_.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void ReadAheadWhenIdle::idle() {
    // Idle since the picture on display was decoded, not only since the
    // user's last action; and a picture may be on its way with no action
    // (the command line's).
    if (form_.openingInProgress() || form_.session.picturePath().empty()) {
        idle_.start();
        return;
    }
    form_.userReadAhead();
}

}  // namespace tolvara
