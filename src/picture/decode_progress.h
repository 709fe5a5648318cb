#pragma once
// The hand-over between a decoding thread and the thread that shows the
// picture: the decoder writes rows top to bottom into memory it was given and
// publishes how many are complete; the reader may read those rows, and only
// those, while the decoder goes on below them. A picture sent in several
// scans (progressive JPEG) also publishes, before its rows, reduced views of
// the whole picture as its scans arrive.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "picture/page_memory.h"
#include "picture/scan_view.h"

namespace tolvara {

// Where a decoder writes its rows: the first row's pixels, the distance from
// one row to the next, and the whole mapping (for populating its pages ahead
// of the decoder). The memory belongs to the reader, who keeps it alive until
// the decoder is done.
struct RowTarget {
    std::uint8_t* pixels = nullptr;
    std::size_t bytesPerLine = 0;
    PageMapping pages;
};

class DecodeProgress {
public:
    // Decoder side: rows [0, rows) are written and will not change again.
    // Release: the pixels are visible to whoever reads the count.
    void publishRows(int rows) { rows_.store(rows, std::memory_order_release); }
    // Reader side: the rows that may be read now.
    int rowsReady() const { return rows_.load(std::memory_order_acquire); }

    // Reader side: nobody wants the picture any more; the decoder stops soon.
    void abandon() { abandoned_.store(true, std::memory_order_relaxed); }
    bool abandoned() const { return abandoned_.load(std::memory_order_relaxed); }
    // The flag itself, for decoders that poll a plain atomic.
    const std::atomic<bool>& abandonedFlag() const { return abandoned_; }

    // Reader side: a paint begins or ends (paints may nest); the decoder's
    // population of pages waits while any is under way (see
    // BackgroundPopulation).
    void beginPainting() { paintings_.fetch_add(1, std::memory_order_relaxed); }
    void endPainting() { paintings_.fetch_sub(1, std::memory_order_relaxed); }
    const std::atomic<int>& paintingsUnderWay() const { return paintings_; }

    // Decoder side: the whole picture as its scans so far make it, reduced.
    // Never changed once published: the reader may keep and read it while
    // the decoder goes on.
    void publishScanView(std::shared_ptr<const ScanView> view) {
        {
            std::lock_guard<std::mutex> lock(scanViewMutex_);
            scanView_ = std::move(view);
        }
        scanViews_.fetch_add(1, std::memory_order_release);
    }
    // Reader side: the latest view published, or null; and how many have
    // been, to tell a new one without taking the lock.
    std::shared_ptr<const ScanView> scanView() const {
        std::lock_guard<std::mutex> lock(scanViewMutex_);
        return scanView_;
    }
    int scanViewsPublished() const { return scanViews_.load(std::memory_order_acquire); }

private:
    std::atomic<int> rows_{0};
    std::atomic<int> scanViews_{0};
    mutable std::mutex scanViewMutex_;
    std::shared_ptr<const ScanView> scanView_;
    std::atomic<bool> abandoned_{false};
    std::atomic<int> paintings_{0};
};

}  // namespace tolvara
