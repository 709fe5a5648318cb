// Taking presses on the picture back.
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::undoPress() {
    if (session.undo()) PaintBox1.repaint();
}

void TForm1::userUndoPress() {
    guard.run([this] { undoPress(); });
}

}  // namespace tolvara
