#pragma once
// How much memory a picture may claim before it is refused.
#include <cstddef>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tolvara {

// The bytes the system can still give this process: MemAvailable of
// /proc/meminfo, lowered to what the process's memory cgroup still allows.
// The largest 64-bit value when neither can be read (the allocation itself is
// then the only check).
std::uint64_t availableMemoryBytes();

// Whether a picture needing `bytes` may be decoded when `available` bytes are
// free. It may take at most half of them: the rest is left to the file's
// copy, the decoder's own buffers, the window's painting and the other
// programs, so that opening a picture never drives the machine into swapping.
bool fitsInMemory(std::uint64_t bytes, std::uint64_t available);

// Zeroed anonymous memory for a large buffer: a bitmap, a file's bytes,
// populated at once, so that a shortage shows here as EOutOfMemory rather
// than later as a fault in the middle of decoding.
//
// Populating is cheap; what stays dear on a virtual machine is the first
// write to each 4 KiB page of memory the system has not used for a while:
// the host backs the page only then (~10-25 us a page, more than decoding
// the pixels in it). See TouchAhead for how a bitmap pays it on the second
// core, and mapPages for the figures behind the choice.
struct PageMapping {
    std::uint8_t* data = nullptr;
    std::size_t bytes = 0;  // the mapped length, at least what was asked
};
// Throws EOutOfMemory when the memory cannot be had. 0 bytes: an empty mapping.
PageMapping mapPages(std::size_t bytes);
void unmapPages(const PageMapping& mapping) noexcept;

// Writes the first byte of every page of a fresh buffer on a thread of its
// own, from the buffer's end backwards, while its owner fills it from the
// front: the owner then finds the pages past the meeting point backed already,
// and the first-write cost of those is paid on the other core. The bytes it
// writes are the zeros already there, and never one the owner has claimed.
// Buffers under kMinBytes, or no thread to be had: nothing is touched ahead.
class TouchAhead {
public:
    static constexpr std::size_t kMinBytes = std::size_t{8} << 20;

    TouchAhead(std::uint8_t* data, std::size_t bytes);
    // Stops touching and waits for the thread.
    ~TouchAhead();
    TouchAhead(const TouchAhead&) = delete;
    TouchAhead& operator=(const TouchAhead&) = delete;

    // Called before the owner writes below `end`: returns once no byte there
    // is being touched, and keeps the thread away from it from then on.
    void claim(std::size_t end);

private:
    void run();

    std::uint8_t* const data_;
    std::mutex mutex_;
    std::condition_variable chunkDone_;
    std::size_t front_ = 0;   // the owner's: [0, front_)
    std::size_t back_;        // the thread's, touched or being touched: [back_, size)
    bool touching_ = false;   // a chunk from back_ up is being written
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tolvara
