/*
 * Records each handed-out row under its number, with its scale, and checks whether the table's
 * current rows all match those records.
 */
#include "session/handed_out_rows.h"

namespace tolvara {

void HandedOutRows::add(const MeasureResults& results, const std::vector<int>& indexes) {
    if (indexes.empty()) {
        // A later hand-out under the same number replaces the earlier record.
        for (const Measurement& row : results.rows) rows_[row.number] = {row, results.scaleOf(row)};
        return;
    }
    for (int i : indexes)
        if (i >= 0 && i < static_cast<int>(results.rows.size())) {
            const Measurement& row = results.rows[static_cast<std::size_t>(i)];
            rows_[row.number] = {row, results.scaleOf(row)};
        }
}

bool HandedOutRows::coverAll(const MeasureResults& results) const {
    for (const Measurement& row : results.rows) {
        const auto it = rows_.find(row.number);
        // A row whose scale was changed since fails here too; an empty table passes.
        if (it == rows_.end() || !(it->second.first == row) || !(it->second.second == results.scaleOf(row))) return false;
    }
    return true;
}

}  // namespace tolvara
