#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <tuple>

#include "measure/press.h"
#include "measure/state.h"
#include "ui/qt/qt_canvas.h"
#include "view/overlay.h"
#include "view/zoom.h"

namespace tolvara {
namespace {

constexpr QRgb kBackground = 0xff102030;

// A bitmap whose every pixel has its own colour: 0xff, then x, y and a tag.
Bitmap numbered(int width, int height, PixelFormat format) {
    Bitmap b(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (format == PixelFormat::Grey8) {
                b.scanLine(y)[x] = static_cast<std::uint8_t>(x * 16 + y);
            } else {
                std::uint8_t* rgb = b.scanLine(y) + 3 * x;
                rgb[0] = static_cast<std::uint8_t>(x);
                rgb[1] = static_cast<std::uint8_t>(y);
                rgb[2] = static_cast<std::uint8_t>((x >> 8) * 16 + (y >> 8));
            }
        }
    }
    return b;
}

QImage target(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kBackground);
    return img;
}

// Paints `b` stretched into (0, 0)-(right, bottom) on `img`; with a clip when `clip` is valid.
void stretch(QImage& img, const Bitmap& b, int right, int bottom, QRect clip = QRect(), QPoint scroll = QPoint()) {
    QPainter painter(&img);
    painter.translate(-scroll);
    if (clip.isValid()) painter.setClipRect(clip);
    CanvasPen pen;
    QtCanvas canvas(painter, pen, QColor(kBackground));
    canvas.stretchDraw(b, 0, 0, right, bottom);
}

TEST(QtCanvasStretch, ReducesByDroppingWholeRowsAndColumns) {
    for (PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Grey8}) {
        const Bitmap b = numbered(3, 3, format);
        QImage img = target(3, 3);
        // A 3 x 3 view: the picture goes into 2 x 2 pixels; the middle row and
        // column of the picture are dropped, the view's last row and column
        // keep the background.
        stretch(img, b, 2, 2);
        EXPECT_EQ(img.pixel(0, 0), b.pixel(0, 0));
        EXPECT_EQ(img.pixel(1, 0), b.pixel(2, 0));
        EXPECT_EQ(img.pixel(0, 1), b.pixel(0, 2));
        EXPECT_EQ(img.pixel(1, 1), b.pixel(2, 2));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(img.pixel(2, i), kBackground);
            EXPECT_EQ(img.pixel(i, 2), kBackground);
        }
    }
}

TEST(QtCanvasStretch, EnlargesByRepeatingPixels) {
    const Bitmap b = numbered(2, 2, PixelFormat::Rgb24);
    QImage img = target(4, 4);
    stretch(img, b, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(img.pixel(x, y), b.pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(QtCanvasStretch, EmptyPictureOrRectangleDrawsNothing) {
    const Bitmap none;
    const Bitmap b = numbered(4, 4, PixelFormat::Rgb24);
    for (const auto& [bitmap, right, bottom] : {std::tuple{&none, 4, 4}, {&b, 0, 4}, {&b, 4, 0}, {&b, -1, -1}}) {
        QImage img = target(4, 4);
        stretch(img, *bitmap, right, bottom);
        EXPECT_EQ(img, target(4, 4));
    }
}

// Drawing only the exposed part must put every pixel where the whole stretch
// does, whatever the part: no seam, no shift between two exposures.
TEST(QtCanvasStretch, ExposedPartsMatchTheWholeStretch) {
    const struct { int w, h, zoom; } pictures[] = {{97, 61, 30}, {101, 83, 100}, {640, 480, 7}, {333, 250, 50}};
    const QRect parts[] = {{0, 0, 5, 5}, {3, 2, 7, 9}, {11, 1, 13, 4}, {1, 7, 40, 3}, {20, 15, 1, 1}};
    for (PixelFormat format : {PixelFormat::Rgb24, PixelFormat::Grey8}) {
        for (const auto& p : pictures) {
            const Bitmap b = numbered(p.w, p.h, format);
            const int vw = zoomedLength(p.w, p.zoom), vh = zoomedLength(p.h, p.zoom);
            QImage whole = target(vw, vh);
            stretch(whole, b, vw - 1, vh - 1);
            for (const QRect& part : parts) {
                const QRect clip = part.intersected(QRect(0, 0, vw, vh));
                QImage img = target(vw, vh);
                stretch(img, b, vw - 1, vh - 1, clip);
                // The same through a scrolled painter whose target is only the part.
                QImage scrolled = target(clip.width(), clip.height());
                stretch(scrolled, b, vw - 1, vh - 1, clip, clip.topLeft());
                for (int y = 0; y < vh; ++y) {
                    for (int x = 0; x < vw; ++x) {
                        const bool in = clip.contains(x, y);
                        ASSERT_EQ(img.pixel(x, y), in ? whole.pixel(x, y) : kBackground)
                            << p.w << "x" << p.h << " at " << p.zoom << " part " << part.x() << "," << part.y()
                            << " pixel " << x << "," << y;
                        if (in) {
                            ASSERT_EQ(scrolled.pixel(x - clip.x(), y - clip.y()), whole.pixel(x, y));
                        }
                    }
                }
            }
        }
    }
}

TEST(QtCanvasStretch, ReadsOnlyWhatTheVisiblePartShows) {
    // A 20000 x 15000 picture: the plan of a 1454 x 610 exposure in the middle
    // of the view reads what those view pixels show, not the picture.
    const QSize picture(20000, 15000);
    for (int zoom : {7, 30, 100}) {
        const QRect dest(0, 0, zoomedLength(20000, zoom) - 1, zoomedLength(15000, zoom) - 1);
        const QRect visible(dest.center() - QPoint(727, 305), QSize(1454, 610));
        const QRect shown = dest.intersected(visible);
        const StretchPlan plan = planStretch(picture, dest, visible);
        const double sx = double(picture.width()) / dest.width(), sy = double(picture.height()) / dest.height();
        EXPECT_LE(plan.source.width(), shown.width() * sx + 2) << zoom;
        EXPECT_LE(plan.source.height(), shown.height() * sy + 2) << zoom;
        EXPECT_TRUE(plan.target.toAlignedRect().intersects(shown));
        EXPECT_TRUE(QRect(QPoint(0, 0), picture).contains(plan.source));
    }
    EXPECT_TRUE(planStretch(picture, QRect(0, 0, 100, 100), QRect(200, 200, 10, 10)).source.isEmpty());
}

// A widget that notes what its painter can show.
class ExposureProbe : public QWidget {
public:
    QRect seen;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        seen = visibleRect(painter);
        ++paints;
    }
};

TEST(QtCanvasStretch, AScrolledWidgetsPaintSeesOnlyTheShownPart) {
    QScrollArea area;
    area.resize(300, 200);
    auto* probe = new ExposureProbe;
    probe->resize(4000, 3000);
    area.setWidget(probe);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.horizontalScrollBar()->setValue(1000);
    area.verticalScrollBar()->setValue(500);
    const int before = probe->paints;
    probe->repaint();
    ASSERT_GT(probe->paints, before);
    const QRect shown(QPoint(1000, 500), area.viewport()->size());
    EXPECT_FALSE(probe->seen.isEmpty());
    EXPECT_TRUE(shown.contains(probe->seen)) << probe->seen.x() << "," << probe->seen.y() << " "
                                             << probe->seen.width() << "x" << probe->seen.height();
}

int countOf(const QImage& img, QRgb color, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == color;
    return n;
}

// A picture still decoding: each view pixel shows what the whole picture
// would put there if its picture row is decoded, and the background if not;
// rows not decoded yet (poisoned here) are never read.
TEST(QtCanvasStretch, APictureStillDecodingShowsItsDecodedRowsInPlace) {
    struct Case {
        int width, height, right, bottom, rows;
    };
    const Case cases[] = {
        {40, 90, 40, 90, 33},   // at full size
        {40, 90, 13, 27, 33},   // reduced: rows dropped
        {40, 90, 13, 27, 1},    // only the first row
        {10, 9, 40, 31, 4},     // enlarged: rows repeated
        {10, 9, 40, 31, 8},
    };
    for (const Case& c : cases) {
        const Bitmap whole = numbered(c.width, c.height, PixelFormat::Rgb24);
        Bitmap decoding = numbered(c.width, c.height, PixelFormat::Rgb24);
        for (int y = c.rows; y < c.height; ++y) std::memset(decoding.scanLine(y), 0xff, decoding.bytesPerLine());
        QImage expected = target(c.right, c.bottom);
        stretch(expected, whole, c.right, c.bottom);
        QImage img = target(c.right, c.bottom);
        {
            QPainter painter(&img);
            CanvasPen pen;
            QtCanvas canvas(painter, pen, QColor(kBackground));
            canvas.stretchDrawRows(decoding, c.rows, 0, 0, c.right, c.bottom);
        }
        for (int y = 0; y < c.bottom; ++y) {
            const int row = static_cast<int>((2LL * y + 1) * c.height / (2LL * c.bottom));
            for (int x = 0; x < c.right; ++x) {
                const QRgb want = row < c.rows ? expected.pixel(x, y) : kBackground;
                ASSERT_EQ(img.pixel(x, y), want) << c.width << "x" << c.height << " into " << c.right << "x" << c.bottom
                                                 << ", " << c.rows << " rows: view (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(QtCanvasMarks, FillsTheCircleInItsBoxWithThePenAndBrushColour) {
    QImage img = target(30, 30);
    {
        QPainter painter(&img);
        CanvasPen pen;
        QtCanvas canvas(painter, pen, QColor(kBackground));
        canvas.setPenColor(kRed);
        canvas.setBrushColor(kRed);
        canvas.ellipse(10 - 5, 10 - 5, 10 + 5, 10 + 5);
    }
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(img.pixel(10, 10), red);
    EXPECT_EQ(img.pixel(6, 10), red);
    EXPECT_EQ(img.pixel(10, 6), red);
    // Round: the box's corners stay background; nothing outside the box.
    EXPECT_EQ(img.pixel(5, 5), kBackground);
    EXPECT_EQ(countOf(img, red, QRect(0, 0, 30, 30)), countOf(img, red, QRect(5, 5, 10, 10)));
    EXPECT_GT(countOf(img, red, QRect(5, 5, 10, 10)), 60);  // about pi * 25
}

TEST(QtCanvasMarks, DrawsLinesWithTheKeptPenWidth) {
    QImage img = target(40, 40);
    CanvasPen pen;
    {
        QPainter painter(&img);
        QtCanvas canvas(painter, pen, QColor(kBackground));
        canvas.setPenColor(kBlue);
        canvas.setPenWidth(2);
        canvas.moveTo(5, 10);
        canvas.lineTo(30, 10);
    }
    // The paint box's pen outlives the canvas.
    EXPECT_EQ(pen.width, 2);
    {
        QPainter painter(&img);
        QtCanvas canvas(painter, pen, QColor(kBackground));
        canvas.moveTo(20, 15);
        canvas.lineTo(20, 35);
    }
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(countOf(img, blue, QRect(15, 0, 1, 40)), 2);   // a column across the horizontal line
    EXPECT_EQ(countOf(img, blue, QRect(0, 25, 40, 1)), 2);   // a row across the vertical one
    EXPECT_EQ(img.pixel(3, 10), kBackground);
    EXPECT_EQ(img.pixel(33, 10), kBackground);
}

TEST(QtCanvasMarks, OverlayPaintShowsPictureBackgroundEdgeAndMarks) {
    MeasureState state;
    state.debut = kUnsetPoint;
    state.segment = {{4, 4}, {36, 4}};
    const Bitmap picture = numbered(40, 30, PixelFormat::Rgb24);
    const int vw = zoomedLength(40, 50), vh = zoomedLength(30, 50);  // 20 x 15
    QImage img = target(vw, vh);
    CanvasPen pen;
    {
        QPainter painter(&img);
        QtCanvas canvas(painter, pen, QColor(kBackground));
        paintOverlay(canvas, OverlayInputs{state, picture, kSegmentMode, 3, 50, vw, vh});
    }
    for (int y = 0; y < vh; ++y) EXPECT_EQ(img.pixel(vw - 1, y), kBackground) << y;
    for (int x = 0; x < vw; ++x) EXPECT_EQ(img.pixel(x, vh - 1), kBackground) << x;
    // View pixel (10, 9) of the 19 x 14 stretch: centre (10.5, 9.5) back to (22.1, 20.4).
    EXPECT_EQ(img.pixel(10, 9), picture.pixel(22, 20));
    EXPECT_GT(countOf(img, qRgb(255, 0, 0), QRect(2, 1, 18, 3)), 20);  // the red segment from (2, 2) to (18, 2)
    EXPECT_EQ(pen.width, 2);
}

}  // namespace
}  // namespace tolvara
