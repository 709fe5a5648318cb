#include "ui/qt/combo_box_widget.h"

#include <QSignalBlocker>

namespace tolvara {

ComboBoxWidget::ComboBoxWidget(TComboBox& control, QWidget* parent) : QComboBox(parent), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    updateFromControl();
    // A choice (by the list, the keys or the wheel) selects through the control, then the box shows it.
    connect(this, &QComboBox::activated, this, [this](int index) {
        control_.userSelect(index);
        updateFromControl();
    });
    control_.onViewUpdate = [this] { updateFromControl(); };
}

ComboBoxWidget::~ComboBoxWidget() { control_.onViewUpdate = nullptr; }

void ComboBoxWidget::updateFromControl() {
    const QSignalBlocker block(this);
    const auto& items = control_.items();
    if (count() != static_cast<int>(items.size())) {
        clear();
        for (const std::string& item : items) addItem(QString::fromStdString(item));
    } else {
        for (int i = 0; i < count(); ++i) setItemText(i, QString::fromStdString(items[static_cast<std::size_t>(i)]));
    }
    setCurrentIndex(control_.itemIndex());
}

}  // namespace tolvara
