#include "picture/tiff_session_p.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "common/errors.h"

namespace tolvara {
namespace {

// The client procedures: the file's bytes in memory, every access
// bounds-checked.
using Source = TiffSession::Source;

constexpr const char* kClientName = "picture";

tmsize_t readProc(thandle_t handle, void* out, tmsize_t count) {
    auto* s = static_cast<Source*>(handle);
    if (count <= 0 || s->position >= s->size) return 0;
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), s->size - s->position);
    std::memcpy(out, s->data + s->position, n);
    s->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<Source*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = s->position;
    else if (whence == SEEK_END) base = s->size;
    else if (whence != SEEK_SET) return static_cast<toff_t>(-1);
    // An offset wrapping past 2^64 is as wrong as one before the start.
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    s->position = base + offset;  // past the end is allowed: reads there give nothing
    return s->position;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<Source*>(handle)->size; }

// Not mapped (mode "rm"): libtiff then reads every strip and tile through
// readProc, whose bounds checks make a strip past the end a plain short read.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// A few of libtiff's messages still go to the process-wide handlers rather
// than the session's: those are silenced once for the whole program.
void silenceGlobalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

}  // namespace

TiffSession::TiffSession(std::span<const std::uint8_t> file, Reading reading) : source_{file.data(), file.size(), 0} {
    open(reading);
}

void TiffSession::open(Reading reading) {
    silenceGlobalHandlers();
    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) throw EOutOfMemory();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onWarning, this);
    // "h": libtiff reads no directory until asked.
    const char* mode = reading == Reading::HeaderOnly ? "rmh" : "rm";
    tiff_ = TIFFClientOpenExt(kClientName, mode, reinterpret_cast<thandle_t>(&source_), readProc, writeProc, seekProc,
                              closeProc, sizeProc, mapProc, unmapProc, options.get());
    if (!tiff_) fail(reading == Reading::HeaderOnly ? "cannot read the header" : "cannot read the first directory");
}

TiffSession::~TiffSession() {
    if (tiff_) TIFFClose(tiff_);
}

void TiffSession::fail(const std::string& otherwise) const {
    throw ETiffError(message_[0] ? std::string(message_) : otherwise);
}

int TiffSession::onError(TIFF*, void* session, const char*, const char* format, va_list args) {
    auto* self = static_cast<TiffSession*>(session);
    // The first error is the cause; those after it are its consequences.
    if (self->message_[0] == 0) {
        std::vsnprintf(self->message_, sizeof self->message_, format, args);
        // Some messages start with the name the file was opened under, which
        // here is not the user's file name: it is left out.
        const std::size_t prefix = std::strlen(kClientName) + 2;
        if (std::strncmp(self->message_, kClientName, prefix - 2) == 0 && std::strncmp(self->message_ + prefix - 2, ": ", 2) == 0)
            std::memmove(self->message_, self->message_ + prefix, std::strlen(self->message_ + prefix) + 1);
    }
    return 1;  // handled: not passed on to the process-wide handler
}

int TiffSession::onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace tolvara
