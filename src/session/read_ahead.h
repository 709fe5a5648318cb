#pragma once
// The next picture of a series decoded before the user asks for it, on
// threads of the lowest priority, so that moving to it shows it at once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "picture/picture.h"
#include "picture/streaming_decode.h"
#include "session/opening.h"

namespace tolvara {

// Whether a bitmap of `bytes` may be read ahead with `available` bytes of
// memory free: it may take at most a quarter of them, leaving the picture on
// display and its opening the room they have without it.
bool fitsReadAhead(std::uint64_t bytes, std::uint64_t available);

class ReadAhead {
public:
    // Starts reading `fileName` ahead with `decoder` (none: the picture's
    // own). Everything runs off the caller's thread, at the lowest priority
    // the system gives (the decoding's own helper threads too): the file is
    // loaded there, then a picture decoded row by row (they stop at once
    // when abandoned: not an interlaced PNG, nor one turned upright) whose bitmap
    // fitsReadAhead decodes as an Opening (`onDecodingStopped` as it says). Any other file, and one that fails to load, is
    // left alone: its opening reads and reports it as ever.
    // The file is loaded with `orientation`, as its opening would.
    ReadAhead(std::string fileName, FileOrientation orientation = FileOrientation::Ignored,
              StreamingDecode::RowDecoder decoder = {}, std::function<void()> onDecodingStopped = {});
    // Abandons the decoding and waits for its threads.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    const std::string& fileName() const { return fileName_; }
    FileOrientation orientation() const { return orientation_; }

    // The picture read ahead, handed over: its opening, decoding or
    // stopped (Opening::State::Decoding; its decoding goes on at the
    // priority it has). None when nothing was read ahead (the file was left
    // alone) or the file is still being loaded: the caller is never kept
    // waiting for it. Once only.
    std::unique_ptr<Opening> take();

    // True once there is nothing more to do ahead: the file left alone or
    // its decoding stopped, with the picture or an error.
    bool settled() const;

private:
    void run(StreamingDecode::RowDecoder decoder, std::function<void()> onDecodingStopped);

    const std::string fileName_;
    const FileOrientation orientation_;
    std::atomic<bool> started_{false};  // the header read and the decoding started, or the file left alone
    // Guards the hand-over of what the starting thread makes.
    mutable std::mutex mutex_;
    bool abandoned_ = false;
    std::unique_ptr<Opening> opening_;
    // Last: it stops before what it fills goes.
    std::thread thread_;
};

}  // namespace tolvara
