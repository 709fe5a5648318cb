#include "ui/qt/opening_watcher.h"

#include <utility>

namespace tolvara {

OpeningWatcher::OpeningWatcher(std::function<bool(bool refresh)> advance) : advance_(std::move(advance)) {
    timer_.setInterval(kLookMs);
    connect(&timer_, &QTimer::timeout, this, &OpeningWatcher::tick);
}

void OpeningWatcher::start() {
    // The first look comes as soon as the loop turns: a small picture may
    // be decoded already.
    timer_.start();
    sinceRefresh_.start();
    QTimer::singleShot(0, this, &OpeningWatcher::tick);
}

void OpeningWatcher::wake() { QMetaObject::invokeMethod(this, &OpeningWatcher::tick, Qt::QueuedConnection); }

void OpeningWatcher::tick() {
    const bool refresh = sinceRefresh_.elapsed() >= kRefreshMs;
    if (refresh) sinceRefresh_.restart();
    if (!advance_(refresh)) timer_.stop();
}

}  // namespace tolvara
