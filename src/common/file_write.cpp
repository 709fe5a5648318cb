#include "common/file_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

#include "common/errors.h"

namespace tolvara {

namespace {

// A new, empty file in the folder of `path`, named after it: its descriptor
// and name. An existing name is never reused.
int createBeside(const std::string& path, std::string& tempName) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = path + ".part-" + std::to_string(entropy());
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void writeWholeFile(const std::string& path, std::string_view bytes) {
    std::string tempName;
    const int fd = createBeside(path, tempName);
    if (fd < 0) throw EFCreateError(path, std::strerror(errno));

    // A full disk may show only at fsync or close; any of the three failing
    // leaves nothing behind.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (written && ::rename(tempName.c_str(), path.c_str()) == 0) return;
    if (written) err = errno;
    ::unlink(tempName.c_str());
    throw EFCreateError(path, std::strerror(err));
}

}  // namespace tolvara

namespace tolvara {

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {
    fd_ = createBeside(path_, tempName_);
    if (fd_ < 0) throw EFCreateError(path_, std::strerror(errno));
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::write(std::string_view bytes) noexcept {
    if (fd_ < 0 || error_ != 0) return false;
    if (writeAll(fd_, bytes)) return true;
    error_ = errno;
    return false;
}

void FileReplacement::fail() const { throw EFCreateError(path_, std::strerror(error_ != 0 ? error_ : EIO)); }

void FileReplacement::commit() {
    if (fd_ < 0 || error_ != 0) fail();
    // As for a whole file: a full disk may show only at fsync or close.
    if (::fsync(fd_) != 0) error_ = errno;
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(tempName_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ == 0) {
        tempName_.clear();
        return;
    }
    discard();
    fail();
}

void FileReplacement::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempName_.empty()) ::unlink(tempName_.c_str());
    tempName_.clear();
}

}  // namespace tolvara
