#pragma once
// JPEG pictures: the header, and the decoding of the pixels into a bitmap,
// read from an open file as a stream (the file is never held whole).
#include <atomic>

#include "picture/bitmap.h"
#include "picture/decode_progress.h"
#include "picture/picture_header_p.h"

namespace tolvara {

// More scans than any sensible encoder writes; each scan of a progressive
// file costs a pass over the whole picture, so a flood of tiny scans would
// otherwise keep the decoder busy for minutes.
inline constexpr int kMaxScans = 500;

// Reads the header of the file open as `fd`, from its start (with pread: the
// descriptor's own position is left alone). Throws EJpegError with libjpeg's
// message number when it refuses it (42 for an empty file). The stated
// density is left to the JFIF reader: libjpeg keeps the last JFIF segment of
// a file, the program reads the first.
PictureHeader readJpegHeader(int fd);

// The box a reduced decoding covers.
struct FillBox {
    int width;
    int height;
};

// Decodes the file open as `fd`, at full size without a box, or reduced by
// the decoder's own scaling to the smallest of 1/8, 2/8 ... 8/8 that still
// covers the picture fitted inside `box`. Greyscale as Grey8, colour as
// Rgb24, CMYK and YCCK converted to RGB (the inverted CMYK of files with an
// Adobe marker included). Decoder warnings are ignored: damaged or truncated
// data gives whatever the decoder makes of it. A fatal decoder error throws
// EJpegError with its message number (16 past kMaxScans scans, 36 when the
// file cannot be read); a picture whose buffers would not fit in the memory
// the system has available is refused with EOutOfMemory before anything is
// allocated. Setting `*abandoned` (from any thread) ends it soon with
// DecodeAbandoned.
Bitmap decodeJpeg(int fd, const FillBox* box, const std::atomic<bool>* abandoned);

// Decodes the file open as `fd` at full size, as decodeJpeg does, into
// `target` (a mapping of Population::Later, populated beside the decoder),
// publishing the rows in `progress` as they complete, top to bottom. A
// progressive or multi-scan file publishes its rows once all its scans are
// read, and before that a ScanView of the whole picture after its first scan,
// then after later ones (scans arriving within 50 ms of the last view are
// shown together). The file must still have the size and format `expected` (its header
// at loading); otherwise EJpegError 36. The same errors as decodeJpeg;
// setting `progress` abandoned ends it soon with DecodeAbandoned.
void decodeJpegRows(int fd, const PictureHeader& expected, const RowTarget& target, DecodeProgress& progress);

}  // namespace tolvara
