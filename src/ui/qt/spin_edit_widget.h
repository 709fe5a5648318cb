#pragma once
// The widget of an integer spin edit. The control holds the text and reads the
// number from it; this widget only shows that text and hands the user's edits
// back as they are, so what is typed is what the program reads, in range or not
// (a QSpinBox would clamp and re-format it).
#include <QAbstractSpinBox>

#include "ui/controls/spin_edit.h"

namespace tolvara {

class SpinEditWidget : public QAbstractSpinBox {
    Q_OBJECT
public:
    // Shows `control`'s text and follows its changes until destroyed. The
    // control must outlive the widget.
    SpinEditWidget(TSpinEdit& control, QWidget* parent = nullptr);
    ~SpinEditWidget() override;

    // Shows the control's text again, without telling the control.
    void updateFromControl();

    // The arrow buttons and the up and down keys: one step of the control per
    // call. The page keys and the wheel do not step the field, as in a plain
    // edit box.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    // Typed characters are filtered as the control's keystrokes are: digits,
    // "+", "-" and the decimal separator; shortcuts (paste, select all...) pass.
    void keyPressEvent(QKeyEvent* event) override;
    // Leaving the field for another control clamps its number (the control's
    // userLoseFocus); the focus going to another window, or to the picture
    // view after a press on it, does not.
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TSpinEdit& control_;
};

}  // namespace tolvara
