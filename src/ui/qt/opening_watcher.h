#pragma once
// Drives the form's opening while its picture decodes on another thread: a
// timer on the interface thread asks the form to show and refresh the rows
// decoded so far, and to complete the opening when the decoding ends.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace tolvara {

class TForm1;

class OpeningWatcher : public QObject {
    Q_OBJECT
public:
    // The view refreshes at most this often while a picture decodes.
    static constexpr int kRefreshMs = 40;
    // The form looks this often whether the picture can be shown or the
    // decoding has ended: the end, and the first paint, come this soon.
    static constexpr int kLookMs = 5;

    // Binds to `form`, which must outlive the watcher; unbinds when destroyed.
    explicit OpeningWatcher(TForm1& form, QObject* parent = nullptr);
    ~OpeningWatcher() override;
    OpeningWatcher(const OpeningWatcher&) = delete;
    OpeningWatcher& operator=(const OpeningWatcher&) = delete;

private:
    void tick();

    TForm1& form_;
    QTimer timer_;
    QElapsedTimer sinceRefresh_;
};

}  // namespace tolvara
