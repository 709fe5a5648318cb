#pragma once
// The measurements the user has taken out of the window, by an export or a copy,
// as they were then: closing asks only about the others.
#include <map>
#include <utility>
#include <vector>

#include "measure/results.h"

namespace tolvara {

class HandedOutRows {
public:
    // The rows of `results` at `indexes` (every row when empty; indexes
    // outside the rows ignored) have been handed out as they are now.
    void add(const MeasureResults& results, const std::vector<int>& indexes);
    // Whether every row of `results` was handed out as it is now: a row
    // changed since (a chain's total that grew) or never handed out is not.
    bool coverAll(const MeasureResults& results) const;

private:
    // By row number: numbers are kept for good, and a row whose content is
    // not the one handed out under its number (numbering starts again after
    // a Clear) counts as new.
    // Each with the scale it was under then, by which its numbers were written.
    std::map<int, std::pair<Measurement, Scale>> rows_;
};

}  // namespace tolvara
