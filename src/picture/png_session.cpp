#include "picture/png_session_p.h"

#include <cstring>

#include "common/errors.h"

namespace tolvara {

PngSession::PngSession(std::span<const std::uint8_t> file) : source_{file.data(), file.size(), 0} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_) {
        png_destroy_read_struct(&png_, &info_, nullptr);
        throw EOutOfMemory();
    }
    png_set_read_fn(png_, &source_, read);
    // Only the chunks that make the picture and its density are read; every
    // other ancillary chunk (text, colour profiles, gamma) is skipped unread.
    // Besides the time saved, libpng sizes the buffer of a text chunk from its
    // declared length: a few bytes declaring a gigabyte of text would get it.
    static constexpr png_byte kKept[] = {'t', 'R', 'N', 'S', 0, 'p', 'H', 'Y', 's', 0};
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_AS_DEFAULT, kKept, 2);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Mutated chunks would almost all stop at their CRC: read them anyway.
    png_set_crc_action(png_, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
}

PngSession::~PngSession() { png_destroy_read_struct(&png_, &info_, nullptr); }

void PngSession::read(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // libpng's own reader from memory says this when a file ends early.
    if (length > source->size - source->position) png_error(png, "read beyond end of data");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

void PngSession::onError(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::strncpy(session->message_, message ? message : "", sizeof session->message_ - 1);
    png_longjmp(png, 1);
}

// Ancillary damage (a bad CRC on a text chunk, an odd gamma) leaves the
// picture readable: it is none of the user's business.
void PngSession::onWarning(png_structp, png_const_charp) {}

}  // namespace tolvara
