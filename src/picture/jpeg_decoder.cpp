#include "picture/jpeg_decoder_p.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>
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

// The coefficients of a buffered (progressive or multi-scan) picture: one
// array per component, as large as the picture's bitmap or larger, which the
// decoder zeroes as it reads the first scan. With small pages that first
// scan costs a page fault per 4 KiB, the better part of the decoding's time;
// the arrays are therefore marked for huge pages before their first write.
// The decoder's memory manager is wrapped to see them: the arrays are noted
// as they are requested, and marked at their first access, which gives their
// first row's address (the streaming decode locates them sooner, to populate
// them too: see locateCoefficients).
struct CoefficientArrays {
    struct Array {
        jvirt_barray_ptr array;
        std::uint64_t bytes;
        bool marked;
    };
    jvirt_barray_ptr (*request)(j_common_ptr, int, boolean, JDIMENSION, JDIMENSION, JDIMENSION);
    JBLOCKARRAY (*access)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean);
    Array arrays[MAX_COMPONENTS];
    int count;
};

// One run of the decoder over the file's bytes. Trivially destructible on
// purpose: a longjmp may leave the stage functions at any point, so the
// library's memory is released by the owner's jpeg_destroy_decompress, which
// accepts a decompressor in any state, even one never created.
struct Session {
    jpeg_decompress_struct cinfo;  // first: the memory manager's calls get a pointer to it
    ErrorTrap trap;
    jpeg_progress_mgr progress;
    CoefficientArrays coefficients;
};
static_assert(std::is_standard_layout_v<Session> && offsetof(Session, cinfo) == 0);

Session& sessionOf(j_common_ptr cinfo) { return *reinterpret_cast<Session*>(cinfo); }

// The memory manager gives an array's rows in one block while it is under
// this size (libjpeg allocates at most about 10^9 bytes at a time); a larger
// array is left with small pages.
constexpr std::uint64_t kOneBlockBytes = 900'000'000;

jvirt_barray_ptr requestCoefficients(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                     JDIMENSION rows, JDIMENSION maxAccess) {
    CoefficientArrays& c = sessionOf(cinfo).coefficients;
    jvirt_barray_ptr array = c.request(cinfo, pool, preZero, blocksPerRow, rows, maxAccess);
    if (c.count < MAX_COMPONENTS)
        c.arrays[c.count++] = {array, std::uint64_t{blocksPerRow} * rows * sizeof(JBLOCK), false};
    return array;
}

JBLOCKARRAY accessCoefficients(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION rows,
                               boolean writable) {
    CoefficientArrays& c = sessionOf(cinfo).coefficients;
    JBLOCKARRAY blocks = c.access(cinfo, array, start, rows, writable);
    // The first access is the decoder's first write, at row 0: only those
    // rows are zeroed yet.
    for (int i = 0; i < c.count && start == 0; ++i) {
        CoefficientArrays::Array& a = c.arrays[i];
        if (a.array != array || a.marked) continue;
        a.marked = true;
        if (a.bytes < kOneBlockBytes) adviseHugePages(blocks[0], static_cast<std::size_t>(a.bytes));
    }
    return blocks;
}

void watchCoefficients(Session& s) {
    s.coefficients.request = s.cinfo.mem->request_virt_barray;
    s.coefficients.access = s.cinfo.mem->access_virt_barray;
    s.cinfo.mem->request_virt_barray = requestCoefficients;
    s.cinfo.mem->access_virt_barray = accessCoefficients;
}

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
    watchCoefficients(s);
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

// Reads the rows of the output pass under way into the bitmap rows, publishing
// them in `progress` when there is one, their pages populated by `population`
// (the decoder helping it). Called inside a stage.
void readRows(Session& s, std::uint8_t* pixels, std::size_t bytesPerLine, const HeaderFacts& facts,
              DecodeProgress* progress, BackgroundPopulation& population) {
    JSAMPARRAY cmyk = facts.fourComponents ? (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo),
                                                                           JPOOL_IMAGE, 4 * s.cinfo.output_width,
                                                                           kRowsPerCall)
                                           : nullptr;
    JSAMPROW rows[kRowsPerCall];
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        const JDIMENSION first = s.cinfo.output_scanline;
        const JDIMENSION count = std::min(kRowsPerCall, s.cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + bytesPerLine * (first + i);
        population.reach(pixels + bytesPerLine * (first + count));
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
}

int decodeRows(Session& s, const RowTarget& target, const HeaderFacts& facts, DecodeProgress* progress,
               std::optional<BackgroundPopulation>& population) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    const std::atomic<int>* pause = progress ? &progress->paintingsUnderWay() : nullptr;
    // A picture in several scans is read whole as the decoding starts: its
    // pages are populated meanwhile. Any other only once the decoder has its
    // buffers: populating holds the process's memory map, and their
    // allocation would wait for it.
    if (facts.buffered) population.emplace(target.pages, pause);
    jpeg_start_decompress(&s.cinfo);
    if (!population) population.emplace(target.pages, pause);
    readRows(s, target.pixels, target.bytesPerLine, facts, progress, *population);
    return 0;
}

// A picture in several scans shown as they arrive. The decoder keeps every
// coefficient read so far (libjpeg's buffered-image mode); after a scan, an
// output pass makes the whole picture from them, sampled down into a small
// view; the last pass, once every scan is in, writes the bitmap's rows.

// A scan view's size at most: a pass costs a full output pass whatever the
// view's size, but the view's memory comes on top of the picture's.
constexpr std::uint64_t kScanViewBytes = std::uint64_t{6} << 20;

// Scans arriving faster than this are shown together, and the passes take
// at most a quarter of the time from one to the next (the next waits three
// times as long as the last took): each pass delays the last one.
constexpr auto kScanViewInterval = std::chrono::milliseconds(50);
constexpr int kScanViewTimeShare = 3;

int scanViewFactor(const jpeg_decompress_struct& cinfo, PixelFormat format) {
    std::uint64_t factor = 1;
    while (bitmapBytes((cinfo.output_width + factor - 1) / factor, (cinfo.output_height + factor - 1) / factor, format) >
           kScanViewBytes)
        ++factor;
    return static_cast<int>(factor);
}

// What the passes of scan views share: the output rows they sample, kept by
// the decoder's memory manager, and the output settings to go back to for
// the last pass. Trivially destructible, as everything a stage touches.
struct ScanPasses {
    JSAMPARRAY rows = nullptr;
    J_DCT_METHOD dctMethod;
    boolean blockSmoothing;
};

int startScans(Session& s, ScanPasses& passes) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    passes.dctMethod = s.cinfo.dct_method;
    passes.blockSmoothing = s.cinfo.do_block_smoothing;
    s.cinfo.buffered_image = TRUE;
    jpeg_start_decompress(&s.cinfo);
    return 0;
}

// Reads the file until the scan under way is complete: the next scan's header
// is read, or the end of the picture. Abandoning and the scan limit are
// checked at each row of blocks, as the decoder's own reading does.
int readScan(Session& s) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    for (;;) {
        limitScans(reinterpret_cast<j_common_ptr>(&s.cinfo));
        const int status = jpeg_consume_input(&s.cinfo);
        // The file source never suspends: it ends a short file with an EOI.
        if (status == JPEG_REACHED_SOS || status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED) return 0;
    }
}

// The scans read completely so far.
int scansRead(jpeg_decompress_struct& cinfo) {
    return jpeg_input_complete(&cinfo) ? cinfo.input_scan_number : cinfo.input_scan_number - 1;
}

// Pixel (x * factor) of an output row for each pixel of a view row.
void sampleRow(const JSAMPLE* row, std::uint8_t* out, int viewWidth, int factor, const HeaderFacts& facts) {
    const std::size_t step = static_cast<std::size_t>(factor);
    if (facts.fourComponents) {
        const unsigned flip = facts.invertedCmyk ? 255 : 0;
        for (int x = 0; x < viewWidth; ++x, row += 4 * step, out += 3)
            inksToRgb(row[0] ^ flip, row[1] ^ flip, row[2] ^ flip, row[3] ^ flip, out);
        return;
    }
    const std::size_t n = facts.format == PixelFormat::Grey8 ? 1 : 3;
    for (int x = 0; x < viewWidth; ++x, row += n * step, out += n) std::memcpy(out, row, n);
}

// An output pass over scans 1 ... `scans`, sampled into `view`: the quick
// inverse transform and no smoothing, as the view is soon replaced.
int outputScanView(Session& s, ScanPasses& passes, int scans, Bitmap& view, int factor, const HeaderFacts& facts) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    if (!passes.rows)
        passes.rows = (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo), JPOOL_IMAGE,
                                                   s.cinfo.output_width * static_cast<JDIMENSION>(s.cinfo.output_components),
                                                   kRowsPerCall);
    s.cinfo.dct_method = JDCT_IFAST;
    s.cinfo.do_block_smoothing = FALSE;
    jpeg_start_output(&s.cinfo, scans);
    const auto step = static_cast<JDIMENSION>(factor);
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        const JDIMENSION first = s.cinfo.output_scanline;
        const JDIMENSION done = jpeg_read_scanlines(&s.cinfo, passes.rows, kRowsPerCall);
        for (JDIMENSION i = 0; i < done; ++i)
            if ((first + i) % step == 0)
                sampleRow(passes.rows[i], view.scanLine(static_cast<int>((first + i) / step)), view.width(), factor, facts);
    }
    jpeg_finish_output(&s.cinfo);
    return 0;
}

// The last pass, every scan read, with the picture's own output settings.
int outputLastScan(Session& s, const ScanPasses& passes, const RowTarget& target, const HeaderFacts& facts,
                   DecodeProgress& progress, BackgroundPopulation& population) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    s.cinfo.dct_method = passes.dctMethod;
    s.cinfo.do_block_smoothing = passes.blockSmoothing;
    jpeg_start_output(&s.cinfo, s.cinfo.input_scan_number);
    readRows(s, target.pixels, target.bytesPerLine, facts, &progress, population);
    return 0;
}

// The whole pages of each coefficient array, found once the decoder has made
// them (after jpeg_start_decompress): the original accessor's first row of
// each. Its first write, as the decoder's first access does, only zeroes that
// row sooner. The arrays are marked for huge pages here.
int locateCoefficients(Session& s, PageMapping* pages) {
    if (setjmp(s.trap.stage)) return s.trap.manager.msg_code;
    CoefficientArrays& c = s.coefficients;
    for (int i = 0; i < c.count; ++i) {
        CoefficientArrays::Array& a = c.arrays[i];
        if (a.bytes >= kOneBlockBytes) continue;
        JBLOCKARRAY first = c.access(reinterpret_cast<j_common_ptr>(&s.cinfo), a.array, 0, 1, TRUE);
        if (!a.marked) adviseHugePages(first[0], static_cast<std::size_t>(a.bytes));
        a.marked = true;
        pages[i] = pagesWithin(first[0], static_cast<std::size_t>(a.bytes));
    }
    return 0;
}

// Reads the scans, publishing views of them as they arrive, then the rows.
// Gives 0 or the message number that ended it. The bitmap's pages are
// populated from the first view on: until then the first scan's
// coefficients, which the decoder zeroes as it goes, are the memory to fault
// in, and the two would only compete for it.
int decodeScans(Session& s, const HeaderFacts& facts, const RowTarget& target, DecodeProgress& progress,
                std::optional<BackgroundPopulation>& population) {
    using Clock = std::chrono::steady_clock;
    ScanPasses passes;
    int code = startScans(s, passes);
    // The first scan zeroes every coefficient as it goes: their pages are
    // populated beside it, from the start on, as the bitmap's are.
    PageMapping coefficientPages[MAX_COMPONENTS] = {};
    if (code == 0) code = locateCoefficients(s, coefficientPages);
    std::vector<std::unique_ptr<BackgroundPopulation>> coefficientPopulations;
    for (const PageMapping& pages : coefficientPages)
        if (pages.bytes >= BackgroundPopulation::kMinBytes)
            coefficientPopulations.push_back(std::make_unique<BackgroundPopulation>(pages, &progress.paintingsUnderWay()));
    const int factor = scanViewFactor(s.cinfo, facts.format);
    const auto reduced = [factor](JDIMENSION length) {
        return static_cast<int>((length + static_cast<JDIMENSION>(factor) - 1) / static_cast<JDIMENSION>(factor));
    };
    Clock::time_point lastEnd;
    Clock::duration lastPass{};
    bool shown = false;
    while (code == 0) {
        code = readScan(s);
        if (code != 0 || jpeg_input_complete(&s.cinfo)) break;
        const Clock::time_point start = Clock::now();
        if (shown && start - lastEnd < std::max<Clock::duration>(kScanViewInterval, kScanViewTimeShare * lastPass))
            continue;
        auto view = std::make_shared<ScanView>();
        view->factor = factor;
        view->scans = scansRead(s.cinfo);
        view->pixels = Bitmap(reduced(s.cinfo.output_width), reduced(s.cinfo.output_height), facts.format);
        code = outputScanView(s, passes, view->scans, view->pixels, factor, facts);
        if (code != 0) break;
        progress.publishScanView(std::move(view));
        if (!population) population.emplace(target.pages, &progress.paintingsUnderWay());
        lastEnd = Clock::now();
        lastPass = lastEnd - start;
        shown = true;
    }
    if (!population) population.emplace(target.pages, &progress.paintingsUnderWay());
    if (code == 0) code = outputLastScan(s, passes, target, facts, progress, *population);
    return code;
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

// Decodes rows into memory whose pages are populated beside the decoder; a
// picture in several scans shows them as they arrive when the rows are
// published.
void decodeIntoPages(Session& s, const HeaderFacts& facts, const RowTarget& target, DecodeProgress* progress) {
    std::optional<BackgroundPopulation> population;
    int code = 0;
    if (progress && facts.buffered) {
        code = decodeScans(s, facts, target, *progress, population);
    } else {
        code = decodeRows(s, target, facts, progress, population);
    }
    const bool populated = !population || population->finish();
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
