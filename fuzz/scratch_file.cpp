/*
 * Hands fuzzer bytes to readers that take a file name, through one scratch file per process. The
 * name is chosen on first use and reused for every input. An exit handler removes the file unless
 * the process stops through _Exit.
 */
#include "scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tolvara::fuzz {
namespace {

std::string scratchPath;

void removeScratchFile() {
    if (!scratchPath.empty()) ::unlink(scratchPath.c_str());
}

}  // namespace

const std::string& writeScratchFile(const char* target, const std::uint8_t* data, std::size_t size) {
    // Only the first call picks the name and registers the exit handler, so it is registered once.
    if (scratchPath.empty()) {
        const std::filesystem::path dir =
            std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        scratchPath = (dir / ("tolvara-" + std::string(target) + "-" + std::to_string(::getpid()) + ".jpg")).string();
        std::atexit(removeScratchFile);
    }
    // Anything going wrong here is the harness's fault, not a finding: stop loudly.
    const int fd = ::open(scratchPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(scratchPath.c_str());
        // _Exit skips the atexit handler, so a failed write leaves the file in place.
        std::_Exit(2);
    }
    std::size_t done = 0;
    // write may store fewer bytes than asked, so the loop resumes from done until all size bytes
    // are in.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror(scratchPath.c_str());
            std::_Exit(2);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return scratchPath;
}

}  // namespace tolvara::fuzz
