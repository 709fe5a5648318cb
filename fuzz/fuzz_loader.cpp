// Fuzz target: the picture loader on any bytes, as the open-image command runs
// it: the bytes are opened as a file (in memory, through /proc/self/fd), its
// header and density read, its pixels decoded (a JPEG file read block by
// block as the decoder goes), and, for a file stating an orientation, decoded
// again turned upright. The program's own errors are expected answers;
// anything else (a crash, a leak, undefined behaviour, another kind of
// exception, a picture that disagrees with its header) is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "common/errors.h"
#include "picture/decode_progress.h"
#include "picture/orientation_p.h"
#include "picture/picture.h"
#include "picture_check.h"
#include "support/picture_readers.h"

using tolvara::fuzz::finding;

namespace {

// The window's decoding of a JPEG picture, row by row (a progressive one
// shown scan by scan first), on the loader's thread: it must give what the
// whole decode gives, the same pixels or an error, and views of the scans
// that cover the picture.
void decodeRows(const tolvara::Picture& picture, const tolvara::Bitmap& whole, bool wholeFailed) {
    tolvara::Bitmap rows(picture.width(), picture.height(), picture.pixelFormat(), tolvara::Population::Later);
    tolvara::DecodeProgress progress;
    bool failed = false;
    try {
        picture.decodeRowsInto(tolvara::RowTarget{rows.scanLine(0), rows.bytesPerLine(), rows.pages()}, progress);
    } catch (const tolvara::Error&) {
        failed = true;
    }
    if (failed != wholeFailed) finding("fuzz_loader", "the row decode and the whole decode disagree on an error");
    if (!failed) {
        if (progress.rowsReady() != picture.height()) finding("fuzz_loader", "rows left unpublished");
        for (int y = 0; y < rows.height(); ++y)
            if (std::memcmp(rows.scanLine(y), whole.scanLine(y), rows.bytesPerLine()) != 0)
                finding("fuzz_loader", "the row decode's pixels are not the whole decode's");
    }
    if (const auto view = progress.scanView()) {
        const int f = view->factor;
        if (f < 1 || view->pixels.width() != (picture.width() + f - 1) / f ||
            view->pixels.height() != (picture.height() + f - 1) / f || view->pixels.format() != picture.pixelFormat())
            finding("fuzz_loader", "a view of the scans that is not the picture's");
        tolvara::fuzz::readEveryByte(view->pixels);
    }
}

// The picture opened again with its file's orientation applied: the upright
// size, and the pixels of the stored picture turned.
void checkUpright(const std::string& path, const tolvara::PictureFacts& stored, tolvara::Bitmap whole) {
    tolvara::Picture picture;
    const tolvara::PictureFacts facts = picture.loadFromFile(path, tolvara::FileOrientation::Applied);
    const bool swaps = tolvara::orientationSwapsSides(stored.orientation);
    if (facts.width != (swaps ? stored.height : stored.width) || facts.height != (swaps ? stored.width : stored.height))
        finding("fuzz_loader", "an upright size that is not the stored one turned");
    if (picture.decodesRowByRow()) finding("fuzz_loader", "a picture to turn decodes row by row");
    const tolvara::Bitmap upright = picture.decode();
    const tolvara::Bitmap expected = tolvara::uprightBitmap(std::move(whole), stored.orientation);
    if (upright.width() != facts.width || upright.height() != facts.height) finding("fuzz_loader", "an upright bitmap of another size");
    for (int y = 0; y < upright.height(); ++y)
        if (std::memcmp(upright.scanLine(y), expected.scanLine(y), upright.bytesPerLine()) != 0)
            finding("fuzz_loader", "the upright decode is not the stored picture turned");
}

// Opens the file `path` holding `bytes` and decodes it when it is small
// enough.
void open(const std::string& path, std::span<const std::uint8_t> bytes) {
    tolvara::Picture picture;
    tolvara::PictureFacts facts;
    try {
        facts = picture.loadFromFile(path);
    } catch (const tolvara::Error&) {
        if (!picture.empty()) finding("fuzz_loader", "a failed load left a picture");
        return;
    }
    if (picture.fileSize() != bytes.size()) finding("fuzz_loader", "the loaded size is not the file's");
    if (!picture.empty() && (facts.width <= 0 || facts.height <= 0)) finding("fuzz_loader", "a header with no area was accepted");
    if (facts.statedDensityDpi && *facts.statedDensityDpi < 1) finding("fuzz_loader", "a stated density below 1");
    if (!picture.empty() && tolvara::fuzz::tooLargeToDecode(facts.width, facts.height, tolvara::testing::decodeBytesOf(path)))
        return;
    tolvara::Bitmap whole;
    bool wholeFailed = false;
    try {
        whole = picture.decode();
        if (picture.empty()) finding("fuzz_loader", "an empty file decoded");
        if (whole.width() != facts.width || whole.height() != facts.height)
            finding("fuzz_loader", "the bitmap's size is not the header's");
        if (whole.format() != facts.format) finding("fuzz_loader", "the bitmap's format is not the header's");
        tolvara::fuzz::readEveryByte(whole);
    } catch (const tolvara::Error&) {
        wholeFailed = true;
    }
    if (picture.decodesRowByRow()) decodeRows(picture, whole, wholeFailed);
    if (!wholeFailed && facts.orientation != tolvara::kStoredOrientation) {
        if (facts.orientation < 1 || facts.orientation > 8) finding("fuzz_loader", "an orientation out of 1 ... 8");
        checkUpright(path, facts, std::move(whole));
    }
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (tolvara::testing::pictureDensityDpi(bytes) < 1) finding("fuzz_loader", "a density below 1");
    const MemoryFile file(bytes);
    open(file.path(), bytes);
    return 0;
}
