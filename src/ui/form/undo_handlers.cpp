// Taking presses on the picture back.
#include "ui/form/unit1.h"

namespace tolvara {

PressSnapshot TForm1::pressSnapshot() const {
    return PressSnapshot{unit.state, Label3.caption(), Label4.caption(), PaintBox1.pen(), results, scaleSource};
}

void TForm1::restorePressSnapshot(const PressSnapshot& snapshot) {
    unit.state = snapshot.state;
    Label3.setCaption(snapshot.label3);
    Label4.setCaption(snapshot.label4);
    PaintBox1.pen() = snapshot.pen;
    results = snapshot.results;
    setScaleSource(snapshot.scaleSource);
    showResults();
}

void TForm1::undoPress() {
    std::optional<PressSnapshot> before = pressHistory_.takeBack();
    if (!before) return;
    restorePressSnapshot(*before);
    PaintBox1.repaint();
}

void TForm1::userUndoPress() {
    guard.run([this] { undoPress(); });
}

}  // namespace tolvara
