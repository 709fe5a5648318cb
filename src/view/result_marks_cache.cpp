/*
 * Builds the result marks of one picture and turn, keeping each row's label with the row and scale
 * it was written for, so that a call writes labels again only for changed rows. The marks are
 * refilled in place in still_ and apart_, whose elements and strings are reused from call to call.
 */
#include "view/result_marks_cache.h"

#include <algorithm>

namespace tolvara {

namespace {
// The next mark of `marks`, the one there reused: its vector and string keep
// their storage.
ResultMark& nextMark(std::vector<ResultMark>& marks, std::size_t& used) {
    if (used == marks.size()) marks.emplace_back();
    return marks[used++];
}
}  // namespace

ResultMarksCache::Marks ResultMarksCache::marks(const MeasureResults& table, const std::string& picture, int turn,
                                                const std::vector<int>& selectedRows, const ResultsTexts& texts,
                                                std::optional<int> apartRow, LengthUnit unit) {
    // Another text table or unit changes every label, so all kept labels are dropped.
    if (texts_ != &texts || unit_ != unit) kept_.clear();
    texts_ = &texts;
    unit_ = unit;
    // Indexed like table.rows; slots of rows on other pictures or turns stay untouched.
    kept_.resize(table.rows.size());
    std::size_t still = 0, apart = 0;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Measurement& row = table.rows[i];
        if (row.picture != picture || row.turn != turn) continue;
        Kept& kept = kept_[i];
        const Scale& scale = table.scaleOf(row);
        // An empty label marks a slot never written or just cleared; otherwise the label is
        // written again only when the row or its scale differs from the kept copies.
        if (kept.label.empty() || !(kept.row == row) || !(kept.scale == scale)) {
            kept.label = resultLabel(table, row, texts, unit);
            kept.row = row;
            kept.scale = scale;
        }
        const bool isApart = apartRow && *apartRow == static_cast<int>(i);
        ResultMark& mark = isApart ? nextMark(apart_, apart) : nextMark(still_, still);
        mark.rowIndex = static_cast<int>(i);
        mark.mode = row.mode;
        if (mark.points != row.points) mark.points = row.points;
        if (mark.label != kept.label) mark.label = kept.label;
        mark.selected = std::find(selectedRows.begin(), selectedRows.end(), static_cast<int>(i)) != selectedRows.end();
    }
    // Drops marks left over from a call that drew more rows.
    still_.resize(still);
    apart_.resize(apart);
    return Marks{still_, apart_};
}

}  // namespace tolvara
