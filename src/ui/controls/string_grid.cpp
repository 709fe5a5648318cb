#include "ui/controls/string_grid.h"

namespace tolvara {

void TStringGrid::setContents(std::vector<std::string> headers, std::vector<std::vector<std::string>> cells) {
    if (headers == headers_ && cells == cells_) return;
    headers_ = std::move(headers);
    cells_ = std::move(cells);
    viewChanged();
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
