#pragma once
// libtiff reading a file's bytes in memory: the file
// opened at its first directory, the library's first error message kept,
// nothing written to the terminal.
#include <tiffio.h>

#include <cstdint>
#include <span>
#include <string>

namespace tolvara {

class TiffSession {
public:
    enum class Reading {
        FirstDirectory,  // the header and the first directory, as a picture file is opened
        HeaderOnly,      // the header alone: the caller reads the directories it wants
    };
    // Opens `file`, which must outlive the session; libtiff reads the header
    // and, unless told otherwise, the first directory at once. Throws
    // ETiffError with libtiff's first message when it refuses them.
    explicit TiffSession(std::span<const std::uint8_t> file, Reading reading = Reading::FirstDirectory);
    ~TiffSession();
    TiffSession(const TiffSession&) = delete;
    TiffSession& operator=(const TiffSession&) = delete;

    TIFF* tiff() const { return tiff_; }
    // Throws ETiffError with the first error libtiff reported in this
    // session, or `otherwise` when it reported none.
    [[noreturn]] void fail(const std::string& otherwise) const;

    // Where libtiff's client procedures read: the file and a position in it.
    struct Source {
        const std::uint8_t* data;
        std::uint64_t size;
        std::uint64_t position;
    };

private:
    void open(Reading reading);
    static int onError(TIFF*, void* session, const char* module, const char* format, va_list args);
    static int onWarning(TIFF*, void*, const char*, const char*, va_list);

    Source source_;
    TIFF* tiff_ = nullptr;
    char message_[256] = {};
};

}  // namespace tolvara
