#include "picture/jpeg_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>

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

// Why plain pages populated at once, and no huge-page hint: the first paint
// of a 100 MP picture in a fresh process after 12 s idle, 2 cores (load 5),
// seconds against 0.63-0.86 for a streaming decode of the file:
//   2 MiB-aligned + MADV_HUGEPAGE + populate   1.5-2.9  (populating alone 1.5-2.2)
//   populate, no hint                          1.8-3.2  (populating alone 0.13-0.23)
//   no populate (first touch by the decoder)   4.7-5.6
//   calloc + touch each page                   4.8-5.3
// and for 400 MiB alone after the same pause: populate 0.11-0.20 s, a write to
// each populated page after it 0.5-1.7 s more. Populating maps the pages in
// this system but the host backs each only at its first write, huge pages or
// not, so the hint only moved that cost in front of the decode. Without it the
// cost falls inside the decode, where TouchAhead takes it to the second core.
PageMapping mapPages(std::size_t bytes) {
    if (bytes == 0) return {};
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw EOutOfMemory();
    auto* start = static_cast<std::uint8_t*>(p);
#ifdef MADV_POPULATE_WRITE
    // Older kernels do not know the advice (EINVAL): the pages then come on first touch.
    if (::madvise(start, bytes, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
        ::munmap(start, bytes);
        throw EOutOfMemory();
    }
#endif
    return {start, bytes};
}

void unmapPages(const PageMapping& mapping) noexcept {
    if (mapping.data) ::munmap(mapping.data, mapping.bytes);
}

namespace {
constexpr std::size_t kPage = 4096;
// Small enough for the owner never to wait long on a chunk, large enough for
// the lock to cost nothing beside the writes.
constexpr std::size_t kChunk = 64 * kPage;
}  // namespace

TouchAhead::TouchAhead(std::uint8_t* data, std::size_t bytes) : data_(data), back_(bytes) {
    if (!data || bytes < kMinBytes) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread: the owner's own writes back the pages, as they would anyway.
    }
}

TouchAhead::~TouchAhead() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (thread_.joinable()) thread_.join();
}

void TouchAhead::claim(std::size_t end) {
    std::unique_lock lock(mutex_);
    if (end <= front_) return;
    front_ = end;
    chunkDone_.wait(lock, [&] { return !touching_ || end <= back_; });
}

void TouchAhead::run() {
    for (;;) {
        std::size_t low, high;
        {
            const std::lock_guard lock(mutex_);
            if (stop_ || back_ <= front_) return;
            high = back_;
            low = std::max(front_, high > kChunk ? high - kChunk : 0);
            back_ = low;
            touching_ = true;
        }
        // The first page boundary at or above `low`: the bytes below it may be the owner's.
        volatile std::uint8_t* const bytes = data_;
        for (std::size_t at = (low + kPage - 1) / kPage * kPage; at < high; at += kPage) bytes[at] = 0;
        {
            const std::lock_guard lock(mutex_);
            touching_ = false;
        }
        chunkDone_.notify_all();
    }
}

}  // namespace tolvara
