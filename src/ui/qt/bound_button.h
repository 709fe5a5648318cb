#pragma once
// The widget of a push button control.
#include <QPushButton>

#include "ui/controls/simple_controls.h"

namespace tolvara {

// A push button named after `control`, showing its caption and clicking it,
// until destroyed. The control must outlive the widget.
class BoundButton : public QPushButton {
public:
    explicit BoundButton(TButton& control, QWidget* parent = nullptr);
    ~BoundButton() override;

private:
    void showCaption();
    TButton& control_;
};

}  // namespace tolvara
