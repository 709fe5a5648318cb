// The open dialog's preview: the program's own loader at a reduced scale, and
// the loader that runs it off the interface thread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/bad_files.h"
#include "support/bad_pictures.h"
#include "support/jpeg_writer.h"
#include "support/phone_photo.h"
#include "ui/qt/picture_preview.h"
#include "ui/qt/preview_loader.h"

namespace tolvara {
namespace {

using testing::BadFileCase;
using testing::BadFileOutcome;
using testing::Bytes;
using testing::JpegColor;
using testing::JpegRecipe;
using testing::TempDir;

// A generous bound: whatever takes this long is stuck, not slow.
constexpr int kHangMs = 10000;

int channelDistance(QRgb a, std::uint32_t b) {
    return std::max({std::abs(qRed(a) - static_cast<int>(b >> 16 & 0xff)), std::abs(qGreen(a) - static_cast<int>(b >> 8 & 0xff)),
                     std::abs(qBlue(a) - static_cast<int>(b & 0xff))});
}

QSize fittedInPreview(int width, int height) {
    const QSize full(width, height);
    if (width <= kPreviewSize && height <= kPreviewSize) return full;
    return full.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

TEST(PicturePreview, EveryBadFileEndsWithAnEmptyPreviewOrItsPicture) {
    TempDir dir;
    std::vector<BadFileCase> cases = testing::badFileCases();
    for (BadFileCase& c : testing::badPngTiffCases()) cases.push_back(std::move(c));
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        testing::createBadFile(c, path);
        if (c.kind == testing::BadFileKind::Deleted) ::unlink(path.c_str());  // gone while listed
        const auto start = std::chrono::steady_clock::now();
        const QImage preview = decodePreview(QString::fromStdString(path));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHangMs));
        if (c.declaredBitmapBytes) continue;  // refused or not depending on the machine: either is right
        if (c.outcome != BadFileOutcome::Opens) {
            EXPECT_TRUE(preview.isNull());
            continue;
        }
        ASSERT_FALSE(preview.isNull());
        EXPECT_EQ(preview.size(), fittedInPreview(c.width, c.height));
        if (c.checkPixel) {
            const int x = c.pixelX * preview.width() / c.width, y = c.pixelY * preview.height() / c.height;
            EXPECT_LE(channelDistance(preview.pixel(x, y), c.colour), c.tolerance + 8) << std::hex << preview.pixel(x, y);
        }
    }
}

// An EXIF block saying "rotate 90 degrees clockwise to show" (orientation 6),
// put right after the start-of-image marker.
Bytes withExifOrientation6(const Bytes& jpeg) {
    const Bytes app1 = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
                        'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,           // TIFF header, first IFD at 8
                        0x01, 0x00,                                            // one entry
                        0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,  // Orientation = 6
                        0x00, 0x00, 0x00, 0x00};                               // no next IFD
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST(PicturePreview, ShowsThePictureAsTheWindowDoes) {
    // Larger than the box, so the reduced decoding does the work; one colour
    // all over (CMYK as its inks, 255 full ink, Adobe files inverted).
    struct Case {
        const char* name;
        JpegColor color;
        std::uint32_t stored;
        std::uint32_t shown;
        bool exif;
    };
    const Case cases[] = {
        {"colour", JpegColor::Rgb, 0x30a050, 0x30a050, false},
        {"grey", JpegColor::Grey, 0x808080, 0x808080, false},
        // No cyan, half magenta, full yellow, a fifth of black.
        {"CMYK (Adobe, inverted)", JpegColor::Cmyk, ~0x0080FF33u, 0xcc6500, false},
        {"YCCK", JpegColor::Ycck, ~0x0080FF33u, 0xcc6500, false},
        {"colour with an EXIF rotation, not applied", JpegColor::Rgb, 0x30a050, 0x30a050, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegRecipe recipe;
        recipe.width = 640;
        recipe.height = 320;
        recipe.color = c.color;
        Bytes bytes = testing::makeJpeg(recipe, [&](int, int) { return c.stored; });
        if (c.exif) bytes = withExifOrientation6(bytes);
        const std::string path = dir.file("picture.jpg");
        testing::writeFile(path, bytes);
        const QImage preview = decodePreview(QString::fromStdString(path));
        ASSERT_EQ(preview.size(), QSize(200, 100));
        EXPECT_LE(channelDistance(preview.pixel(100, 50), c.shown), 6) << std::hex << preview.pixel(100, 50);
    }
}

// --- the loader --------------------------------------------------------------

QImage filled(QRgb colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A decoder whose "slow" file waits for the test: until released, or until
// abandoned when `honoursAbandon`.
struct SlowDecoder {
    QSemaphore started, release;
    std::atomic<bool> sawAbandon{false};
    std::atomic<bool> finished{false};
    bool honoursAbandon = true;

    PreviewLoader::Decoder decoder() {
        return [this](const QString& path, const std::atomic<bool>& abandoned) {
            if (path != QLatin1String("slow")) return filled(qRgb(0, 0, 255));
            started.release();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangMs);
            while (std::chrono::steady_clock::now() < deadline && !release.tryAcquire(1, 1)) {
                if (honoursAbandon && abandoned.load()) break;
            }
            sawAbandon = abandoned.load();
            finished = true;
            return filled(qRgb(255, 0, 0));
        };
    }
};

// With the camera's rotation applied, as the window will open the picture;
// as stored otherwise.
TEST(PicturePreview, TurnsThePictureOnlyWhenTheWindowWill) {
    TempDir dir;
    const std::string path = dir.file("phone.jpg");
    testing::writeFile(path, testing::makePhoneJpeg(6));
    const QImage stored = decodePreview(QString::fromStdString(path));
    ASSERT_EQ(stored.size(), QSize(testing::kPhoneWidth, testing::kPhoneHeight));
    EXPECT_LE(channelDistance(stored.pixel(0, 0), testing::kPhoneTopLeft), 24);
    const QImage upright =
        decodePreview(QString::fromStdString(path), kPreviewSize, nullptr, FileOrientation::Applied);
    ASSERT_EQ(upright.size(), QSize(testing::kPhoneHeight, testing::kPhoneWidth));
    EXPECT_LE(channelDistance(upright.pixel(0, 0), testing::kPhoneBottomLeft), 24);
}

TEST(PreviewLoader, DeliversOnlyTheLatestRequestsPreview) {
    // The slow decoding ignores its flag and finishes after the next request:
    // its result must be dropped, not shown beside the other file's name.
    SlowDecoder slow;
    slow.honoursAbandon = false;
    PreviewLoader loader(slow.decoder());
    QSignalSpy spy(&loader, &PreviewLoader::ready);
    loader.request(QStringLiteral("slow"));
    ASSERT_TRUE(slow.started.tryAcquire(1, kHangMs));
    loader.request(QStringLiteral("fast"));
    slow.release.release();
    ASSERT_TRUE(spy.wait(kHangMs));
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("fast"));
    EXPECT_EQ(spy.at(0).at(1).value<QImage>().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_TRUE(slow.finished);
}

TEST(PreviewLoader, ANewRequestAbandonsTheDecodingInProgress) {
    const struct { const char* name; QString next; } cases[] = {
        {"another file", QStringLiteral("fast")},
        {"no file", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlowDecoder slow;
        PreviewLoader loader(slow.decoder());
        QSignalSpy spy(&loader, &PreviewLoader::ready);
        loader.request(QStringLiteral("slow"));
        ASSERT_TRUE(slow.started.tryAcquire(1, kHangMs));
        loader.request(c.next);
        if (!c.next.isEmpty()) {
            ASSERT_TRUE(spy.wait(kHangMs));
            EXPECT_EQ(spy.at(0).at(0).toString(), c.next);
        } else {
            for (int i = 0; i < kHangMs && !slow.finished; ++i) QTest::qWait(1);
            QCoreApplication::processEvents();
            EXPECT_EQ(spy.size(), 0) << "nothing delivered for an abandoned file";
        }
        EXPECT_TRUE(slow.sawAbandon);
    }
}

TEST(PreviewLoader, GoingAwayAbandonsAndWaitsForTheDecoding) {
    SlowDecoder slow;
    auto loader = std::make_unique<PreviewLoader>(slow.decoder());
    loader->request(QStringLiteral("slow"));
    ASSERT_TRUE(slow.started.tryAcquire(1, kHangMs));
    loader.reset();
    EXPECT_TRUE(slow.finished) << "the decoding outlived its loader";
    EXPECT_TRUE(slow.sawAbandon);
    // Anything posted by the worker went with the loader.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tolvara
