#include "session/read_ahead.h"

#include <pthread.h>
#include <sched.h>

#include <array>
#include <string_view>
#include <utility>

#include "picture/page_memory.h"

namespace tolvara {

namespace {

// The calling thread, and the threads it starts from now on (they inherit
// it), run only when no other thread of the system wants the processor. A
// system that refuses leaves the usual priority: reading ahead is then only
// as polite as the rest.
void takeTheLowestPriority() {
    sched_param none{};
    none.sched_priority = 0;
    (void)pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
}

// Only pictures decoded row by row stop at once when abandoned: the name
// tells which may be, without a read; the file's header then says.
bool hasRowByRowName(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kExtensions{".jpg", ".jpeg", ".jpe", ".png", ".tif", ".tiff"};
    for (std::string_view e : kExtensions) {
        if (name.size() <= e.size()) continue;
        const std::string_view end = name.substr(name.size() - e.size());
        bool same = true;
        for (std::size_t i = 0; i < e.size(); ++i)
            same = same && (end[i] >= 'A' && end[i] <= 'Z' ? end[i] - 'A' + 'a' : end[i]) == e[i];
        if (same) return true;
    }
    return false;
}

}  // namespace

bool fitsReadAhead(std::uint64_t bytes, std::uint64_t available) { return bytes <= available / 4; }

ReadAhead::ReadAhead(std::string fileName, FileOrientation orientation, StreamingDecode::RowDecoder decoder,
                     std::function<void()> onDecodingStopped)
    : fileName_(std::move(fileName)), orientation_(orientation) {
    thread_ = std::thread([this, decoder = std::move(decoder), stopped = std::move(onDecodingStopped)]() mutable {
        run(std::move(decoder), std::move(stopped));
    });
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
        if (opening_) opening_->abandon();
    }
    if (thread_.joinable()) thread_.join();
    // The decoding, if any, stops and is waited for as it goes.
}

void ReadAhead::run(StreamingDecode::RowDecoder decoder, std::function<void()> onDecodingStopped) {
    takeTheLowestPriority();
    try {
        if (hasRowByRowName(fileName_)) {
            Picture picture;
            const PictureFacts facts = picture.loadFromFile(fileName_, orientation_);
            // The bitmap: a PNG's file is in memory already, as its opening's would be.
            const std::uint64_t bytes = static_cast<std::uint64_t>(facts.width) * static_cast<std::uint64_t>(facts.height) *
                                        static_cast<std::uint64_t>(Bitmap::bytesPerPixel(facts.format));
            if (picture.decodesRowByRow() && fitsReadAhead(bytes, availableMemoryBytes())) {
                const std::lock_guard<std::mutex> lock(mutex_);
                // Its thread is started from this one: it inherits the priority.
                if (!abandoned_)
                    opening_ = std::make_unique<Opening>(fileName_, std::move(picture), facts.statedDensityDpi,
                                                         std::move(decoder), std::move(onDecodingStopped));
            }
        }
    } catch (...) {
        // The opening of this file reads it again and reports what is wrong.
    }
    started_.store(true, std::memory_order_release);
}

std::unique_ptr<Opening> ReadAhead::take() {
    if (!started_.load(std::memory_order_acquire)) return nullptr;
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::move(opening_);
}

bool ReadAhead::settled() const {
    if (!started_.load(std::memory_order_acquire)) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    return !opening_ || opening_->decodingStopped();
}

}  // namespace tolvara
