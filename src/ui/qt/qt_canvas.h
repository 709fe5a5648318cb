#pragma once
// The picture view's canvas on a QPainter. One is made for each paint event;
// the pen it draws with belongs to the paint box and outlives it.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include "picture/bitmap.h"
#include "view/canvas.h"

class QPainter;

namespace tolvara {

// A QImage over the bitmap's own memory (no copy): Format_RGB888 or
// Format_Grayscale8. It must not outlive the bitmap; an empty bitmap gives a
// null image.
QImage wrapBitmap(const Bitmap& bitmap);

// The logical rectangle of the painter that can show anything: its clip when
// it has one, within the engine's system clip (a widget's exposed region) and
// the device's area.
QRect visibleRect(const QPainter& painter);

// The part of a picture stretched into `dest` (right and bottom edges
// excluded) that lands in `visible`: the picture pixels to read and the exact
// view rectangle they cover under the stretch, so that drawing only this
// sub-rectangle puts every view pixel where the whole stretch would. Its size
// follows the visible part, never the picture's (at reducing zooms the source
// grows by the reduction, but only the exposed view pixels are written).
struct StretchPlan {
    QRect source;   // empty when nothing of the picture is visible
    QRectF target;
};
StretchPlan planStretch(QSize picture, const QRect& dest, const QRect& visible);

class QtCanvas : public Canvas {
public:
    // `pen` is the paint box's pen, kept between paints; the brush starts in
    // `background`, the paint box's own colour. The painter is switched to
    // aliased drawing without smooth scaling for the life of the canvas.
    QtCanvas(QPainter& painter, CanvasPen& pen, QColor background);

    void setPenColor(Rgb color) override;
    void setPenWidth(int width) override;
    void setBrushColor(Rgb color) override;
    // Nearest-neighbour stretch of the visible part only.
    void stretchDraw(const Bitmap& bitmap, int left, int top, int right, int bottom) override;
    void stretchDrawRows(const Bitmap& bitmap, int rows, int left, int top, int right, int bottom) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    // The text centred in its box, in a sans-serif face; skipped outside the visible part.
    void drawLabel(int x, int y, int height, const std::string& text) override;
    // The drawing of the visible part is kept in an image (one for the
    // process: there is one view) and put back while the key and the visible
    // part stay.
    void drawLayer(std::uint64_t key, const std::function<void(Canvas&)>& draw) override;

private:
    void applyPen();

    QPainter& painter_;
    CanvasPen& pen_;
    QColor brush_;
    QRect visible_;
    QPoint current_;
    QFont labelFont_;  // sized on the first label
    int labelFontHeight_ = 0;
};

}  // namespace tolvara
