#include "picture/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "common/errors.h"

namespace tolvara {
namespace {

constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

// The "MemAvailable:" line of /proc/meminfo, in bytes.
std::uint64_t systemAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.rfind("MemAvailable:", 0) != 0) continue;
        std::istringstream fields(line.substr(13));
        std::uint64_t kib = 0;
        if (fields >> kib) return kib * 1024;
    }
    return kUnknown;
}

std::uint64_t readNumber(const char* path) {
    std::ifstream file(path);
    std::uint64_t value = 0;
    if (file >> value) return value;
    return kUnknown;  // unreadable, or "max" (no limit)
}

// What the memory cgroup still allows: its limit less its usage. A container
// shows the host's MemAvailable in /proc/meminfo, so this is often the tighter one.
std::uint64_t cgroupAvailable() {
    const struct { const char* limit; const char* usage; } versions[] = {
        {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory.current"},
        {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "/sys/fs/cgroup/memory/memory.usage_in_bytes"},
    };
    for (const auto& v : versions) {
        const std::uint64_t limit = readNumber(v.limit);
        if (limit == kUnknown) continue;
        const std::uint64_t usage = readNumber(v.usage);
        if (usage == kUnknown) continue;
        return limit > usage ? limit - usage : 0;
    }
    return kUnknown;
}

}  // namespace

std::uint64_t availableMemoryBytes() { return std::min(systemAvailable(), cgroupAvailable()); }

bool fitsInMemory(std::uint64_t bytes, std::uint64_t available) { return bytes <= available / 2; }

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Populates [start, start + length) for writing. False when the system has
// no memory left for it; an older kernel that does not know the advice
// (EINVAL) leaves the pages to their first touch.
bool populate(std::uint8_t* start, std::size_t length) {
#ifdef MADV_POPULATE_WRITE
    return !(::madvise(start, length, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM);
#else
    (void)start;
    (void)length;
    return true;
#endif
}
}  // namespace

PageMapping mapPages(std::size_t bytes, Population when) {
    if (bytes == 0) return {};
    const bool huge = bytes >= kHugePage;
    // Whole huge pages, and one more to slide the start onto a boundary.
    const std::size_t length = huge ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
    const std::size_t reserved = huge ? length + kHugePage : length;
    void* p = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw EOutOfMemory();
    auto* start = static_cast<std::uint8_t*>(p);
    if (huge) {
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
        if (head > 0) ::munmap(start, head);
        const std::size_t tail = reserved - head - length;
        if (tail > 0) ::munmap(start + head + length, tail);
        start += head;
        ::madvise(start, length, MADV_HUGEPAGE);  // a hint: refused, the pages are just small
    }
    if (when == Population::Now && !populate(start, length)) {
        ::munmap(start, length);
        throw EOutOfMemory();
    }
    return {start, length};
}

void adviseHugePages(void* start, std::size_t bytes) noexcept {
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t begin = (first + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = (first + bytes) / kHugePage * kHugePage;
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

PageMapping pagesWithin(void* start, std::size_t bytes) noexcept {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t begin = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + bytes) / page * page;
    if (end <= begin) return {};
    return {reinterpret_cast<std::uint8_t*>(begin), end - begin};
}

void unmapPages(const PageMapping& mapping) noexcept {
    if (mapping.data) ::munmap(mapping.data, mapping.bytes);
}

BackgroundPopulation::BackgroundPopulation(const PageMapping& mapping, const std::atomic<int>* pause)
    : mapping_(mapping), pause_(pause) {
    if (!mapping.data || mapping.bytes < kMinBytes) {
        if (mapping.data && !populate(mapping.data, mapping.bytes)) failed_ = true;
        return;
    }
    populated_ = std::make_unique<std::atomic<bool>[]>(chunkCount());
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        populated_.reset();
        if (!populate(mapping_.data, mapping_.bytes)) failed_ = true;
    }
}

BackgroundPopulation::~BackgroundPopulation() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool BackgroundPopulation::finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return !failed_;
}

bool BackgroundPopulation::paused() const { return pause_ && pause_->load(std::memory_order_relaxed) > 0; }

bool BackgroundPopulation::populateNextChunk() {
    const std::size_t at = next_.fetch_add(kChunk, std::memory_order_relaxed);
    if (at >= mapping_.bytes) return false;
    if (!populate(mapping_.data + at, std::min(kChunk, mapping_.bytes - at))) {
        failed_ = true;
        return false;
    }
    populated_[at / kChunk].store(true, std::memory_order_release);
    return true;
}

void BackgroundPopulation::run() {
    // Front to back, as the owner writes: the pages just ahead of it come first.
    while (!stop_) {
        while (paused() && !stop_) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (stop_ || !populateNextChunk()) return;
    }
}

void BackgroundPopulation::reach(const void* end) {
    if (!populated_ || failed_) return;
    const auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - mapping_.data);
    const std::size_t needed = std::min((offset + kChunk - 1) / kChunk, chunkCount());
    while (ownerReached_ < needed) {
        if (populated_[ownerReached_].load(std::memory_order_acquire)) {
            ++ownerReached_;
            continue;
        }
        // The chunk is being populated, or not yet taken: the owner takes the
        // next chunk free rather than wait, or fault its pages in beside the
        // thread (a huge page both fault in may be cleared twice). Not while a
        // drawing holds the population back; then the owner's writes fault.
        if (paused() || !populateNextChunk()) return;
    }
}

}  // namespace tolvara
