/*
 * Holds the grid's texts and its selection. Code and user selections are both normalised by
 * inTableOrder and take effect only when the result differs from the current one. Copy and delete
 * pass the view's rows to the form's handlers inside runUserAction.
 */
#include "ui/controls/string_grid.h"

#include <algorithm>

namespace tolvara {

void TStringGrid::setContents(std::vector<std::string> headers, std::vector<std::vector<std::string>> cells) {
    if (headers == headers_ && cells == cells_) return;
    headers_ = std::move(headers);
    cells_ = std::move(cells);
    // Old indexes may now point at other rows or at none, so the selection empties, and no
    // selection callback runs here.
    selectedRows_.clear();
    viewChanged();
}

namespace {
// With rowCount 3, {2, -1, 0, 2, 5} sorts to {-1, 0, 2, 2, 5}, loses the duplicate 2, then loses
// -1 and 5, giving {0, 2}.
std::vector<int> inTableOrder(std::vector<int> rows, std::size_t rowCount) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [rowCount](int r) { return r < 0 || static_cast<std::size_t>(r) >= rowCount; });
    return rows;
}
}  // namespace

void TStringGrid::setSelectedRows(std::vector<int> rows) {
    rows = inTableOrder(std::move(rows), cells_.size());
    if (rows == selectedRows_) return;
    selectedRows_ = std::move(rows);
    if (onSelectionViewUpdate) onSelectionViewUpdate();
}

void TStringGrid::userSelectRows(std::vector<int> rows) {
    rows = inTableOrder(std::move(rows), cells_.size());
    if (rows == selectedRows_) return;
    // Stored before the handler runs, so the selection stands even if OnSelectionChange throws.
    selectedRows_ = std::move(rows);
    runUserAction([&] {
        if (const auto handler = OnSelectionChange) handler();
    });
}

std::string TStringGrid::userCopy(const std::vector<int>& selectedRows) {
    std::string text;
    runUserAction([&] {
        if (const auto handler = OnCopy) text = handler(selectedRows);
    });
    return text;
}

void TStringGrid::userDeleteRows(const std::vector<int>& selectedRows) {
    runUserAction([&] {
        if (const auto handler = OnDeleteRows) handler(selectedRows);
    });
}

}  // namespace tolvara
