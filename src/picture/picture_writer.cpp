#include "picture/picture_writer.h"

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "common/errors.h"
#include "common/file_write.h"

namespace tolvara {

namespace {

// Both libraries report a fatal error through a function that must not
// return: it jumps back to the setjmp of the stage that called into the
// library. Such a stage keeps nothing with a destructor in its frame, and the
// library's memory goes with the writer whatever state it was left in.

// --- PNG -------------------------------------------------------------------

// How the pixels are compressed, chosen by measurement (picture_export_bench
// settings): every row through the Paeth filter, then zlib's run-length
// strategy, which looks for repeats of the byte before only. In a
// photograph's grain the longer matches that libpng's defaults (level 6, a
// filter chosen row by row) search for are rare, and that search took most of
// the time: this writes in a tenth to a fifth of it, for a file at most 5 %
// larger. Paeth rather than Up or Sub, which are faster still: on a real
// photograph their files were 13-16 % larger, Paeth's as small as the
// defaults'. Huffman coding alone is as quick on grain but leaves the flat
// boxes of the labels 19 % larger. Under Z_RLE the level changes nothing but
// 0 (stored).
constexpr int kPngStrategy = Z_RLE;
constexpr int kPngFilters = PNG_FILTER_PAETH;
constexpr int kPngLevel = 1;

class PngWriter : public PictureWriter {
public:
    PngWriter(const std::string& path, int width, int height, int dpi) : file_(path), width_(width), height_(height) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png_) info_ = png_create_info_struct(png_);
        // A constructor that throws runs no destructor: the library's memory goes first.
        if (!png_ || !info_) {
            png_destroy_write_struct(&png_, &info_);
            throw EOutOfMemory();
        }
        if (!start(dpi)) {
            png_destroy_write_struct(&png_, &info_);
            failed();
        }
    }
    ~PngWriter() override { png_destroy_write_struct(&png_, &info_); }

    void writeRows(const std::uint8_t* rgb, std::size_t stride, int count) override {
        if (!rows(rgb, stride, count)) failed();
        rowsWritten_ += count;
    }

    void finish() override {
        if (rowsWritten_ != height_ || !end()) failed();
        file_.commit();
    }

private:
    bool start(int dpi) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_write_fn(png_, this, write, flush);
        // Fewer, larger writes to the file.
        png_set_compression_buffer_size(png_, 1 << 20);
        png_set_compression_level(png_, kPngLevel);
        png_set_compression_strategy(png_, kPngStrategy);
        png_set_filter(png_, PNG_FILTER_TYPE_BASE, kPngFilters);
        png_set_IHDR(png_, info_, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (dpi > 0) {
            const png_uint_32 ppm = pixelsPerMetre(dpi);
            png_set_pHYs(png_, info_, ppm, ppm, PNG_RESOLUTION_METER);
        }
        png_write_info(png_, info_);
        return true;
    }

    bool rows(const std::uint8_t* rgb, std::size_t stride, int count) {
        if (setjmp(png_jmpbuf(png_))) return false;
        for (int i = 0; i < count; ++i)
            png_write_row(png_, const_cast<png_bytep>(rgb + stride * static_cast<std::size_t>(i)));
        return true;
    }

    bool end() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_write_end(png_, nullptr);
        return true;
    }

    // A write the system refused gives its reason; libpng's own errors
    // (rows beyond the picture) show as an input/output error.
    [[noreturn]] void failed() { file_.fail(); }

    static void write(png_structp png, png_bytep data, std::size_t length) {
        auto* self = static_cast<PngWriter*>(png_get_io_ptr(png));
        if (!self->file_.write({reinterpret_cast<const char*>(data), length})) png_error(png, "write failed");
    }
    static void flush(png_structp) {}
    static void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void onWarning(png_structp, png_const_charp) {}

    FileReplacement file_;
    int width_, height_;
    int rowsWritten_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// --- JPEG ------------------------------------------------------------------

class JpegWriter : public PictureWriter {
public:
    JpegWriter(const std::string& path, int width, int height, int dpi) : file_(path), buffer_(1 << 20) {
        cinfo_.err = jpeg_std_error(&error_.manager);
        error_.manager.error_exit = onError;
        error_.manager.output_message = [](j_common_ptr) {};
        destination_.init_destination = [](j_compress_ptr) {};
        destination_.empty_output_buffer = emptyBuffer;
        destination_.term_destination = termDestination;
        if (!start(width, height, dpi)) {
            jpeg_destroy_compress(&cinfo_);
            failed();
        }
    }
    ~JpegWriter() override { jpeg_destroy_compress(&cinfo_); }

    void writeRows(const std::uint8_t* rgb, std::size_t stride, int count) override {
        if (!rows(rgb, stride, count)) failed();
    }

    void finish() override {
        if (!end()) failed();
        file_.commit();
    }

private:
    struct ErrorJump {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    bool start(int width, int height, int dpi) {
        if (setjmp(error_.jump)) return false;
        jpeg_create_compress(&cinfo_);
        cinfo_.client_data = this;
        cinfo_.dest = &destination_;
        destination_.next_output_byte = reinterpret_cast<JOCTET*>(buffer_.data());
        destination_.free_in_buffer = buffer_.size();
        cinfo_.image_width = static_cast<JDIMENSION>(width);
        cinfo_.image_height = static_cast<JDIMENSION>(height);
        cinfo_.input_components = 3;
        cinfo_.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo_);
        jpeg_set_quality(&cinfo_, kJpegWriteQuality, TRUE);
        // Colour at full resolution: the drawn lines are two pixels wide, and
        // halved chroma would wash their colour out.
        for (int i = 0; i < cinfo_.num_components; ++i)
            cinfo_.comp_info[i].h_samp_factor = cinfo_.comp_info[i].v_samp_factor = 1;
        cinfo_.write_JFIF_header = TRUE;
        if (dpi > 0) {
            cinfo_.density_unit = 1;  // dots per inch
            cinfo_.X_density = cinfo_.Y_density = static_cast<UINT16>(std::min(dpi, 65535));
        }
        jpeg_start_compress(&cinfo_, TRUE);
        return true;
    }

    bool rows(const std::uint8_t* rgb, std::size_t stride, int count) {
        if (setjmp(error_.jump)) return false;
        for (int i = 0; i < count; ++i) {
            JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * static_cast<std::size_t>(i));
            jpeg_write_scanlines(&cinfo_, &row, 1);
        }
        return true;
    }

    bool end() {
        if (setjmp(error_.jump)) return false;
        jpeg_finish_compress(&cinfo_);
        return true;
    }

    [[noreturn]] void failed() { file_.fail(); }

    static JpegWriter& of(j_compress_ptr cinfo) { return *static_cast<JpegWriter*>(cinfo->client_data); }

    static boolean emptyBuffer(j_compress_ptr cinfo) {
        JpegWriter& self = of(cinfo);
        if (!self.file_.write({self.buffer_.data(), self.buffer_.size()})) ERREXIT(cinfo, JERR_FILE_WRITE);
        self.destination_.next_output_byte = reinterpret_cast<JOCTET*>(self.buffer_.data());
        self.destination_.free_in_buffer = self.buffer_.size();
        return TRUE;
    }

    static void termDestination(j_compress_ptr cinfo) {
        JpegWriter& self = of(cinfo);
        const std::size_t used = self.buffer_.size() - self.destination_.free_in_buffer;
        if (!self.file_.write({self.buffer_.data(), used})) ERREXIT(cinfo, JERR_FILE_WRITE);
    }

    static void onError(j_common_ptr cinfo) {
        auto* jump = reinterpret_cast<ErrorJump*>(cinfo->err);
        std::longjmp(jump->jump, 1);
    }

    FileReplacement file_;
    std::vector<char> buffer_;
    jpeg_compress_struct cinfo_{};
    ErrorJump error_{};
    jpeg_destination_mgr destination_{};
};

bool endsWith(const std::string& name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

}  // namespace

PictureFileType pictureFileTypeOf(const std::string& path) {
    return endsWith(path, ".jpg") || endsWith(path, ".jpeg") ? PictureFileType::Jpeg : PictureFileType::Png;
}

std::uint32_t pixelsPerMetre(int dpi) {
    return dpi <= 0 ? 0 : static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
}

std::unique_ptr<PictureWriter> PictureWriter::create(const std::string& path, PictureFileType type, int width,
                                                     int height, int dpi) {
    if (type == PictureFileType::Jpeg) return std::make_unique<JpegWriter>(path, width, height, dpi);
    return std::make_unique<PngWriter>(path, width, height, dpi);
}

}  // namespace tolvara
