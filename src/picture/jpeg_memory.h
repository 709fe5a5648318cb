#pragma once
// How much memory a picture may claim before it is refused.
#include <cstddef>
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

// Zeroed anonymous memory for a large buffer: a bitmap, a file's bytes.
//
// The first touch of fresh memory is what makes filling a new buffer slow,
// not the filling: one page fault per 4 KiB page, each far dearer on a
// virtual machine than the few hundred bytes of decoding that fill the page.
// Buffers of 2 MiB and more are therefore aligned and marked for transparent
// huge pages (one fault per 2 MiB where the system grants them), and every
// buffer is populated at once, so that a shortage shows here as
// EOutOfMemory rather than later as a fault in the middle of decoding.
struct PageMapping {
    std::uint8_t* data = nullptr;
    std::size_t bytes = 0;  // the mapped length, at least what was asked
};
// Throws EOutOfMemory when the memory cannot be had. 0 bytes: an empty mapping.
PageMapping mapPages(std::size_t bytes);
void unmapPages(const PageMapping& mapping) noexcept;

}  // namespace tolvara
