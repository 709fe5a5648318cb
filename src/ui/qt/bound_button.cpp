/*
 * Mirrors a TButton in a Qt push button: the caption is shown and refreshed on the control's
 * updates, and clicks are forwarded to it.
 */
#include "ui/qt/bound_button.h"

namespace tolvara {

BoundButton::BoundButton(TButton& control, QWidget* parent) : QPushButton(parent), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    showCaption();
    control_.onViewUpdate = [this] { showCaption(); };
    connect(this, &QPushButton::clicked, this, [this] { control_.userClick(); });
}

// Unhooks the refresh so the control cannot call into a destroyed widget.
BoundButton::~BoundButton() { control_.onViewUpdate = nullptr; }

void BoundButton::showCaption() { setText(QString::fromStdString(control_.caption())); }

}  // namespace tolvara
