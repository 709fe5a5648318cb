#pragma once
// The picture: the bytes of an opened JPEG, PNG or TIFF file, its header, and
// the decoding of its pixels into a full-size bitmap.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "picture/bitmap.h"
#include "picture/decode_progress.h"

namespace tolvara {

// Thrown by JpegPicture::decodeToFill when its caller abandoned it: no
// error, nobody is waiting for the picture any more.
class DecodeAbandoned : public std::exception {
public:
    const char* what() const noexcept override { return "decoding abandoned"; }
};

class JpegPicture {
public:
    // A loaded file is never changed, only replaced by the next load: copies
    // share it and each keeps the file it was copied with.
    JpegPicture() = default;

    // Opens the file and reads its header at once, with the decoder its first
    // bytes call for (FF D8 JPEG, the PNG signature, a TIFF byte-order mark),
    // whatever its name. A PNG or TIFF file is read into memory whole; a JPEG
    // file stays open while the picture holds it and is read again, as a
    // stream, by each decoding. Throws EFOpenError when the file cannot be
    // opened or is not a regular file (a directory, a FIFO, a device: at
    // once, without blocking); EJpegError with the decoder's message number
    // when the header is not JPEG (53 when the file begins with none of
    // those), EPngError or ETiffError with the library's message when a PNG
    // or TIFF header is refused; EOutOfMemory when the file is larger than
    // its bytes could be held in memory. An empty file passes without a
    // header read, and fails at decode(). On failure the picture keeps its
    // previous content.
    void loadFromFile(const std::string& path);
    // The same for a file's bytes already in memory (they are copied), with
    // the same errors but the file-open one.
    void loadFromBytes(std::span<const std::uint8_t> bytes);

    // True when no picture is held: nothing loaded yet, or an empty file.
    bool empty() const;
    // The frame size from the header; 0 x 0 when empty.
    int width() const;
    int height() const;
    // The size of the loaded file in bytes.
    std::size_t fileSize() const;
    // The format decode() gives: Grey8 for one-component pictures, Rgb24
    // otherwise; None when empty.
    PixelFormat pixelFormat() const;

    // Decodes the full-size picture, as stored (no reduction, no EXIF or TIFF
    // orientation). PNG and TIFF: see decodePng and decodeTiff. JPEG:
    // greyscale as Grey8, colour as Rgb24, CMYK and YCCK
    // converted to RGB (the inverted CMYK of files with an Adobe marker
    // included). Decoder warnings are ignored: damaged or truncated data gives
    // whatever the decoder makes of it (and so does a file that shrank since
    // it was loaded). A fatal decoder error throws EJpegError with its
    // message number (42 for an empty file; 16 when a file has more than
    // kMaxScans scans; 36 when the file cannot be read). A picture whose
    // bitmap and decoder buffers would not fit in the memory the system has
    // available is refused with EOutOfMemory before anything is allocated
    // (and so is a bitmap the system then fails to give). With nothing
    // loaded, gives an empty bitmap.
    Bitmap decode() const;

    // Decodes the picture reduced by the decoder's own scaling, at the
    // smallest of 1/8, 2/8 ... 8/8 that still covers the picture fitted inside
    // `boxWidth` x `boxHeight` (so a picture already smaller than the box
    // comes at full size): its cost and memory follow the box, not the
    // picture. Otherwise as decode(): the same formats and colours, the same
    // scan limit and the same memory refusal: a picture that decode() would
    // refuse for its size is refused here too, and so is a reduced one whose
    // own buffers do not fit (the coefficient buffer of a buffered file is
    // still whole-picture). While it runs, setting
    // `*abandoned` (from any thread) ends it soon with DecodeAbandoned.
    // PNG and TIFF have no reduced decoding: they come at full size, as
    // decode() gives them, and are abandoned only before they start.
    Bitmap decodeToFill(int boxWidth, int boxHeight, const std::atomic<bool>* abandoned = nullptr) const;

    // True for a JPEG file, whose rows decodeRowsInto writes as they decode;
    // PNG and TIFF pictures are decoded whole.
    bool decodesRowByRow() const;
    // Decodes a JPEG file as decode() does, into `target` (width() x height()
    // pixels of pixelFormat(), mapped with Population::Later: its pages are
    // populated beside the decoder), publishing the rows in `progress` as they
    // complete, top to bottom. A progressive or multi-scan file publishes its
    // rows once all its scans are read. Setting `progress` abandoned ends it
    // soon with DecodeAbandoned. The same errors as decode(); nothing for PNG
    // and TIFF.
    void decodeRowsInto(const RowTarget& target, DecodeProgress& progress) const;

    // More scans than any sensible encoder writes; each scan of a progressive
    // file costs a pass over the whole picture, so a flood of tiny scans
    // would otherwise keep the decoder busy for minutes.
    static constexpr int kMaxScans = 500;

    // The bytes the decoder would need for this picture: the bitmap, plus the
    // whole-picture coefficient buffer of progressive and multi-scan files.
    // Computed from the header in 64 bits; 0 when empty.
    std::uint64_t decodeBytes() const;

private:
    struct Content;
    // Reads the header of a loaded file and keeps the file: the picture
    // changes only when this succeeds.
    void adopt(std::shared_ptr<Content> content);
    std::shared_ptr<const Content> content_;
};

}  // namespace tolvara
