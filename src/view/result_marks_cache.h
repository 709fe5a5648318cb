#pragma once
// The marks of the results drawn on the picture, kept from one paint to the
// next: a paint after a drag's step, which changed one row, writes the label
// of that row alone again, and reuses the others' marks as they are.
#include <optional>
#include <string>
#include <vector>

#include "measure/results.h"
#include "view/results_overlay.h"

namespace tolvara {

class ResultMarksCache {
public:
    struct Marks {
        const std::vector<ResultMark>& still;  // every mark but the one apart
        const std::vector<ResultMark>& apart;  // the mark of the row apart, if drawn
    };
    // What resultMarks gives for these arguments, less the rows measured on
    // the picture turned otherwise than `turn`, the mark of the row at
    // `apartRow` (a drag's) apart from the others. Valid until the next call.
    // `texts` must outlive the cache's use of it (the language tables do).
    // The labels write lengths in `unit`.
    Marks marks(const MeasureResults& table, const std::string& picture, int turn,
                const std::vector<int>& selectedRows, const ResultsTexts& texts,
                std::optional<int> apartRow = std::nullopt, LengthUnit unit = LengthUnit::Millimetre);

private:
    // A row's label as written for the row and the scale kept beside it.
    struct Kept {
        Measurement row;
        Scale scale;
        std::string label;
    };
    std::vector<Kept> kept_;  // by row index
    const ResultsTexts* texts_ = nullptr;
    LengthUnit unit_ = LengthUnit::Millimetre;
    std::vector<ResultMark> still_, apart_;
};

}  // namespace tolvara
