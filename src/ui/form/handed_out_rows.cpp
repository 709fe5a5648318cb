#include "ui/form/handed_out_rows.h"

namespace tolvara {

void HandedOutRows::add(const MeasureResults& results, const std::vector<int>& indexes) {
    // An empty index list hands out every row; otherwise an index outside the rows is skipped.
    if (indexes.empty()) {
        for (const ResultRow& row : results.rows) rows_[row.number] = row;
        return;
    }
    for (int i : indexes)
        if (i >= 0 && i < static_cast<int>(results.rows.size())) {
            const ResultRow& row = results.rows[static_cast<std::size_t>(i)];
            rows_[row.number] = row;
        }
}

// Every row must have a recorded copy with its number that compares equal. Empty results count as
// covered.
bool HandedOutRows::coverAll(const MeasureResults& results) const {
    for (const ResultRow& row : results.rows) {
        const auto it = rows_.find(row.number);
        if (it == rows_.end() || !(it->second == row)) return false;
    }
    return true;
}

}  // namespace tolvara
