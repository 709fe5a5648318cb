#include "ui/qt/track_bar_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace tolvara {

namespace {
// The keys that move a slider.
bool movesSlider(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}
}  // namespace

TrackBarWidget::TrackBarWidget(TTrackBar& control, QWidget* parent) : QSlider(Qt::Horizontal, parent), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    setRange(control.minValue(), control.maxValue());
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(2);
    updateFromControl();
    // actionTriggered comes once per movement, with the new position already
    // in sliderPosition() and before valueChanged, which would stay silent
    // when the position does not change.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction) return;
        control_.userMoveTo(sliderPosition());
        updateFromControl();
    });
    control_.onViewUpdate = [this] { updateFromControl(); };
}

TrackBarWidget::~TrackBarWidget() { control_.onViewUpdate = nullptr; }

void TrackBarWidget::updateFromControl() {
    const QSignalBlocker block(this);
    setValue(control_.position());
    setSliderPosition(control_.position());
}

void TrackBarWidget::mousePressEvent(QMouseEvent* event) {
    QSlider::mousePressEvent(event);
    pressed_ = true;
}

void TrackBarWidget::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (!pressed_) return;
    pressed_ = false;
    control_.userEndAction();
    updateFromControl();
}

void TrackBarWidget::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    if (event->isAutoRepeat() || !movesSlider(event->key())) return;
    control_.userEndAction();
    updateFromControl();
}

void TrackBarWidget::wheelEvent(QWheelEvent* event) {
    const int before = control_.position();
    QSlider::wheelEvent(event);
    // A notch the slider took ends its action at once; one it ignored (at an
    // end of the range) goes on to the parent.
    if (event->isAccepted() || control_.position() != before) {
        control_.userEndAction();
        updateFromControl();
    }
}

}  // namespace tolvara
