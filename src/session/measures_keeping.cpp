// The session's side of the measures files: which rows go in the file of a
// picture, and the rows a file gives back.
#include <algorithm>

#include "common/file_name.h"
#include "session/measure_session.h"

namespace tolvara {

std::vector<int> MeasureSession::rowsOf(const std::string& path) const {
    const std::string name = fileNameOf(path);
    std::vector<int> rows;
    for (std::size_t i = 0; i < results_.rows.size(); ++i)
        if (results_.rows[i].picture == name) rows.push_back(static_cast<int>(i));
    return rows;
}

bool MeasureSession::measuresInTable(const std::string& path) const {
    const auto loaded = loadedNumbers_.find(path);
    if (loaded == loadedNumbers_.end()) return false;
    const std::string name = fileNameOf(path);
    // By number: numbers are kept for good, so a row of that number on that
    // picture is one the file gave.
    return std::any_of(results_.rows.begin(), results_.rows.end(), [&](const Measurement& row) {
        return row.picture == name &&
               std::find(loaded->second.begin(), loaded->second.end(), row.number) != loaded->second.end();
    });
}

void MeasureSession::addLoaded(const LoadedMeasures& loaded) {
    if (loaded.rows.empty()) return;
    // The next chain total is a new row, not one of these.
    results_.endChain();
    std::vector<int> ids;
    ids.reserve(loaded.scales.size());
    for (const Scale& scale : loaded.scales) ids.push_back(results_.addScale(scale));
    std::vector<int>& numbers = loadedNumbers_[picturePath_];
    numbers.clear();
    for (Measurement row : loaded.rows) {
        if (row.scaleId == kInForceScale) {
            if (!scaleId_) scaleId_ = results_.addScale(state_.echelle == kNoScale ? Scale::none() : scale_);
            row.scaleId = *scaleId_;
        } else {
            row.scaleId = ids.at(static_cast<std::size_t>(row.scaleId));
        }
        row.picture = fileNameOf(picturePath_);
        numbers.push_back(results_.add(std::move(row)));
    }
    // As they are in the file: closing need not ask about them.
    std::vector<int> added;
    for (std::size_t i = results_.rows.size() - loaded.rows.size(); i < results_.rows.size(); ++i)
        added.push_back(static_cast<int>(i));
    handedOut_.add(results_, added);
    notify({.measurements = true});
}

RecoveredSession MeasureSession::recoverable() const {
    RecoveredSession kept{results_, picturesShown_, picturePath_};
    kept.results.chainRow.reset();
    return kept;
}

void MeasureSession::restoreRecovered(RecoveredSession recovered) {
    history_.clear();
    results_ = std::move(recovered.results);
    results_.chainRow.reset();
    // The scale in force is kept anew by the next measurement.
    scaleId_.reset();
    for (auto& [path, picture] : recovered.pictures) {
        std::vector<int>& numbers = loadedNumbers_[path];
        numbers.clear();
        for (const Measurement& row : results_.rows)
            if (row.picture == picture.name) numbers.push_back(row.number);
        picturesShown_[path] = std::move(picture);
    }
    notify({.measurements = true});
}

}  // namespace tolvara
