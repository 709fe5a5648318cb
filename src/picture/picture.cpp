#include "picture/picture.h"

#include <algorithm>
#include <cstring>
#include <span>

#include <jerror.h>

#include "common/errors.h"
#include "common/file_open.h"
#include "picture/jfif_density_p.h"
#include "picture/jpeg_decoder_p.h"
#include "picture/jpeg_facts_p.h"
#include "picture/orientation_p.h"
#include "picture/page_memory.h"
#include "picture/picture_format_p.h"
#include "picture/png_decoder_p.h"
#include "picture/tiff_decoder_p.h"

namespace tolvara {

// The file, and what its header says. A JPEG file stays open and is read as
// it is decoded, never copied whole: fresh memory is dear at its first write,
// and filling a copy of a large file would cost a good part of its decoding.
// PNG and TIFF files are held in memory of their own (see mapPages: populated
// at once, a large file is not read into memory that pays a page fault every
// 4 KiB).
struct Picture::Content {
    Content() = default;
    ~Content() { unmapPages(pages); }
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    std::unique_ptr<ReadOnlyFile> file;  // a JPEG file; the others are in `pages`
    PageMapping pages;
    std::size_t size = 0;
    PictureFacts facts;
    PictureFormat fileFormat = PictureFormat::Jpeg;
    // The rows come in order as they decode (a JPEG, a PNG not interlaced, a TIFF).
    bool rowsInOrder = false;
    // The orientation each decoding turns the stored picture from: as stored
    // when the file's is not applied.
    int turn = kStoredOrientation;

    std::span<const std::uint8_t> span() const { return {pages.data, size}; }
};

bool Picture::empty() const { return !content_ || content_->size == 0; }

const PictureFacts& Picture::facts() const {
    static const PictureFacts kNone;
    return content_ ? content_->facts : kNone;
}

std::size_t Picture::fileSize() const { return content_ ? content_->size : 0; }

int Picture::turn() const { return content_ ? content_->turn : kStoredOrientation; }

namespace {

// The decoder is chosen by the first bytes, never by the name; a large file
// that is none of the formats is told apart by them before any of it is
// copied. Fewer than two bytes go to the JPEG decoder, which says what is
// wrong with them.
PictureFormat formatOrRefusal(std::size_t size, std::span<const std::uint8_t> head) {
    PictureFormat format = detectPictureFormat(head);
    if (format == PictureFormat::Unknown) {
        if (size >= 2) throw EJpegError(JERR_NO_SOI);
        format = PictureFormat::Jpeg;
    }
    if (!fitsInMemory(size, availableMemoryBytes())) throw EOutOfMemory();
    return format;
}

PictureFacts factsOf(const PictureHeader& header) {
    return {header.width, header.height, header.format, header.statedDensityDpi, header.orientation};
}

}  // namespace

PictureFacts Picture::loadFromFile(const std::string& path, FileOrientation orientation) {
    auto content = std::make_shared<Content>();
    auto file = std::make_unique<ReadOnlyFile>(path);
    const auto size = static_cast<std::size_t>(file->size());
    // Enough for the format's signature and for the whole JFIF density.
    static_assert(kJfifHeaderBytes >= kFormatSignatureBytes);
    std::uint8_t head[kJfifHeaderBytes] = {};
    const std::size_t headSize = std::min(size, sizeof head);
    if (file->read(head, headSize) != headSize) throw EJpegError(JERR_NO_SOI);
    content->fileFormat = formatOrRefusal(size, {head, headSize});
    if (content->fileFormat == PictureFormat::Jpeg) {
        // An empty file passes here, and fails at decode().
        if (size > 0) content->facts = factsOf(readJpegHeader(file->fd()));
        content->rowsInOrder = true;
        const int fd = file->fd();
        const ReadAtOffset readFile = [fd](std::uint64_t offset, std::uint8_t* out, std::size_t count) {
            const ssize_t got = readAt(fd, out, count, offset);
            return got < 0 ? std::size_t{0} : static_cast<std::size_t>(got);
        };
        const JpegStatedFacts stated = jpegStatedFacts({head, headSize}, readFile, size);
        content->facts.statedDensityDpi = stated.densityDpi;
        content->facts.orientation = stated.orientation;
        content->file = std::move(file);
        content->size = size;
    } else {
        content->pages = mapPages(size);
        std::memcpy(content->pages.data, head, headSize);
        // A file that shrank since it was opened yields what it still has.
        content->size = size > headSize ? headSize + file->read(content->pages.data + headSize, size - headSize) : headSize;
        const PictureHeader header = content->fileFormat == PictureFormat::Png ? readPngHeader(content->span())
                                                                               : readTiffHeader(content->span());
        content->facts = factsOf(header);
        content->rowsInOrder = header.rowsInOrder;
    }
    if (orientation == FileOrientation::Applied) {
        content->turn = content->facts.orientation;
        if (orientationSwapsSides(content->turn)) std::swap(content->facts.width, content->facts.height);
    }
    content_ = std::move(content);
    return content_->facts;
}

namespace {
// PNG and TIFF pictures are always decoded whole: their decoders have no
// reduced scale.
Bitmap decodeOtherFormat(const std::span<const std::uint8_t> bytes, PictureFormat format) {
    return format == PictureFormat::Png ? decodePng(bytes) : decodeTiff(bytes);
}
}  // namespace

Bitmap Picture::decode() const {
    if (!content_) return Bitmap();
    if (content_->fileFormat != PictureFormat::Jpeg)
        return uprightBitmap(decodeOtherFormat(content_->span(), content_->fileFormat), content_->turn);
    return uprightBitmap(decodeJpeg(content_->file->fd(), nullptr, nullptr), content_->turn);
}

bool Picture::decodesRowByRow() const {
    return content_ && content_->rowsInOrder && content_->size > 0 && content_->turn == kStoredOrientation;
}

void Picture::decodeRowsInto(const RowTarget& target, DecodeProgress& progress) const {
    if (!decodesRowByRow()) return;
    if (content_->fileFormat == PictureFormat::Png) return decodePngRows(content_->span(), target, progress);
    if (content_->fileFormat == PictureFormat::Tiff) return decodeTiffRows(content_->span(), target, progress);
    const PictureFacts& f = content_->facts;
    decodeJpegRows(content_->file->fd(), PictureHeader{f.width, f.height, f.format, 0, std::nullopt}, target, progress);
}

Bitmap Picture::decodeToFill(int boxWidth, int boxHeight, const std::atomic<bool>* abandoned) const {
    if (!content_) return Bitmap();
    if (content_->fileFormat != PictureFormat::Jpeg) {
        if (abandoned && abandoned->load()) throw DecodeAbandoned();
        return uprightBitmap(decodeOtherFormat(content_->span(), content_->fileFormat), content_->turn);
    }
    // The box is the upright picture's: the stored one fills it turned back.
    const FillBox box = orientationSwapsSides(content_->turn) ? FillBox{boxHeight, boxWidth} : FillBox{boxWidth, boxHeight};
    return uprightBitmap(decodeJpeg(content_->file->fd(), &box, abandoned), content_->turn);
}

}  // namespace tolvara
