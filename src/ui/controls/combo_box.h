#pragma once
// The combo box: a closed list of items, one of which is selected.
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/control.h"

namespace tolvara {

class TComboBox : public Control {
public:
    // `itemIndex` as setItemIndex takes it; no event runs.
    TComboBox(std::string name, std::vector<std::string> items, int itemIndex);

    const std::vector<std::string>& items() const { return items_; }
    int itemIndex() const { return itemIndex_; }
    // Code action, runs no event: selects item i, kept within the items.
    void setItemIndex(int i);

    // Runs when the user selects an item other than the selected one.
    std::function<void()> OnChange;

    // User action: selects item i. Selecting the selected item, or an index
    // outside the items, does nothing.
    void userSelect(int i);

private:
    std::vector<std::string> items_;
    int itemIndex_ = 0;
};

}  // namespace tolvara
