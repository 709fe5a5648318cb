#include "view/result_marks_cache.h"

#include <algorithm>

namespace tolvara {

std::vector<ResultMark> ResultMarksCache::marks(const MeasureResults& table, const std::string& picture,
                                                const std::vector<int>& selectedRows, const ResultsTexts& texts) {
    if (texts_ != &texts) kept_.clear();
    texts_ = &texts;
    kept_.resize(table.rows.size());
    std::vector<ResultMark> marks;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Measurement& row = table.rows[i];
        if (row.picture != picture) continue;
        Kept& kept = kept_[i];
        const Scale& scale = table.scaleOf(row);
        if (kept.label.empty() || !(kept.row == row) || !(kept.scale == scale)) {
            kept.label = resultLabel(table, row, texts);
            kept.row = row;
            kept.scale = scale;
        }
        ResultMark mark;
        mark.rowIndex = static_cast<int>(i);
        mark.mode = row.mode;
        mark.points = row.points;
        mark.label = kept.label;
        mark.selected = std::find(selectedRows.begin(), selectedRows.end(), static_cast<int>(i)) != selectedRows.end();
        marks.push_back(std::move(mark));
    }
    return marks;
}

}  // namespace tolvara
