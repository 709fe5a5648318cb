#pragma once
// The widget of a combo box: its items in a drop-down list. A choice of the
// user selects through the control; the widget always shows the control's
// selection.
#include <QComboBox>

#include "ui/controls/combo_box.h"

namespace tolvara {

class ComboBoxWidget : public QComboBox {
    Q_OBJECT
public:
    // Shows `control`'s items and selection and follows their changes until
    // destroyed. The control must outlive the widget.
    ComboBoxWidget(TComboBox& control, QWidget* parent = nullptr);
    ~ComboBoxWidget() override;

    // Shows the control again, without telling the control.
    void updateFromControl();

private:
    TComboBox& control_;
};

}  // namespace tolvara
