// Broken and hostile PNG and TIFF files through the loader and the density
// reader: each ends in its error or its picture at once, refuses memory
// before taking it, and writes nothing to the terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/errors.h"
#include "picture/picture.h"
#include "support/bad_pictures.h"
#include "support/jpeg_writer.h"
#include "picture/page_memory.h"

namespace tolvara {
namespace {

using testing::BadFileCase;
using testing::BadFileOutcome;

// A generous bound: a case that takes this long is stuck, not slow.
constexpr double kHangSeconds = 10;

long long peakResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        long long value;
        if (word == "VmHWM:" && status >> value) return value;
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

// What the program shows for one file: an error's text, or the picture.
struct Outcome {
    BadFileOutcome stage = BadFileOutcome::Opens;
    std::string message;
    int dpi = 0;
    Bitmap bitmap;
};

// Opens `path` as the open-image command does: load, density, decode.
Outcome open(const std::string& path) {
    Outcome o;
    Picture picture;
    try {
        o.dpi = picture.loadFromFile(path).statedDensityDpi.value_or(kDefaultDensityDpi);
    } catch (const Error& e) {
        o.stage = BadFileOutcome::FailsToLoad;
        o.message = e.what();
        return o;
    }
    try {
        o.bitmap = picture.decode();
    } catch (const Error& e) {
        o.stage = BadFileOutcome::FailsToDecode;
        o.message = e.what();
    }
    return o;
}

// Everything written to the standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::tmpfile();
        fd_ = ::dup(::fileno(file));
        std::fclose(file);
        ::dup2(fd_, STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    std::string restore() {
        if (saved_ < 0) return text_;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        ::lseek(fd_, 0, SEEK_SET);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<std::size_t>(n));
        ::close(fd_);
        return text_;
    }

private:
    int saved_ = -1;
    int fd_ = -1;
    std::string text_;
};

TEST(PictureBadFiles, EachCaseEndsInItsErrorOrItsPictureAtOnceAndSilently) {
    const testing::TempDir dir;
    StderrCapture capture;
    for (const BadFileCase& c : testing::badPngTiffCases()) {
        SCOPED_TRACE(c.name);
        if (c.declaredBitmapBytes && fitsInMemory(c.declaredBitmapBytes, availableMemoryBytes())) {
            std::cout << "[   NOTE   ] " << c.name << " not run: this machine has room for its picture\n";
            continue;
        }
        const long long peakBefore = peakResidentKib();
        const auto start = std::chrono::steady_clock::now();
        const std::string path = dir.file(c.name);
        testing::createBadFile(c, path);
        const Outcome o = open(path);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kHangSeconds);
        EXPECT_EQ(o.stage, c.outcome) << o.message;
        EXPECT_EQ(o.message, c.message);
        if (c.outcome != BadFileOutcome::FailsToLoad) {
            EXPECT_EQ(o.dpi, c.dpi);
        }
        // The pictures that open are small; the others are refused from
        // their headers, before a page of what they declare is taken.
        EXPECT_LT(peakResidentKib() - peakBefore, 64 * 1024);
        if (c.outcome == BadFileOutcome::Opens) {
            ASSERT_EQ(o.bitmap.width(), c.width);
            ASSERT_EQ(o.bitmap.height(), c.height);
            EXPECT_EQ(o.bitmap.pixel(c.pixelX, c.pixelY) & 0xffffff, c.colour);
        }
    }
    EXPECT_EQ(capture.restore(), "");
}

}  // namespace
}  // namespace tolvara
