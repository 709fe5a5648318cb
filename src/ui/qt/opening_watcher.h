#pragma once
// Drives the form's opening while its picture decodes on another thread: a
// timer on the interface thread asks the form to show and refresh the rows
// decoded so far, and the decoding's end, told from its thread, has the form
// complete the opening.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <mutex>

namespace tolvara {

class TForm1;

class OpeningWatcher : public QObject {
    Q_OBJECT
public:
    // The view refreshes at most this often while a picture decodes.
    static constexpr int kRefreshMs = 40;
    // The form looks this often whether the picture can be shown: the first
    // paint comes this soon. The end is told as it comes.
    static constexpr int kLookMs = 5;

    // Binds to `form`, which must outlive the watcher; unbinds when destroyed.
    explicit OpeningWatcher(TForm1& form, QObject* parent = nullptr);
    ~OpeningWatcher() override;
    OpeningWatcher(const OpeningWatcher&) = delete;
    OpeningWatcher& operator=(const OpeningWatcher&) = delete;

private:
    void tick();

    // What the decoding's thread wakes: the watcher while it lives.
    struct Wake {
        std::mutex mutex;
        OpeningWatcher* watcher = nullptr;
    };

    TForm1& form_;
    QTimer timer_;
    QElapsedTimer sinceRefresh_;
    std::shared_ptr<Wake> wake_;
};

}  // namespace tolvara
