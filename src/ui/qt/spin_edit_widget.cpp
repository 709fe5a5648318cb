#include "ui/qt/spin_edit_widget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace tolvara {

namespace {
// A key that types text: printable characters with no command modifier.
bool typesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}
}  // namespace

SpinEditWidget::SpinEditWidget(TSpinEdit& control, QWidget* parent) : QAbstractSpinBox(parent), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    // Every edit goes to the control as it happens: its change handler runs
    // per keystroke, as the program expects.
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    updateFromControl();
    // textEdited, not textChanged: only the user's edits feed the control, so
    // showing the control's own text cannot come back to it.
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { control_.userEditText(text.toStdString()); });
    control_.onViewUpdate = [this] { updateFromControl(); };
}

SpinEditWidget::~SpinEditWidget() { control_.onViewUpdate = nullptr; }

void SpinEditWidget::updateFromControl() {
    const QString text = QString::fromStdString(control_.text());
    if (lineEdit()->text() == text) return;
    const QSignalBlocker blockEdit(lineEdit());
    const QSignalBlocker blockSelf(this);
    lineEdit()->setText(text);
}

void SpinEditWidget::stepBy(int steps) { control_.userStep(steps); }

QAbstractSpinBox::StepEnabled SpinEditWidget::stepEnabled() const {
    // The control clamps each step into its range; the arrows never grey out,
    // as a text out of range still steps from the number it reads.
    return StepUpEnabled | StepDownEnabled;
}

void SpinEditWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    if (typesText(*event) && !TSpinEdit::acceptsKeystroke(event->text().toStdString())) {
        event->accept();  // swallowed: the key types nothing
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEditWidget::wheelEvent(QWheelEvent* event) { event->ignore(); }

void SpinEditWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    // Only a move of the focus to another control of the window leaves the
    // field: another window coming up (an error report, the open dialog, a
    // menu) or the user switching applications does not, so a number typed
    // out of range stays as typed behind the message it caused.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    // Nor does the picture view, which takes the keys after a press but is no
    // control of its own (it never takes the focus by itself): presses read
    // the number as typed, and the next still must. Qt names the widget that
    // has the focus now before telling the old one.
    const QWidget* now = QApplication::focusWidget();
    if (now && now->focusPolicy() == Qt::NoFocus) return;
    control_.userLoseFocus();
}

}  // namespace tolvara
