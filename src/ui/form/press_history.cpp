/*
 * Stacks the window state from before each press that changed something; takeBack pops the newest,
 * and gives none once empty.
 */
#include "ui/form/press_history.h"

#include <utility>

namespace tolvara {

void PressHistory::record(PressSnapshot before, const PressSnapshot& after) {
    if (before == after) return;
    before_.push_back(std::move(before));
}

std::optional<PressSnapshot> PressHistory::takeBack() {
    if (before_.empty()) return std::nullopt;
    std::optional<PressSnapshot> last = std::move(before_.back());
    before_.pop_back();
    return last;
}

}  // namespace tolvara
