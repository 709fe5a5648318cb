#pragma once
// The widget of the loupe: a lens standing over the picture view, a child of
// the window so that it is never cut by the scroll area's edges. The pointer
// passes through it: presses and moves reach the view under it.
#include <QWidget>

#include "ui/controls/loupe.h"

namespace tolvara {

class LoupeWidget : public QWidget {
    Q_OBJECT
public:
    // Placed over `viewport` (the scroll box's client area, where the
    // control's position counts from). The control must outlive the widget.
    LoupeWidget(TLoupe& control, QWidget* viewport, QWidget* window);
    ~LoupeWidget() override;

    void updateFromControl();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLoupe& control_;
    QWidget* viewport_;
};

}  // namespace tolvara
