#include "ui/qt/radio_group_widget.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QGridLayout>

namespace tolvara {

RadioGroupWidget::RadioGroupWidget(TRadioGroup& control, QWidget* parent)
    : QGroupBox(parent), control_(control), group_(new QButtonGroup(this)) {
    setObjectName(QString::fromStdString(control.name()));
    // A click (or an arrow key) selects through the control, then the buttons show it.
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        control_.userSelect(index);
        updateFromControl();
    });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setSpacing(0);
    grid->setHorizontalSpacing(12);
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
        buttons_.append(button);
    }
    placeButtons();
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

void RadioGroupWidget::placeButtons() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const int columns = control_.columns();
    const auto count = static_cast<int>(buttons_.size());
    const int rows = (count + columns - 1) / columns;
    if (rows == placedRows_ && count == placedCount_) return;
    for (QRadioButton* button : buttons_) grid->removeWidget(button);
    for (int i = 0; i < count; ++i)
        // As wide as its caption: a click beside the text is not a click on the item.
        grid->addWidget(buttons_[i], i % rows, i / rows, Qt::AlignLeft);
    placedRows_ = rows;
    placedCount_ = count;
}

}  // namespace tolvara
