#pragma once
// The marks of the results drawn on the picture, kept from one paint to the
// next: a paint after a drag's step, which changed one row, writes the label
// of that row alone again.
#include <string>
#include <vector>

#include "measure/results.h"
#include "view/results_overlay.h"

namespace tolvara {

class ResultMarksCache {
public:
    // What resultMarks gives for these arguments. `texts` must outlive the
    // cache's use of it (the language tables do).
    std::vector<ResultMark> marks(const MeasureResults& table, const std::string& picture,
                                  const std::vector<int>& selectedRows, const ResultsTexts& texts);

private:
    // A row's label as written for the row and the scale kept beside it.
    struct Kept {
        Measurement row;
        Scale scale;
        std::string label;
    };
    std::vector<Kept> kept_;  // by row index
    const ResultsTexts* texts_ = nullptr;
};

}  // namespace tolvara
