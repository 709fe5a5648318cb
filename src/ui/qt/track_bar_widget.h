#pragma once
// The widget of a track bar: a horizontal slider. Every movement the slider
// makes (a step of a drag, a key, a wheel notch) reaches the control as one
// movement, even when the position stays; releasing the mouse or the key ends
// the action, which the control hears once more.
#include <QSlider>

#include "ui/controls/track_bar.h"

namespace tolvara {

class TrackBarWidget : public QSlider {
    Q_OBJECT
public:
    // Shows `control`'s range and position and follows its changes until
    // destroyed. The control must outlive the widget.
    TrackBarWidget(TTrackBar& control, QWidget* parent = nullptr);
    ~TrackBarWidget() override;

    // Shows the control's position again, without telling the control.
    void updateFromControl();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TTrackBar& control_;
    bool pressed_ = false;
};

}  // namespace tolvara
