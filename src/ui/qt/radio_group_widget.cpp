#include "ui/qt/radio_group_widget.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tolvara {

RadioGroupWidget::RadioGroupWidget(TRadioGroup& control, QWidget* parent)
    : QGroupBox(parent), control_(control), group_(new QButtonGroup(this)) {
    setObjectName(QString::fromStdString(control.name()));
    // A click (or an arrow key) selects through the control, then the buttons show it.
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        control_.userSelect(index);
        updateFromControl();
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 2, 8, 2);
    column->setSpacing(0);
    updateFromControl();
    control_.onViewUpdate = [this] { updateFromControl(); };
}

RadioGroupWidget::~RadioGroupWidget() { control_.onViewUpdate = nullptr; }

void RadioGroupWidget::updateFromControl() {
    setTitle(QString::fromStdString(control_.caption()));
    const auto& items = control_.items();
    // The items' number does not change in this program, but a group is
    // shown right whatever it holds.
    while (buttons_.size() > static_cast<qsizetype>(items.size())) delete buttons_.takeLast();
    while (buttons_.size() < static_cast<qsizetype>(items.size())) {
        const int index = static_cast<int>(buttons_.size());
        auto* button = new QRadioButton(this);
        button->setObjectName(objectName() + QStringLiteral("_item") + QString::number(index));
        group_->addButton(button, index);
        // As wide as its caption: a click beside the text is not a click on the item.
        static_cast<QVBoxLayout*>(layout())->addWidget(button, 0, Qt::AlignLeft);
        buttons_.append(button);
    }
    // An exclusive group cannot show "none selected": exclusion is lifted while
    // the control's selection is copied.
    group_->setExclusive(false);
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        QRadioButton* button = buttons_[i];
        const QSignalBlocker block(button);
        button->setText(QString::fromStdString(items[static_cast<std::size_t>(i)]));
        button->setChecked(i == control_.itemIndex());
    }
    group_->setExclusive(true);
}

}  // namespace tolvara
