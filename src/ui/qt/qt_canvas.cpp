#include "ui/qt/qt_canvas.h"

#include <QBrush>
#include <QFont>
#include <QString>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tolvara {

namespace {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// The picture pixels [s0, s1) read by the view pixels [a0, a1) of a stretch of
// `pictureLen` pixels over `destLen` view pixels (offsets from the stretch's
// edge). View pixel a shows picture pixel floor((a + 1/2) * pictureLen /
// destLen): its centre mapped back, which is also how the painter samples a
// scaled image without smoothing.
std::pair<int, int> sourceSpan(int a0, int a1, int destLen, int pictureLen) {
    const std::int64_t s0 = std::int64_t{a0} * pictureLen / destLen;
    const std::int64_t s1 = (std::int64_t{a1} * pictureLen + destLen - 1) / destLen;
    return {static_cast<int>(s0), static_cast<int>(std::min<std::int64_t>(s1, pictureLen))};
}

// The view offset where picture offset s falls under the stretch.
qreal viewOffset(int s, int destLen, int pictureLen) {
    return static_cast<qreal>(s) * destLen / pictureLen;
}

}  // namespace

QImage wrapBitmap(const Bitmap& bitmap) {
    if (bitmap.empty()) return QImage();
    const QImage::Format format =
        bitmap.format() == PixelFormat::Grey8 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    // The const-data constructor keeps the image read-only: drawing it never
    // detaches a copy of the picture.
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), static_cast<qsizetype>(bitmap.bytesPerLine()),
                  format);
}

QRect visibleRect(const QPainter& painter) {
    const QTransform toLogical = painter.deviceTransform().inverted();
    QRectF area;
    if (const QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty()) {
        area = toLogical.mapRect(QRectF(engine->systemClip().boundingRect()));
    } else if (const QPaintDevice* device = painter.device()) {
        area = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (painter.hasClipping()) area &= painter.clipBoundingRect();
    return area.toAlignedRect();
}

StretchPlan planStretch(QSize picture, const QRect& dest, const QRect& visible) {
    const QRect shown = dest.intersected(visible);
    if (picture.isEmpty() || dest.isEmpty() || shown.isEmpty()) return {};
    const auto [sx0, sx1] =
        sourceSpan(shown.x() - dest.x(), shown.x() + shown.width() - dest.x(), dest.width(), picture.width());
    const auto [sy0, sy1] =
        sourceSpan(shown.y() - dest.y(), shown.y() + shown.height() - dest.y(), dest.height(), picture.height());
    StretchPlan plan;
    plan.source = QRect(sx0, sy0, sx1 - sx0, sy1 - sy0);
    const qreal tx0 = dest.x() + viewOffset(sx0, dest.width(), picture.width());
    const qreal tx1 = dest.x() + viewOffset(sx1, dest.width(), picture.width());
    const qreal ty0 = dest.y() + viewOffset(sy0, dest.height(), picture.height());
    const qreal ty1 = dest.y() + viewOffset(sy1, dest.height(), picture.height());
    plan.target = QRectF(tx0, ty0, tx1 - tx0, ty1 - ty0);
    return plan;
}

QtCanvas::QtCanvas(QPainter& painter, CanvasPen& pen, QColor background)
    : painter_(painter), pen_(pen), brush_(background), visible_(visibleRect(painter)) {
    // The view shows picture pixels and marks as they are: no blending.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void QtCanvas::setPenColor(Rgb color) { pen_.color = color; }

void QtCanvas::setPenWidth(int width) { pen_.width = width; }

void QtCanvas::setBrushColor(Rgb color) { brush_ = toQColor(color); }

void QtCanvas::applyPen() {
    painter_.setPen(QPen(QBrush(toQColor(pen_.color)), pen_.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void QtCanvas::stretchDraw(const Bitmap& bitmap, int left, int top, int right, int bottom) {
    if (bitmap.empty() || right <= left || bottom <= top) return;
    const StretchPlan plan =
        planStretch(QSize(bitmap.width(), bitmap.height()), QRect(left, top, right - left, bottom - top), visible_);
    if (plan.source.isEmpty()) return;
    painter_.drawImage(plan.target, wrapBitmap(bitmap), QRectF(plan.source));
}

void QtCanvas::stretchDrawRows(const Bitmap& bitmap, int rows, int left, int top, int right, int bottom) {
    if (rows >= bitmap.height()) return stretchDraw(bitmap, left, top, right, bottom);
    if (bitmap.empty() || rows <= 0 || right <= left || bottom <= top) return;
    const QRect dest(left, top, right - left, bottom - top);
    // The view rows that show decoded picture rows: view row a shows picture
    // row floor((a + 1/2) * height / dest height), below `rows` while
    // (2a + 1) * height < 2 * rows * dest height.
    const std::int64_t h = bitmap.height(), d = dest.height();
    const std::int64_t viewRows = std::max<std::int64_t>(0, (2 * rows * d - h + 2 * h - 1) / (2 * h));
    const QRect decoded(left, top, dest.width(), static_cast<int>(std::min<std::int64_t>(viewRows, d)));
    StretchPlan plan = planStretch(QSize(bitmap.width(), bitmap.height()), dest, visible_.intersected(decoded));
    if (plan.source.isEmpty()) return;
    // Never a row the decoder may be writing: the source stops at `rows`.
    if (plan.source.y() + plan.source.height() > rows) {
        plan.source.setHeight(rows - plan.source.y());
        plan.target.setBottom(dest.y() + viewOffset(rows, dest.height(), bitmap.height()));
    }
    if (plan.source.height() <= 0) return;
    const QImage decodedRows(bitmap.bits(), bitmap.width(), rows, static_cast<qsizetype>(bitmap.bytesPerLine()),
                             wrapBitmap(bitmap).format());
    painter_.save();
    painter_.setClipRect(decoded, Qt::IntersectClip);
    painter_.drawImage(plan.target, decodedRows, QRectF(plan.source));
    painter_.restore();
}

void QtCanvas::ellipse(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const std::int64_t w = std::int64_t{x2} - x1;
    const std::int64_t h = std::int64_t{y2} - y1;
    if (w == 0 || h == 0) return;
    // The box's right and bottom edges are outside the circle, as in the
    // canvas contract; a circle wholly outside the visible part costs nothing.
    const int margin = std::max(pen_.width, 1);
    const QRectF box(x1, y1, static_cast<qreal>(w), static_cast<qreal>(h));
    if (!box.adjusted(-margin, -margin, margin, margin).intersects(QRectF(visible_))) return;
    applyPen();
    painter_.setBrush(QBrush(brush_, Qt::SolidPattern));
    painter_.drawEllipse(QRectF(x1, y1, static_cast<qreal>(w - 1), static_cast<qreal>(h - 1)));
}

void QtCanvas::moveTo(int x, int y) { current_ = QPoint(x, y); }

void QtCanvas::lineTo(int x, int y) {
    const QPoint from = current_;
    current_ = QPoint(x, y);
    // Segments of a long chain mostly lie outside the exposed part: skip those
    // before the painter strokes them.
    const int margin = std::max(pen_.width, 1);
    const QRectF bounds = QRectF(QPointF(from), QPointF(current_)).normalized();
    if (!bounds.adjusted(-margin, -margin, margin, margin).intersects(QRectF(visible_))) return;
    applyPen();
    painter_.drawLine(QLine(from, current_));
}

void QtCanvas::drawLayer(std::uint64_t key, const std::function<void(Canvas&)>& draw) {
    struct Layer {
        std::uint64_t key = 0;
        QRect visible;
        qreal ratio = 0;
        QImage image;
    };
    static Layer kept;
    const QPaintDevice* device = painter_.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    if (visible_.isEmpty()) return;
    if (kept.image.isNull() || kept.key != key || kept.visible != visible_ || kept.ratio != ratio) {
        QImage image(visible_.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter layerPainter(&image);
            layerPainter.translate(-visible_.topLeft());
            QtCanvas layer(layerPainter, pen_, brush_);
            draw(layer);
        }
        kept = Layer{key, visible_, ratio, std::move(image)};
    }
    painter_.drawImage(visible_.topLeft(), kept.image);
}

void QtCanvas::drawLabel(int x, int y, int height, const std::string& text) {
    if (height <= 0) return;
    const QRect box(x, y, labelWidth(text, height), height);
    if (!box.intersects(visible_)) return;
    if (labelFontHeight_ != height) {
        labelFont_ = QFont(QStringLiteral("Sans Serif"));
        labelFont_.setStyleHint(QFont::SansSerif);
        // Letters of average width fit the box that labelWidth gives.
        labelFont_.setPixelSize(std::max(1, height * 3 / 4));
        labelFontHeight_ = height;
    }
    painter_.fillRect(box, brush_);
    painter_.setPen(QPen(toQColor(pen_.color)));
    painter_.setFont(labelFont_);
    painter_.drawText(box, Qt::AlignCenter, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace tolvara
