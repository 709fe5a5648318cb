#pragma once
// Reading files: a regular file opened for reading, and reads at an offset.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tolvara {

// An open, read-only descriptor of a regular file, closed on destruction.
class ReadOnlyFile {
public:
    // Opens `path` for reading. Anything but a regular file (a directory, a FIFO,
    // a device, a link loop) is refused at once, without blocking, with the
    // file-open error; so is a file that cannot be opened.
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int fd() const { return fd_; }
    // The file's size in bytes when it was opened.
    long long size() const { return size_; }
    // Reads up to `count` bytes; returns how many were read (0 at the end).
    // A read error raises the file's read error.
    std::size_t read(void* buffer, std::size_t count);

private:
    int fd_ = -1;
    long long size_ = 0;
    std::string path_;
};

// The first `maxBytes` bytes of the regular file `path` (all of it when
// smaller); none when there is no such file. Anything else that keeps it from
// being read raises the file-open or the read error.
std::optional<std::string> readFileIfPresent(const std::string& path, std::size_t maxBytes);

// One pread of up to `count` bytes at `offset` of the open file `fd` (its own
// position left alone), tried again when a signal interrupts it: the bytes
// read, 0 at the end of the file, -1 on a read error.
ssize_t readAt(int fd, void* buffer, std::size_t count, std::uint64_t offset);

}  // namespace tolvara
