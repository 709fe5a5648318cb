#pragma once
// Decodes a picture on a thread of its own into a bitmap that can be shown
// while it fills: row by row, top to bottom, where the picture decodes so
// (a progressive JPEG first as reduced views of its scans); others whole,
// their bitmap given at the end.
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "picture/bitmap.h"
#include "picture/decode_progress.h"
#include "picture/picture.h"

namespace tolvara {

class StreamingDecode {
public:
    // Writes the picture's rows into `target`, publishing them in `progress`
    // as they complete; throws as Picture::decode does, or
    // DecodeAbandoned once `progress` is abandoned. Replaceable in tests.
    using RowDecoder = std::function<void(const Picture&, const RowTarget&, DecodeProgress&)>;

    // Allocates the bitmap (throwing EOutOfMemory when the picture does not
    // fit, before anything starts) and starts decoding `picture`. With no
    // decoder: Picture::decodeRowsInto. `onFinished`, if any, runs on the
    // decoding's thread once finished() is true, so that the reader need not
    // keep looking.
    explicit StreamingDecode(const Picture& picture, RowDecoder decoder = {}, std::function<void()> onFinished = {});
    // Abandons the decoding and waits for its thread.
    ~StreamingDecode();
    StreamingDecode(const StreamingDecode&) = delete;
    StreamingDecode& operator=(const StreamingDecode&) = delete;

    // The bitmap rows are written into: readable in rows [0, rowsReady()).
    // Empty for a picture decoded whole. Taken by takeBitmap.
    const Bitmap& bitmap() const { return bitmap_; }
    // The bitmap the rows went into. Waits for the thread first: the bitmap
    // changes hands once nothing writes into it.
    Bitmap takeBitmap() {
        if (thread_.joinable()) thread_.join();
        return std::move(bitmap_);
    }
    int rowsReady() const { return progress_.rowsReady(); }
    // A picture in several scans: the latest view of the whole picture, and
    // how many views came so far (see DecodeProgress).
    std::shared_ptr<const ScanView> scanView() const { return progress_.scanView(); }
    int scanViewsPublished() const { return progress_.scanViewsPublished(); }
    // True once the thread has stopped, with the picture or an error.
    bool finished() const { return finished_.load(std::memory_order_acquire); }

    // Waits for the thread. Rethrows the decoding's error; otherwise gives
    // the picture decoded whole (PNG, TIFF), or an empty bitmap when the rows
    // went into bitmap().
    Bitmap finish();
    void abandon() { progress_.abandon(); }

    // Keeps the decoder's work on the memory map out of the reader's way
    // while the reader paints, for as long as it lives (and any other: paints
    // may nest). Only the drawing itself: held longer, over the window's
    // layout too, the population fell behind the decoder, which then took
    // the page faults itself (a 24 MP opening ended at 1.3 x the decode
    // instead of 1.1 x).
    class Painting {
    public:
        explicit Painting(StreamingDecode& decode) : progress_(decode.progress_) { progress_.beginPainting(); }
        ~Painting() { progress_.endPainting(); }
        Painting(const Painting&) = delete;
        Painting& operator=(const Painting&) = delete;

    private:
        DecodeProgress& progress_;
    };

private:
    Bitmap bitmap_;
    Bitmap whole_;
    DecodeProgress progress_;
    std::exception_ptr error_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace tolvara
