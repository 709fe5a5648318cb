#pragma once
// The widget of the scroll box: a scroll area holding the picture view at its
// top-left corner. The control and the vertical scroll bar keep the same
// position both ways, the control knows the viewport's size as its client
// area, and the wheel goes to the control's wheel handlers: the plain
// vertical wheel, the wheel with Ctrl (zoom), and the sideways wheel (Shift
// held, or a horizontal wheel). Both scroll bars follow the control.
#include <QScrollArea>

#include "ui/controls/scroll_box.h"

namespace tolvara {

class ScrollBoxWidget : public QScrollArea {
    Q_OBJECT
public:
    // Follows `control` until destroyed. The control must outlive the widget.
    ScrollBoxWidget(TScrollBox& control, QWidget* parent = nullptr);
    ~ScrollBoxWidget() override;

    // Shows the control's vertical position again, without telling the control.
    void updateFromControl();

protected:
    // Wheel events of the area and of its viewport (where those of the
    // picture view arrive, the view ignoring them).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateClientSize();

    TScrollBox& control_;
    // Set while the scroll bar is moved to the control's position, so that
    // its own change signal does not come back as a scroll of the user's.
    bool showingControl_ = false;
};

}  // namespace tolvara
