#include "ui/qt/opening_watcher.h"

#include "ui/form/unit1.h"

namespace tolvara {

OpeningWatcher::OpeningWatcher(TForm1& form, QObject* parent)
    : QObject(parent), form_(form), wake_(std::make_shared<Wake>()) {
    wake_->watcher = this;
    timer_.setInterval(kLookMs);
    connect(&timer_, &QTimer::timeout, this, &OpeningWatcher::tick);
    form_.onOpeningStarted = [this] {
        // The first look comes as soon as the loop turns: a small picture may
        // be decoded already.
        timer_.start();
        sinceRefresh_.start();
        QTimer::singleShot(0, this, &OpeningWatcher::tick);
    };
    form_.onOpeningFinished = [wake = wake_] {
        const std::lock_guard<std::mutex> lock(wake->mutex);
        if (wake->watcher) QMetaObject::invokeMethod(wake->watcher, &OpeningWatcher::tick, Qt::QueuedConnection);
    };
}

OpeningWatcher::~OpeningWatcher() {
    {
        // A decoding that ends from now on finds no watcher to wake; one
        // ending meanwhile has posted its call, which goes with this object.
        const std::lock_guard<std::mutex> lock(wake_->mutex);
        wake_->watcher = nullptr;
    }
    form_.onOpeningStarted = nullptr;
    form_.onOpeningFinished = nullptr;
}

void OpeningWatcher::tick() {
    const bool refresh = sinceRefresh_.elapsed() >= kRefreshMs;
    if (refresh) sinceRefresh_.restart();
    if (!form_.userAdvanceOpening(refresh)) timer_.stop();
}

}  // namespace tolvara
