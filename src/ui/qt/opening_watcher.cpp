#include "ui/qt/opening_watcher.h"

#include "ui/form/unit1.h"

namespace tolvara {

OpeningWatcher::OpeningWatcher(TForm1& form, QObject* parent) : QObject(parent), form_(form) {
    timer_.setInterval(kLookMs);
    connect(&timer_, &QTimer::timeout, this, &OpeningWatcher::tick);
    form_.onOpeningStarted = [this] {
        // The first look comes as soon as the loop turns: a small picture may
        // be decoded already.
        timer_.start();
        sinceRefresh_.start();
        QTimer::singleShot(0, this, &OpeningWatcher::tick);
    };
}

OpeningWatcher::~OpeningWatcher() { form_.onOpeningStarted = nullptr; }

void OpeningWatcher::tick() {
    const bool refresh = sinceRefresh_.elapsed() >= kRefreshMs;
    if (refresh) sinceRefresh_.restart();
    if (!form_.userAdvanceOpening(refresh)) timer_.stop();
}

}  // namespace tolvara
