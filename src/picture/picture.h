#pragma once
// The picture: an opened JPEG, PNG or TIFF file, what its header says, and
// the decoding of its pixels into a full-size bitmap.
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "picture/bitmap.h"
#include "picture/decode_progress.h"
#include "picture/decode_abandoned.h"
#include "picture/density_rule.h"

namespace tolvara {

// The orientation of a picture shown as stored: its first row at the top,
// its first column at the left.
inline constexpr int kStoredOrientation = 1;

// What opening a picture file learns, before any pixel is decoded.
struct PictureFacts {
    // The frame size from the header; 0 x 0 for an empty file.
    int width = 0;
    int height = 0;
    // The format decode() gives: Grey8 for one-component pictures, Rgb24
    // otherwise; None for an empty file.
    PixelFormat format = PixelFormat::None;
    // The density the file states in dots per inch (JFIF for JPEG and for a
    // file too short to tell, pHYs for PNG, the first directory's XResolution
    // for TIFF); none where the file says nothing usable, and
    // kDefaultDensityDpi then stands for it.
    std::optional<int> statedDensityDpi;
    // The orientation the file states for its picture, as EXIF and TIFF
    // number it (1 as stored, 2 ... 8 mirrored or turned): a JPEG file's
    // EXIF block, a TIFF file's first directory; 1 where the file says none
    // or a value out of that range, and for PNG.
    int orientation = kStoredOrientation;
};

// Whether a picture is decoded as stored, or turned upright as its file's
// orientation says.
enum class FileOrientation { Ignored, Applied };

class Picture {
public:
    // A loaded file is never changed, only replaced by the next load: copies
    // share it and each keeps the file it was copied with.
    Picture() = default;

    // Opens the file once, tells its format once from its first bytes (FF D8
    // JPEG, the PNG signature, a TIFF byte-order mark), whatever its name, and
    // reads its header and stated density with the decoder that format calls
    // for. A PNG or TIFF file is read into memory whole; a JPEG file stays
    // open while the picture holds it and is read again, as a stream, by each
    // decoding. The error is thrown: EFOpenError when the file cannot be
    // opened or is not a regular file (a directory, a FIFO, a device: at
    // once, without blocking); EJpegError with the decoder's message number
    // when the header is not JPEG (53 when the file begins with none of
    // those), EPngError or ETiffError with the library's message when a PNG
    // or TIFF header is refused; EOutOfMemory when the file is larger than
    // its bytes could be held in memory. An empty file passes without a
    // header read, and fails at decode(). On failure the picture keeps its
    // previous content. With the orientation Applied, the width and height
    // are those of the upright picture, which every decoding then gives.
    PictureFacts loadFromFile(const std::string& path, FileOrientation orientation = FileOrientation::Ignored);

    // True when no picture is held: nothing loaded yet, or an empty file.
    bool empty() const;
    // What the last load learnt; all empty before the first.
    const PictureFacts& facts() const;
    int width() const { return facts().width; }
    int height() const { return facts().height; }
    PixelFormat pixelFormat() const { return facts().format; }
    // The size of the loaded file in bytes.
    std::size_t fileSize() const;
    // The orientation every decoding turns the stored picture from: the
    // file's when loaded with it applied, else kStoredOrientation.
    int turn() const;

    // Decodes the full-size picture (no reduction), as stored or turned
    // upright as loaded (uprightBitmap: the stored picture and the upright
    // one are in memory together while it turns, and EOutOfMemory when the
    // second would not fit): see decodeJpeg, decodePng and decodeTiff. Decoder
    // warnings are ignored: damaged or truncated data gives whatever the
    // decoder makes of it (and so does a file that shrank since it was
    // loaded). A fatal decoder error throws its format's error (EJpegError 42
    // for an empty file). A picture whose bitmap and decoder buffers would
    // not fit in the memory the system has available is refused with
    // EOutOfMemory before anything is allocated (and so is a bitmap the
    // system then fails to give). With nothing loaded, gives an empty bitmap.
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

    // True for a JPEG, a PNG that is not interlaced and a TIFF, decoded as
    // stored, whose rows decodeRowsInto writes as they decode; an interlaced
    // PNG and a picture turned upright are decoded whole.
    bool decodesRowByRow() const;
    // Decodes such a file as decode() does, into `target` (width() x height()
    // pixels of pixelFormat(), mapped with Population::Later: its pages are
    // populated beside the decoder), publishing the rows in `progress` as they
    // complete, top to bottom. A progressive or multi-scan JPEG publishes its
    // rows once all its scans are read. Setting `progress` abandoned ends it
    // soon with DecodeAbandoned. The same errors as decode(), once the rows
    // before the damage are published (a PNG damaged after its last row
    // fails once all of them are); nothing for the others.
    void decodeRowsInto(const RowTarget& target, DecodeProgress& progress) const;

private:
    struct Content;
    std::shared_ptr<const Content> content_;
};

}  // namespace tolvara
