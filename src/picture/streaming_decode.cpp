#include "picture/streaming_decode.h"

#include <utility>


namespace tolvara {

StreamingDecode::StreamingDecode(const Picture& picture, RowDecoder decoder, std::function<void()> onFinished) {
    const bool byRows = picture.decodesRowByRow();
    // Only mapped here: the decoding refuses a picture too large for the
    // memory before it writes any of it.
    if (byRows) bitmap_ = Bitmap(picture.width(), picture.height(), picture.pixelFormat(), Population::Later);
    if (!decoder)
        decoder = [](const Picture& p, const RowTarget& target, DecodeProgress& progress) {
            p.decodeRowsInto(target, progress);
        };
    // The thread gets its own copy of the picture (its file is shared) and
    // only the raw rows of the bitmap, which may be moved meanwhile.
    const RowTarget target{bitmap_.empty() ? nullptr : bitmap_.scanLine(0), bitmap_.bytesPerLine(), bitmap_.pages()};
    thread_ = std::thread([this, picture, decoder = std::move(decoder), onFinished = std::move(onFinished), target, byRows] {
        try {
            if (progress_.abandoned()) throw DecodeAbandoned();
            if (byRows)
                decoder(picture, target, progress_);
            else
                whole_ = picture.decode();
        } catch (...) {
            error_ = std::current_exception();
        }
        finished_.store(true, std::memory_order_release);
        // The reader keeps looking on its own: a failure to tell it is no error.
        try {
            if (onFinished) onFinished();
        } catch (...) {
        }
    });
}

StreamingDecode::~StreamingDecode() {
    progress_.abandon();
    if (thread_.joinable()) thread_.join();
}

Bitmap StreamingDecode::finish() {
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return std::move(whole_);
}

}  // namespace tolvara
