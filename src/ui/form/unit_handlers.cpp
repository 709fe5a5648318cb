// The unit box: the unit of every length the window shows.
#include "ui/form/layout.h"
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::bindUnit() {
    for (const ControlPlacement& place : kUnitLayout)
        if (place.name == UnitBox.name()) UnitBox.setBounds(place.left, place.top, place.width, place.height);
    UnitBox.setParent(&GroupBox1);
    UnitBox.guard = &guard;
    UnitBox.OnChange = [this] { UnitBoxChange(); };
}

void TForm1::UnitBoxChange() {
    if (const std::optional<LengthUnit> unit = unitAt(UnitBox.itemIndex())) session.chooseUnit(*unit);
    // The labels drawn on the picture follow.
    PaintBox1.repaint();
}

}  // namespace tolvara
