#pragma once
#include <string>
#include <string_view>

namespace tolvara {

// Makes `path` a file holding exactly `bytes`, or leaves it as it was. The
// bytes go to a new file beside it, which replaces it only once they are all
// on disk; a failure (a folder that cannot be written, a full disk) removes
// that file and raises EFCreateError with the system's reason. The new file
// gets the permissions a newly created file gets (0666 less the umask).
void writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace tolvara

namespace tolvara {

// A file written piece by piece under the same rule as writeWholeFile: the
// pieces go to a new file beside `path`, which replaces it only at commit().
// Destroyed uncommitted (an error, a cancel), it removes that file and leaves
// `path` as it was. Failures raise EFCreateError naming `path` with the
// system's reason.
class FileReplacement {
public:
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& path() const { return path_; }
    // Appends `bytes`; false, with the reason kept for fail(), when the system refuses.
    bool write(std::string_view bytes) noexcept;
    // Raises the EFCreateError of the last refused write.
    [[noreturn]] void fail() const;
    // Everything on disk, then the new file takes `path`'s place.
    void commit();

private:
    void discard() noexcept;

    std::string path_;
    std::string tempName_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace tolvara
