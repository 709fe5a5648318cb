#include "picture/jpeg_decoder_p.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include "common/errors.h"
#include "common/file_open.h"
#include "picture/cmyk_p.h"
#include "picture/decode_abandoned.h"
#include "picture/page_memory.h"

namespace tolvara {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return.
// It jumps back to the setjmp of the stage that called into the library. The
// frames it skips are libjpeg's own and the trivial callbacks below; the
// stages that hold the setjmp keep nothing with a destructor (see Session).
struct ErrorTrap {
    jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
    std::jmp_buf stage;
};

[[noreturn]] void leaveStage(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(cinfo->err)->stage, 1);
}

// Warnings and traces are dropped: damaged data decodes to what it decodes to.
void ignoreMessage(j_common_ptr, int) {}
void ignoreOutput(j_common_ptr) {}

// The message number of no libjpeg error: the caller abandoned the decoding.
constexpr int kAbandoned = -1;

// Called by the decoder as it reads the scans of a buffered (progressive or
// multi-scan) file, one row of blocks at a time, and before each group of
// output rows: often enough to notice at once that the caller gave up (the
// flag in client_data, when there is one).
void limitScans(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    const auto* abandoned = static_cast<const std::atomic<bool>*>(cinfo->client_data);
    if (abandoned && abandoned->load(std::memory_order_relaxed)) {
        cinfo->err->msg_code = kAbandoned;
        cinfo->err->error_exit(cinfo);
    }
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}

// One run of the decoder over the file's bytes. Trivially destructible on
// purpose: a longjmp may leave the stage functions at any point, so the
// library's memory is released by the owner's jpeg_destroy_decompress, which
// accepts a decompressor in any state, even one never created.
struct Session {
    jpeg_decompress_struct cinfo;
    ErrorTrap trap;
    jpeg_progress_mgr progress;
};

// Releases the decoder's memory however the decoding ends.
class SessionOwner {
public:
    SessionOwner() : session_{} {}
    ~SessionOwner() { jpeg_destroy_decompress(&session_.cinfo); }
    SessionOwner(const SessionOwner&) = delete;
    SessionOwner& operator=(const SessionOwner&) = delete;
    Session& get() { return session_; }

private:
    Session session_;
};

// The stages. Each returns 0, or the message number of the fatal error that
// ended it. Nothing in their frames needs destruction, and no local that is
// changed after the setjmp is read after the jump.

// The decoder's source reading an open file with pread, a block at a time
// into one buffer: the file never has to be held whole, as a streaming
// decoder reads it. Lives in the decoder's own permanent pool, like the
// library's stdio source.
struct FileSource {
    jpeg_source_mgr manager;  // first: libjpeg hands back a pointer to it
    int fd;
    std::uint64_t offset;     // of the next block
    bool readAny;
    JOCTET block[64 * 1024];
};

void startFileSource(j_decompress_ptr) {}
void endFileSource(j_decompress_ptr) {}

boolean fillFromFile(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    ssize_t n = readAt(src->fd, src->block, sizeof src->block, src->offset);
    if (n < 0) ERREXIT(cinfo, JERR_FILE_READ);
    if (n == 0) {
        // As the library's own sources do: an empty file is an error; a file
        // that ends early (or shrank since it was opened) ends with an EOI
        // marker of ours, and a warning, which is ignored.
        if (!src->readAny) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->block[0] = 0xFF;
        src->block[1] = JPEG_EOI;
        n = 2;
    } else {
        src->readAny = true;
        src->offset += static_cast<std::uint64_t>(n);
    }
    src->manager.next_input_byte = src->block;
    src->manager.bytes_in_buffer = static_cast<std::size_t>(n);
    return TRUE;
}

// Skipped data that is not in the block yet is never read.
void skipInFile(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    const auto skip = static_cast<std::size_t>(count);
    if (skip <= src->manager.bytes_in_buffer) {
        src->manager.next_input_byte += skip;
        src->manager.bytes_in_buffer -= skip;
        return;
    }
    src->offset += skip - src->manager.bytes_in_buffer;
    src->manager.bytes_in_buffer = 0;
}

void useFileSource(j_decompress_ptr cinfo, int fd) {
    auto* src = static_cast<FileSource*>((*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
    src->manager.init_source = startFileSource;
    src->manager.fill_input_buffer = fillFromFile;
    src->manager.skip_input_data = skipInFile;
    src->manager.resync_to_restart = jpeg_resync_to_restart;
    src->manager.term_source = endFileSource;
    src->manager.next_input_byte = nullptr;
    src->manager.bytes_in_buffer = 0;
    src->fd = fd;
    src->offset = 0;
    src->readAny = false;
    cinfo->src = &src->manager;
}

int readHeader(Session& s, int fd) {
    s.cinfo.err = jpeg_std_error(&s.trap.manager);
    s.trap.manager.error_exit = leaveStage;
    s.trap.manager.emit_message = ignoreMessage;
    s.trap.manager.output_message = ignoreOutput;
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    jpeg_create_decompress(&s.cinfo);
    s.progress.progress_monitor = limitScans;
    s.cinfo.progress = &s.progress;
    // An empty file is refused here with "empty input file".
    useFileSource(&s.cinfo, fd);
    jpeg_read_header(&s.cinfo, TRUE);
    return 0;
}

struct HeaderFacts {
    PixelFormat format;
    bool buffered;        // progressive or multi-scan: coefficients held for the whole picture
    bool invertedCmyk;    // four components, stored inverted as Adobe's programs do
    bool fourComponents;
};

int inspectHeader(Session& s, HeaderFacts& facts) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    facts.buffered = jpeg_has_multiple_scans(&s.cinfo);
    facts.fourComponents = s.cinfo.num_components == 4;
    facts.invertedCmyk = facts.fourComponents && s.cinfo.saw_Adobe_marker;
    if (s.cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        facts.format = PixelFormat::Grey8;
        s.cinfo.out_color_space = JCS_GRAYSCALE;
    } else if (facts.fourComponents) {
        // libjpeg turns YCCK into CMYK but goes no further: the last step is ours.
        facts.format = PixelFormat::Rgb24;
        s.cinfo.out_color_space = JCS_CMYK;
    } else {
        // Red, green, blue: the bitmap's own layout, written straight into it.
        facts.format = PixelFormat::Rgb24;
        s.cinfo.out_color_space = JCS_EXT_RGB;
    }
    jpeg_calc_output_dimensions(&s.cinfo);
    return 0;
}

// The smallest scale n/8 whose output still covers the picture fitted inside
// the box, that is n/8 >= min(box width / width, box height / height, 1).
int scaleToFill(Session& s, std::uint64_t boxWidth, std::uint64_t boxHeight) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    const std::uint64_t width = s.cinfo.image_width, height = s.cinfo.image_height;
    unsigned n = 1;
    while (n < 8 && n * width < 8 * boxWidth && n * height < 8 * boxHeight) ++n;
    s.cinfo.scale_num = n;
    s.cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&s.cinfo);
    return 0;
}

// CMYK pixels, four bytes each, become R, G, B. Adobe files store the
// inks inverted, as amounts of light: those are made inks first.
void cmykToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
    const unsigned flip = inverted ? 255 : 0;
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3)
        inksToRgb(cmyk[0] ^ flip, cmyk[1] ^ flip, cmyk[2] ^ flip, cmyk[3] ^ flip, rgb);
}

// Rows handed to the decoder per call: it returns those of one row group at
// most (up to 16 with 2 x 2 subsampling), so a few more cost nothing.
constexpr JDIMENSION kRowsPerCall = 32;

// Four-component rows are wider than the bitmap's: they are decoded into
// rows of their own, kept by the decoder's memory manager and freed with it.
std::uint64_t cmykRowBytes(const jpeg_decompress_struct& cinfo, const HeaderFacts& facts) {
    return facts.fourComponents ? std::uint64_t{4} * cinfo.output_width * kRowsPerCall : 0;
}

int decodeRows(Session& s, std::uint8_t* pixels, std::size_t bytesPerLine, const HeaderFacts& facts,
               DecodeProgress* progress) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    jpeg_start_decompress(&s.cinfo);
    JSAMPARRAY cmyk = facts.fourComponents ? (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo),
                                                                           JPOOL_IMAGE, 4 * s.cinfo.output_width,
                                                                           kRowsPerCall)
                                           : nullptr;
    JSAMPROW rows[kRowsPerCall];
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        const JDIMENSION first = s.cinfo.output_scanline;
        const JDIMENSION count = std::min(kRowsPerCall, s.cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + bytesPerLine * (first + i);
        if (cmyk) {
            const JDIMENSION done = jpeg_read_scanlines(&s.cinfo, cmyk, count);
            for (JDIMENSION i = 0; i < done; ++i) cmykToRgb(cmyk[i], rows[i], s.cinfo.output_width, facts.invertedCmyk);
        } else {
            jpeg_read_scanlines(&s.cinfo, rows, count);
        }
        if (progress) progress->publishRows(static_cast<int>(s.cinfo.output_scanline));
    }
    // No jpeg_finish_decompress: every pixel is in, and what may follow the
    // last row (trailing markers, junk) cannot change them.
    return 0;
}

// The whole-picture coefficient buffer of a buffered file: 64 coefficients of
// 2 bytes for each block of each component.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        // Rounded up to whole MCU rows and columns, as the decoder allocates them.
        const std::uint64_t across = (comp.width_in_blocks + comp.h_samp_factor - 1) / comp.h_samp_factor * comp.h_samp_factor;
        const std::uint64_t down = (comp.height_in_blocks + comp.v_samp_factor - 1) / comp.v_samp_factor * comp.v_samp_factor;
        blocks += across * down;
    }
    return blocks * DCTSIZE2 * sizeof(JCOEF);
}

std::uint64_t decodeBytesOf(const jpeg_decompress_struct& cinfo, const HeaderFacts& facts) {
    std::uint64_t bytes = bitmapBytes(cinfo.output_width, cinfo.output_height, facts.format) + cmykRowBytes(cinfo, facts);
    if (facts.buffered) bytes += coefficientBytes(cinfo);
    return bytes;
}

// Reads the header and chooses the output, or throws the decoder's error.
HeaderFacts startSession(Session& s, int fd) {
    HeaderFacts facts{};
    int code = readHeader(s, fd);
    if (code == 0) code = inspectHeader(s, facts);
    if (code != 0) throw EJpegError(code);
    return facts;
}

// Decodes rows into memory whose pages are populated beside the decoder.
void decodeIntoPages(Session& s, const HeaderFacts& facts, const RowTarget& target, DecodeProgress* progress) {
    BackgroundPopulation population(target.pages);
    const int code = decodeRows(s, target.pixels, target.bytesPerLine, facts, progress);
    const bool populated = population.finish();
    if (code == kAbandoned) throw DecodeAbandoned();
    if (code) throw EJpegError(code);
    if (!populated) throw EOutOfMemory();
}

}  // namespace

PictureHeader readJpegHeader(int fd) {
    SessionOwner owner;
    Session& s = owner.get();
    const HeaderFacts facts = startSession(s, fd);
    return {static_cast<int>(s.cinfo.output_width), static_cast<int>(s.cinfo.output_height), facts.format,
            decodeBytesOf(s.cinfo, facts), std::nullopt};
}

Bitmap decodeJpeg(int fd, const FillBox* box, const std::atomic<bool>* abandoned) {
    SessionOwner owner;
    Session& s = owner.get();
    const HeaderFacts facts = startSession(s, fd);
    // A picture the full decode would refuse is refused reduced too: the
    // preview shows what the window will show, and a tiny file declaring a
    // huge frame costs no time decoding nothing.
    if (box && !fitsInMemory(decodeBytesOf(s.cinfo, facts), availableMemoryBytes())) throw EOutOfMemory();
    if (box) {
        if (const int code = scaleToFill(s, static_cast<std::uint64_t>(std::max(box->width, 1)),
                                         static_cast<std::uint64_t>(std::max(box->height, 1))))
            throw EJpegError(code);
    }
    s.cinfo.client_data = const_cast<std::atomic<bool>*>(abandoned);

    // Refused before the bitmap exists and before the decoder allocates its
    // buffers, so a tiny file declaring a huge frame costs nothing.
    if (!fitsInMemory(decodeBytesOf(s.cinfo, facts), availableMemoryBytes())) throw EOutOfMemory();
    // The bitmap's pages are populated on the second core while the decoder
    // fills its first rows, from the start on as the decoder writes them:
    // filling fresh memory costs more CPU time than decoding into it, and the
    // two cores share that work (the opening's figures are in the README).
    Bitmap bitmap(static_cast<int>(s.cinfo.output_width), static_cast<int>(s.cinfo.output_height), facts.format,
                  Population::Later);
    decodeIntoPages(s, facts, RowTarget{bitmap.scanLine(0), bitmap.bytesPerLine(), bitmap.pages()}, nullptr);
    return bitmap;
}

void decodeJpegRows(int fd, const PictureHeader& expected, const RowTarget& target, DecodeProgress& progress) {
    SessionOwner owner;
    Session& s = owner.get();
    const HeaderFacts facts = startSession(s, fd);
    // The target was sized from the header read at loading: a file changed
    // since then would write past it.
    if (static_cast<int>(s.cinfo.output_width) != expected.width ||
        static_cast<int>(s.cinfo.output_height) != expected.height || facts.format != expected.format)
        throw EJpegError(JERR_FILE_READ);
    if (!fitsInMemory(decodeBytesOf(s.cinfo, facts), availableMemoryBytes())) throw EOutOfMemory();
    s.cinfo.client_data = const_cast<std::atomic<bool>*>(&progress.abandonedFlag());
    decodeIntoPages(s, facts, target, &progress);
}

}  // namespace tolvara
