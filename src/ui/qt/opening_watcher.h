#pragma once
// Drives an opening while its picture decodes on another thread: a timer on
// the interface thread asks for the rows decoded so far to be shown and
// refreshed, and the decoding's end, told from its thread, has the opening
// advanced at once.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace tolvara {

class OpeningWatcher : public QObject {
    Q_OBJECT
public:
    // The view refreshes at most this often while a picture decodes.
    static constexpr int kRefreshMs = 40;
    // The opening is looked at this often whether the picture can be shown:
    // the first paint comes this soon. The end is told as it comes.
    static constexpr int kLookMs = 5;

    // `advance` advances the opening, the view refreshed when its argument
    // is true, and tells whether it goes on (TForm1::userAdvanceOpening).
    explicit OpeningWatcher(std::function<bool(bool refresh)> advance);
    OpeningWatcher(const OpeningWatcher&) = delete;
    OpeningWatcher& operator=(const OpeningWatcher&) = delete;

    // An opening has started: looked at until advancing it returns false.
    void start();
    // The decoding stopped: the opening is advanced as soon as the loop
    // turns. Safe from any thread while the watcher lives.
    void wake();

private:
    void tick();

    std::function<bool(bool refresh)> advance_;
    QTimer timer_;
    QElapsedTimer sinceRefresh_;
};

}  // namespace tolvara
