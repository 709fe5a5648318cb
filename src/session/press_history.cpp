/*
 * Keeps undo and redo snapshots on two stacks, newest last, and moves one across with each
 * takeBack or bringBack.
 */
#include "session/press_history.h"

#include <utility>

namespace tolvara {

void PressHistory::record(SessionSnapshot before, const SessionSnapshot& after) {
    // An unchanged session keeps no step and leaves the redo steps as they are.
    if (before == after) return;
    before_.push_back(std::move(before));
    after_.clear();
}

namespace {
// The newest of `from`, `now` pushed onto `to` in its place.
std::optional<SessionSnapshot> swapNewest(std::vector<SessionSnapshot>& from, std::vector<SessionSnapshot>& to,
                                          SessionSnapshot now) {
    // With nothing to take, `now` is not kept either, so the other stack does not grow.
    if (from.empty()) return std::nullopt;
    std::optional<SessionSnapshot> last = std::move(from.back());
    from.pop_back();
    to.push_back(std::move(now));
    return last;
}
}  // namespace

std::optional<SessionSnapshot> PressHistory::takeBack(SessionSnapshot now) {
    return swapNewest(before_, after_, std::move(now));
}

std::optional<SessionSnapshot> PressHistory::bringBack(SessionSnapshot now) {
    return swapNewest(after_, before_, std::move(now));
}

}  // namespace tolvara
