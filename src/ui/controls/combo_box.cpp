/*
 * Holds a fixed item list and the selected index; code selections clamp the index and only tell
 * the view, while user selections go through the guard and then run OnChange.
 */
#include "ui/controls/combo_box.h"

#include <algorithm>

namespace tolvara {

TComboBox::TComboBox(std::string name, std::vector<std::string> items, int itemIndex)
    : Control(std::move(name)), items_(std::move(items)) {
    // With no items the upper bound is max(0, -1) = 0, so the index is 0 even though there is no
    // item.
    itemIndex_ = std::clamp(itemIndex, 0, std::max(0, static_cast<int>(items_.size()) - 1));
}

void TComboBox::setItemIndex(int i) {
    i = std::clamp(i, 0, std::max(0, static_cast<int>(items_.size()) - 1));
    if (i == itemIndex_) return;
    itemIndex_ = i;
    viewChanged();
}

void TComboBox::userSelect(int i) {
    if (i < 0 || i >= static_cast<int>(items_.size()) || i == itemIndex_) return;
    runUserAction([&] {
        itemIndex_ = i;
        viewChanged();
        if (const auto handler = OnChange) handler();
    });
}

}  // namespace tolvara
