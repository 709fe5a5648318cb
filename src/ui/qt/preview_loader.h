#pragma once
// Decodes previews off the interface thread, one file at a time: asking for
// another file abandons the one in progress, and only the latest request's
// preview is ever delivered.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

namespace tolvara {

class PreviewLoader : public QObject {
    Q_OBJECT
public:
    // Makes a preview of a path on the worker thread; should return soon once
    // its flag is set (the result is dropped then anyway).
    using Decoder = std::function<QImage(const QString& path, const std::atomic<bool>& abandoned)>;

    // With no decoder: decodePreview at the preview's size.
    explicit PreviewLoader(Decoder decoder = {}, QObject* parent = nullptr);
    // Abandons the decoding in progress and waits for it to end: nothing runs
    // and nothing is delivered once the loader is gone.
    ~PreviewLoader() override;
    PreviewLoader(const PreviewLoader&) = delete;
    PreviewLoader& operator=(const PreviewLoader&) = delete;

    // Starts on `path`'s preview, abandoning the previous request. An empty
    // path only abandons.
    void request(const QString& path);

signals:
    // The latest request's preview (a null image when the file has none),
    // on the loader's thread.
    void ready(const QString& path, const QImage& preview);

private:
    Decoder decoder_;
    // One worker: a new request waits at most for the abandoned one to notice.
    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> abandonCurrent_;
    // Counts requests, on the loader's thread only; a result carries its
    // request's number and is dropped unless it is still the latest.
    std::uint64_t generation_ = 0;
};

}  // namespace tolvara
