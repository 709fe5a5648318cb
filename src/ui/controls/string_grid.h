#pragma once
// A read-only grid of texts under a header row, whose rows the user selects,
// copies and deletes. The form writes what it shows; the view reports the
// user's selection with each action.
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/control.h"

namespace tolvara {

class TStringGrid : public Control {
public:
    using Control::Control;

    const std::vector<std::string>& headers() const { return headers_; }
    const std::vector<std::vector<std::string>>& cells() const { return cells_; }
    // Code action: replaces the headers and the rows, one vector of texts per row.
    void setContents(std::vector<std::string> headers, std::vector<std::vector<std::string>> cells);

    // The copy command on the selected rows (indexes into cells(); empty
    // when none is selected). Returns the text for the clipboard.
    std::function<std::string(const std::vector<int>& selectedRows)> OnCopy;
    // The delete key on the selected rows.
    std::function<void(const std::vector<int>& selectedRows)> OnDeleteRows;

    // User actions. userCopy returns OnCopy's text, or nothing when there is
    // no handler or it failed (its error then goes to the report).
    std::string userCopy(const std::vector<int>& selectedRows);
    void userDeleteRows(const std::vector<int>& selectedRows);

    // The rows selected (indexes into cells(), in table order). New contents
    // select nothing, as the view then shows.
    const std::vector<int>& selectedRows() const { return selectedRows_; }
    // Code action: selects these rows; onSelectionViewUpdate tells the view.
    void setSelectedRows(std::vector<int> rows);
    std::function<void()> onSelectionViewUpdate;
    // Runs after the user changed the selection.
    std::function<void()> OnSelectionChange;
    // User action: the view reports the rows now selected.
    void userSelectRows(std::vector<int> rows);

private:
    std::vector<int> selectedRows_;
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> cells_;
};

}  // namespace tolvara
