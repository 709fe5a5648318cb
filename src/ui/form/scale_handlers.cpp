// The scale controls' handlers: the DPI field, the two scale radio buttons and
// the reset-scale button.
#include "picture/density_rule.h"
#include "ui/form/unit1.h"

namespace tolvara {

namespace {
// The two places where a failing scale computation is dropped without a word:
// the scale then keeps its previous value.
template <typename F>
void discardingErrors(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}
}  // namespace

void TForm1::setFieldToFileDensity(std::optional<int> stated) {
    // Known before the field shows it: the chain of handlers that may run
    // sees where the number came from.
    session.fileDensityShown(stated);
    SpinEdit1.setValue(stated.value_or(kDefaultDensityDpi));
}

// Each scale control starts a new history of presses (the session's commands
// say so).
void TForm1::SpinEdit1Change() {
    session.densityTyped(SpinEdit1.value());
    discardingErrors([this] {
        if (!(SpinEdit1.value() > 0)) return;
        RadioButton1.setChecked(true);           // runs RadioButton1Click when it was unchecked
        session.useDensity(SpinEdit1.value());  // the field is read again
    });
}

void TForm1::RadioButton1Click() {
    session.densityChosen();
    PaintBox1.repaint();
    if (RadioButton1.checked()) discardingErrors([this] { session.useDensity(SpinEdit1.value()); });
}

void TForm1::RadioButton2Click() {
    session.calibrationChosen(RadioButton2.checked());
    PaintBox1.repaint();
}

void TForm1::Button2Click() {
    session.resetCalibration();
    // The picture on display: the dialog may name a file that failed to open.
    if (!session.picturePath().empty()) setFieldToFileDensity(session.pictureDensity());
    // Back to the density scale even when the DPI field already showed the
    // file's density, so that a manual calibration is really reset.
    RadioButton1.setChecked(true);
    discardingErrors([this] { session.useDensity(SpinEdit1.value()); });
    PaintBox1.repaint();
}

}  // namespace tolvara
