#pragma once
// libpng reading a file, its bytes in memory or an open descriptor, with its
// errors caught and its warnings dropped.
//
// libpng reports a fatal error by calling the error function, which must not
// return: it records the message and jumps back to the setjmp(png_jmpbuf())
// of the stage that called into the library. Such a stage keeps nothing with a
// destructor in its frame; the library's memory is released by PngSession's
// destructor whatever state the reading was left in.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolvara {

class PngSession {
public:
    // Creates the reader over `file`, which must outlive the session. Throws
    // EOutOfMemory when libpng cannot create its structures.
    explicit PngSession(std::span<const std::uint8_t> file);
    // Creates the reader over an open file descriptor, read from its start
    // with pread (the descriptor's own position is left alone).
    explicit PngSession(int fd);
    ~PngSession();
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    // The message of the fatal error that ended the last stage.
    const char* errorMessage() const { return message_; }

private:
    struct Source {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t position;
        int fd;  // -1: the bytes at `data`
    };
    void create();
    static void read(png_structp png, png_bytep out, std::size_t length);
    static void onError(png_structp png, png_const_charp message);
    static void onWarning(png_structp png, png_const_charp message);

    Source source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    char message_[200] = {};
};

}  // namespace tolvara
