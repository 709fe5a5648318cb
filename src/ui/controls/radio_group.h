#pragma once
// The radio group: a frame of exclusive items, of which one (or none) is
// selected, in one column or more.
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/simple_controls.h"

namespace tolvara {

class TRadioGroup : public CaptionedControl {
public:
    // `itemIndex` as setItemIndex takes it; no event runs.
    TRadioGroup(std::string name, std::string caption, std::vector<std::string> items, int itemIndex);

    const std::vector<std::string>& items() const { return items_; }
    // Replaces item i's caption in place: the number of items and the
    // selection stay, no event runs. An index outside the items is ignored.
    void setItem(int i, std::string caption);

    // The selected item, -1 when none.
    int itemIndex() const { return itemIndex_; }
    // Code action, runs no event: selects item i; below -1 is taken as -1
    // (no selection), past the last item as the last item.
    void setItemIndex(int i);

    // The items stand in this many columns, filled one after the other from
    // the top (at least 1).
    int columns() const { return columns_; }
    void setColumns(int columns);

    // Runs when the user selects an item other than the selected one.
    std::function<void()> OnClick;

    // User action: selects item i. Selecting the selected item, or an index
    // outside the items, does nothing.
    void userSelect(int i);

private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

}  // namespace tolvara
