/*
 * Reads files through POSIX descriptors and turns each failure into the file-open error with the
 * system's text. ReadOnlyFile checks the file it opens and owns its descriptor. readFileIfPresent
 * builds on ReadOnlyFile, while readAt works on any descriptor the caller holds.
 */
#include "common/file_open.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"

namespace tolvara {

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    // O_NONBLOCK keeps a FIFO from stalling the open; it is refused just below.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) throw EFOpenError(path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // errno is saved first, because close may change it.
        int err = errno;
        ::close(fd_);
        throw EFOpenError(path, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        // A directory reports EISDIR's text; any other non-regular kind, such as a FIFO or device,
        // reports ENXIO's.
        throw EFOpenError(path, std::strerror(S_ISDIR(st.st_mode) ? EISDIR : ENXIO));
    }
    size_ = st.st_size;
    int flags = ::fcntl(fd_, F_GETFL);
    // Blocking mode is restored so that later reads wait for data. If F_GETFL fails, the
    // descriptor stays non-blocking.
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadOnlyFile::read(void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    // The loop retries interrupted reads and continues after short ones. It stops only at end of
    // file, so a result below count means the file ended.
    while (done < count) {
        ssize_t n = ::read(fd_, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFOpenError(path_, std::strerror(errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

ssize_t readAt(int fd, void* buffer, std::size_t count, std::uint64_t offset) {
    ssize_t n;
    do {
        n = ::pread(fd, buffer, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

std::optional<std::string> readFileIfPresent(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    // Only a missing path gives none. Any other lstat failure falls through, so that ReadOnlyFile
    // reports the error.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
    ReadOnlyFile file(path);
    // The buffer is the smaller of the file size and maxBytes: a 10-byte file with maxBytes 4 gets
    // 4 bytes. If the file shrank since it was opened, resize trims the buffer to what was read.
    std::string text(static_cast<std::size_t>(std::min<long long>(file.size(), static_cast<long long>(maxBytes))), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const std::size_t n = file.read(text.data() + got, text.size() - got);
        if (n == 0) break;
        got += n;
    }
    text.resize(got);
    return text;
}

}  // namespace tolvara
