#include "session/press_history.h"

#include <utility>

namespace tolvara {

void PressHistory::record(SessionSnapshot before, const SessionSnapshot& after) {
    if (before == after) return;
    before_.push_back(std::move(before));
}

std::optional<SessionSnapshot> PressHistory::takeBack() {
    if (before_.empty()) return std::nullopt;
    std::optional<SessionSnapshot> last = std::move(before_.back());
    before_.pop_back();
    return last;
}

}  // namespace tolvara
