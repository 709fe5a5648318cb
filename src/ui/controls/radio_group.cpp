/*
 * Holds the group's captions, selection and column count. Each code change is clamped into range
 * and told to the view only when a value actually changes; a user selection runs OnClick through
 * the guard.
 */
#include "ui/controls/radio_group.h"

#include <algorithm>

namespace tolvara {

TRadioGroup::TRadioGroup(std::string name, std::string caption, std::vector<std::string> items, int itemIndex)
    : CaptionedControl(std::move(name), std::move(caption)), items_(std::move(items)) {
    // With no items this is clamp(x, -1, -1), so the index is -1; with three items, 7 becomes 2
    // and -4 becomes -1.
    itemIndex_ = std::clamp(itemIndex, -1, static_cast<int>(items_.size()) - 1);
}

void TRadioGroup::setItem(int i, std::string caption) {
    if (i < 0 || i >= static_cast<int>(items_.size()) || items_[i] == caption) return;
    items_[i] = std::move(caption);
    viewChanged();
}

void TRadioGroup::setItemIndex(int i) {
    i = std::clamp(i, -1, static_cast<int>(items_.size()) - 1);
    if (i == itemIndex_) return;
    itemIndex_ = i;
    viewChanged();
}

void TRadioGroup::setColumns(int columns) {
    columns = std::max(columns, 1);
    if (columns == columns_) return;
    columns_ = columns;
    viewChanged();
}

void TRadioGroup::userSelect(int i) {
    if (i < 0 || i >= static_cast<int>(items_.size()) || i == itemIndex_) return;
    runUserAction([&] {
        itemIndex_ = i;
        viewChanged();
        if (const auto handler = OnClick) handler();
    });
}

}  // namespace tolvara
