#include "view/jpeg_memory.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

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

}  // namespace tolvara
