// Taking presses on the picture back, and the steps taken back forward again.
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::undoPress() {
    // A drag under way ends where it is, one step, before it is taken back.
    drag_.reset();
    if (session.undo()) PaintBox1.repaint();
}

void TForm1::userUndoPress() {
    guard.run([this] { undoPress(); });
}

void TForm1::redoStep() {
    drag_.reset();
    if (session.redo()) PaintBox1.repaint();
}

void TForm1::userRedoStep() {
    guard.run([this] { redoStep(); });
}

}  // namespace tolvara
