// The scale controls' handlers: the DPI field, the two scale radio buttons and
// the reset-scale button; and where the scale in force came from.
#include "measure/number_text.h"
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

ScaleSource TForm1::densityOfFile(std::optional<int> stated) {
    if (stated) return ScaleSource::density(ScaleSource::Kind::FileDensity, *stated);
    return ScaleSource::density(ScaleSource::Kind::DefaultDensity, kDefaultDensityDpi);
}

ScaleSource TForm1::calibrationSource(int knownLength) const {
    return ScaleSource::calibration(knownLength, twoDecimalText(calibrationDistance(unit.state.s_echelle)));
}

void TForm1::setFieldToFileDensity(std::optional<int> stated) {
    // Known before the field shows it: the chain of handlers that may run
    // sees where the number came from.
    densitySource_ = densityOfFile(stated);
    SpinEdit1.setValue(stated.value_or(kDefaultDensityDpi));
}

void TForm1::setDensityScale() {
    unit.state.echelle = densityScale(SpinEdit1.value());
    setScaleSource(densitySource_);
    // The chain goes on at the new scale: its new total is a new result.
    results.endChain();
}

// Each scale control starts a new history of presses: they change the scale
// and the points outside any press, and a kept state would undo that.
void TForm1::SpinEdit1Change() {
    pressHistory_.clear();
    // A number that the file or the default did not put there was typed.
    if (SpinEdit1.value() != densitySource_.dpi) {
        densitySource_ = ScaleSource::density(ScaleSource::Kind::TypedDensity, SpinEdit1.value());
        showDefaultDensityMark();
    }
    discardingErrors([this] {
        if (!(SpinEdit1.value() > 0)) return;
        RadioButton1.setChecked(true);  // runs RadioButton1Click when it was unchecked
        setDensityScale();              // the field is read again
    });
}

void TForm1::RadioButton1Click() {
    pressHistory_.clear();
    unit.state.segments.clear();
    results.endChain();
    unit.state.unsetPoints();
    PaintBox1.repaint();
    Label4.setCaption("");
    if (RadioButton1.checked()) discardingErrors([this] { setDensityScale(); });
}

void TForm1::RadioButton2Click() {
    pressHistory_.clear();
    // Unlike the DPI button, the chain of Segments mode stays.
    unit.state.unsetPoints();
    PaintBox1.repaint();
    Label4.setCaption("");
    if (RadioButton2.checked()) {
        unit.state.echelle = unit.state.echelle2;
        if (unit.state.echelle == kNoScale) setScaleSource({});
        results.endChain();
    }
}

void TForm1::Button2Click() {
    pressHistory_.clear();
    unit.state.unsetCalibration();
    // The picture on display: the dialog may name a file that failed to open.
    if (!picturePath_.empty()) setFieldToFileDensity(unit.image.facts().statedDensityDpi);
    // Back to the density scale even when the DPI field already showed the
    // file's density, so that a manual calibration is really reset.
    RadioButton1.setChecked(true);
    discardingErrors([this] { setDensityScale(); });
    Label3.setCaption(std::string(kUncalibratedScaleText));
    PaintBox1.repaint();
}

}  // namespace tolvara
