// Fuzz target: the picture loader on any bytes, as the open-image command runs
// it: the file is loaded with its header, its density read, its pixels decoded.
// The program's own errors are expected answers; anything else (a crash, a
// leak, undefined behaviour, another kind of exception) is a finding. The same
// bytes are also opened as a file (in memory, through /proc/self/fd), which a
// JPEG decoder reads block by block as it goes: the two must agree exactly.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "common/errors.h"
#include "picture/picture.h"
#include "picture/picture_density.h"
#include "picture_check.h"

using tolvara::fuzz::finding;

namespace {

// What opening gave: the program's error text (empty when none) and the
// bitmap, when the picture was small enough to decode.
struct Outcome {
    std::string error;
    std::optional<tolvara::Bitmap> bitmap;
};

Outcome open(std::span<const std::uint8_t> bytes, const std::function<void(tolvara::Picture&)>& load) {
    Outcome outcome;
    tolvara::Picture picture;
    try {
        load(picture);
    } catch (const tolvara::Error& e) {
        if (!picture.empty()) finding("fuzz_loader", "a failed load left a picture");
        outcome.error = e.what();
        return outcome;
    }
    if (picture.fileSize() != bytes.size()) finding("fuzz_loader", "the loaded size is not the file's");
    if (!picture.empty() && (picture.width() <= 0 || picture.height() <= 0)) finding("fuzz_loader", "a header with no area was accepted");
    if (tolvara::fuzz::tooLargeToDecode(picture.width(), picture.height(), picture.decodeBytes())) return outcome;
    try {
        tolvara::Bitmap bitmap = picture.decode();
        if (picture.empty()) finding("fuzz_loader", "an empty file decoded");
        if (bitmap.width() != picture.width() || bitmap.height() != picture.height())
            finding("fuzz_loader", "the bitmap's size is not the header's");
        if (bitmap.format() != picture.pixelFormat()) finding("fuzz_loader", "the bitmap's format is not the header's");
        tolvara::fuzz::readEveryByte(bitmap);
        outcome.bitmap = std::move(bitmap);
    } catch (const tolvara::Error& e) {
        outcome.error = e.what();
    }
    return outcome;
}

// The bytes as a file of their own, in memory; closed on destruction.
class MemoryFile {
public:
    explicit MemoryFile(std::span<const std::uint8_t> bytes) : fd_(::memfd_create("fuzz_loader", MFD_CLOEXEC)) {
        if (fd_ < 0) finding("fuzz_loader", "no memory file");
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) finding("fuzz_loader", "cannot write the memory file");
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

bool samePixels(const tolvara::Bitmap& a, const tolvara::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() && a.format() == b.format() &&
           a.byteCount() == b.byteCount() && std::memcmp(a.bits(), b.bits(), a.byteCount()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (tolvara::pictureDensityDpi(bytes) < 1) finding("fuzz_loader", "a density below 1");

    const Outcome fromBytes = open(bytes, [&](tolvara::Picture& p) { p.loadFromBytes(bytes); });
    const MemoryFile file(bytes);
    const Outcome fromFile = open(bytes, [&](tolvara::Picture& p) { p.loadFromFile(file.path()); });
    if (fromFile.error != fromBytes.error) finding("fuzz_loader", "the file and its bytes gave different errors");
    if (fromFile.bitmap.has_value() != fromBytes.bitmap.has_value() ||
        (fromFile.bitmap && !samePixels(*fromFile.bitmap, *fromBytes.bitmap)))
        finding("fuzz_loader", "the file and its bytes decoded to different pixels");
    return 0;
}
