#pragma once
// libpng reading a file's bytes in memory, with its errors caught and its
// warnings dropped.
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
    };
    static void read(png_structp png, png_bytep out, std::size_t length);
    static void onError(png_structp png, png_const_charp message);
    static void onWarning(png_structp png, png_const_charp message);

    Source source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    char message_[200] = {};
};

}  // namespace tolvara
