#pragma once
// The memory of large buffers: how much a picture may claim before it is
// refused, mappings of fresh pages marked for huge pages, and their
// population beside the code that fills them.
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <memory>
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

// Zeroed anonymous memory for a large buffer: a bitmap, a file's bytes.
//
// The first write to fresh memory, not the filling, is what makes a new
// buffer slow: one page fault per 4 KiB page, each far dearer on a virtual
// machine than the few hundred bytes of decoding that fill the page, and
// dearer still when the system has taken the memory back after a pause.
// Buffers of 2 MiB and more are therefore aligned and marked for
// transparent huge pages (one fault per 2 MiB where the system grants them),
// and populated for writing, at once (Population::Now: a shortage shows here
// as EOutOfMemory rather than as a fault in the middle of decoding) or by a
// BackgroundPopulation beside the code that fills them.
struct PageMapping {
    std::uint8_t* data = nullptr;
    std::size_t bytes = 0;  // the mapped length, at least what was asked
};
enum class Population { Now, Later };
// Throws EOutOfMemory when the memory cannot be had. 0 bytes: an empty mapping.
PageMapping mapPages(std::size_t bytes, Population when = Population::Now);
void unmapPages(const PageMapping& mapping) noexcept;

// Marks the whole huge pages inside a buffer that was not mapped by mapPages
// (one a library allocated) for transparent huge pages, before it is
// written: a hint, as in mapPages, that the system may ignore.
void adviseHugePages(void* start, std::size_t bytes) noexcept;
// The whole pages inside such a buffer, for a BackgroundPopulation.
PageMapping pagesWithin(void* start, std::size_t bytes) noexcept;

// Populates a mapping made with Population::Later on a thread of its own,
// from its start onwards, while its owner writes it from the start too: the
// page faults are then taken on the second core, ahead of the owner. It only
// asks the system for the pages (MADV_POPULATE_WRITE) and never writes a
// byte, so it cannot disturb what the owner wrote. Mappings under kMinBytes,
// or no thread to be had: populated at once on the owner's thread.
//
// Populating holds the process's memory map for each chunk (some 4 ms per
// huge page on a virtual machine), and so delays any other thread that
// changes the map meanwhile: one that allocates or starts a thread, as the
// painter does on its first paint. While `pause` is above zero the
// population waits between chunks.
class BackgroundPopulation {
public:
    static constexpr std::size_t kMinBytes = std::size_t{8} << 20;

    explicit BackgroundPopulation(const PageMapping& mapping, const std::atomic<int>* pause = nullptr);
    // Stops populating and waits for the thread.
    ~BackgroundPopulation();
    BackgroundPopulation(const BackgroundPopulation&) = delete;
    BackgroundPopulation& operator=(const BackgroundPopulation&) = delete;

    // Stops populating and waits for the thread; false when the system had no
    // memory for a page (the owner's own writes would then fail as well).
    [[nodiscard]] bool finish();

    // Called by the owner before it writes below `end`: until the pages
    // there are populated, it populates chunks not yet taken, ahead of the
    // thread, rather than wait for the thread or fault the pages one by one
    // beside it. Where memory is slow to hand out, populating takes about as
    // long as the decoding that fills it, and the two cores then share it.
    // Only the owner's thread may call it.
    void reach(const void* end);

private:
    // One huge page: the memory map is held the shortest time, and the
    // owner waits the least for the chunk it needs (4 MiB ended a 24 MP
    // decoding some 8 % later).
    static constexpr std::size_t kChunk = std::size_t{2} << 20;
    void run();
    bool paused() const;
    std::size_t chunkCount() const { return (mapping_.bytes + kChunk - 1) / kChunk; }
    // Takes the next chunk not taken yet and populates it; false when none
    // is left, or the system had no memory for it.
    bool populateNextChunk();

    const PageMapping mapping_;
    const std::atomic<int>* pause_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<std::size_t> next_{0};
    // Per chunk: populated. Null when there is no thread.
    std::unique_ptr<std::atomic<bool>[]> populated_;
    std::size_t ownerReached_ = 0;  // chunks below it are populated
    std::thread thread_;
};

}  // namespace tolvara
