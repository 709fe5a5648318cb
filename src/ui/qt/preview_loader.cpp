/*
 * Runs previews on a one-thread pool. Each request raises the previous abandon flag, drops queued
 * tasks and bumps the generation. The task checks its flag before and after decoding, then posts
 * the result to the loader's thread. There, only a result whose generation is still current is
 * emitted.
 */
#include "ui/qt/preview_loader.h"

#include <utility>

#include "ui/qt/picture_preview.h"

namespace tolvara {

PreviewLoader::PreviewLoader(Decoder decoder, QObject* parent)
    : QObject(parent), decoder_(std::move(decoder)) {
    if (!decoder_)
        decoder_ = [](const QString& path, const std::atomic<bool>& abandoned) {
            return decodePreview(path, kPreviewSize, &abandoned);
        };
    pool_.setMaxThreadCount(1);
}

PreviewLoader::~PreviewLoader() {
    if (abandonCurrent_) abandonCurrent_->store(true);
    pool_.clear();
    // The flag is raised first so that the running decode can return early; otherwise this wait
    // lasts a whole decode.
    pool_.waitForDone();
    // A result posted before the wait ended is discarded with this object.
}

void PreviewLoader::request(const QString& path) {
    if (abandonCurrent_) abandonCurrent_->store(true);
    pool_.clear();  // requests not started yet are dropped outright
    const std::uint64_t generation = ++generation_;
    if (path.isEmpty()) {
        abandonCurrent_.reset();
        return;
    }
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    abandonCurrent_ = abandoned;
    // The task gets its own copy of the decoder and of its flag, so it never reads members that a
    // later request replaces.
    pool_.start([this, decoder = decoder_, path, abandoned, generation] {
        QImage preview = abandoned->load() ? QImage() : decoder(path, *abandoned);
        if (abandoned->load()) return;
        QMetaObject::invokeMethod(
            this,
            [this, path, generation, preview = std::move(preview)] {
                if (generation == generation_) emit ready(path, preview);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tolvara
