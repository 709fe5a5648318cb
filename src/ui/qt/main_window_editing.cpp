// The keys that edit the results drawn on the picture, window-wide.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"

namespace tolvara {

namespace {
// A field the user types text into keeps its arrow keys and Escape.
bool isTextField(const QWidget* w) {
    // Walks up from the focused widget through its parents, so the inner line edit of a spin box
    // still counts as a text field; a null widget, when nothing has the keyboard, gives false.
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return true;
    return false;
}
}  // namespace

bool MainWindow::editingKey(const QKeyEvent& key) {
    // With no handle selected, or a text field holding the keyboard, false lets the key go its
    // usual way.
    if (!form_.handleSelected() || isTextField(QApplication::focusWidget())) return false;
    // Keypad arrows carry KeypadModifier; masking it makes them act as the plain ones. Only no
    // modifier or Shift go on, Shift making the nudge fast: Shift+Left calls userNudgeHandle(-1,
    // 0, true).
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return false;
    const bool fast = modifiers == Qt::ShiftModifier;
    switch (key.key()) {
        case Qt::Key_Left: form_.userNudgeHandle(-1, 0, fast); return true;
        case Qt::Key_Right: form_.userNudgeHandle(1, 0, fast); return true;
        case Qt::Key_Up: form_.userNudgeHandle(0, -1, fast); return true;
        case Qt::Key_Down: form_.userNudgeHandle(0, 1, fast); return true;
        case Qt::Key_Escape:
            // Shift+Escape keeps the selection and is left to other widgets.
            if (fast) return false;
            form_.userDropHandleSelection();
            return true;
        default: return false;
    }
}

}  // namespace tolvara
