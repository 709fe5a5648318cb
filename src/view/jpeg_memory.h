#pragma once
// How much memory a picture may claim before it is refused.
#include <cstdint>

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

}  // namespace tolvara
