#pragma once
// The widget of a radio group: a titled frame with one radio button per item,
// in item order, down its columns. A click on an item selects it through the
// control; the buttons always show the control's selection, none included.
#include <QGroupBox>
#include <QList>

#include "ui/controls/radio_group.h"

class QButtonGroup;
class QRadioButton;

namespace tolvara {

class RadioGroupWidget : public QGroupBox {
    Q_OBJECT
public:
    // Shows `control`'s caption, items and selection and follows their
    // changes until destroyed. The control must outlive the widget.
    RadioGroupWidget(TRadioGroup& control, QWidget* parent = nullptr);
    ~RadioGroupWidget() override;

    // Shows the control again, without telling the control.
    void updateFromControl();

    const QList<QRadioButton*>& buttons() const { return buttons_; }

private:
    // Puts the buttons in the control's columns, when those changed.
    void placeButtons();

    TRadioGroup& control_;
    int placedRows_ = 0, placedCount_ = 0;
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

}  // namespace tolvara
