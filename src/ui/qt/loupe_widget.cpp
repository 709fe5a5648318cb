/*
 * Draws a lens for a loupe control, whose onViewUpdate callback shows, moves and repaints it; the
 * destructor clears the callback so the control never calls a deleted widget. Painting hands a Qt
 * canvas to the control, then adds a caption plate and a frame.
 */
#include "ui/qt/loupe_widget.h"

#include <QPainter>

#include "ui/qt/qt_canvas.h"
#include "view/loupe.h"

namespace tolvara {

LoupeWidget::LoupeWidget(TLoupe& control, QWidget* viewport, QWidget* window)
    : QWidget(window), control_(control), viewport_(viewport) {
    setObjectName(QString::fromStdString(control.name()));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kLoupeSize, kLoupeSize);
    hide();
    control_.onViewUpdate = [this] { updateFromControl(); };
}

LoupeWidget::~LoupeWidget() { control_.onViewUpdate = nullptr; }

void LoupeWidget::updateFromControl() {
    if (!control_.visible()) {
        hide();
        return;
    }
    // The control's left and top count from the viewport; mapTo turns them into the parent
    // window's coordinates, where this widget lives.
    move(viewport_->mapTo(parentWidget(), QPoint(control_.left(), control_.top())));
    raise();
    show();
    update();
}

void LoupeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter, control_.pen(), QColor(kViewBackground.r, kViewBackground.g, kViewBackground.b));
    control_.paint(canvas);
    if (!control_.visible()) return;

    // The middle pixel's coordinates at the bottom, on a plate of their own
    // over the outer row of pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QString caption = QString::fromStdString(loupeCaption(control_.centre()));
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(caption) + 8;
    const int height = metrics.height() + 2;
    // Centred across, one pixel above the bottom: if kLoupeSize were 160 and the plate 60 wide,
    // its left edge would be (160 - 60) / 2 = 50.
    const QRect plate((kLoupeSize - width) / 2, kLoupeSize - height - 1, width, height);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(plate);
    painter.drawText(plate, Qt::AlignCenter, caption);
    // A frame around the whole lens.
    painter.setBrush(Qt::NoBrush);
    // One less than the size: a rectangle drawn with a one-pixel pen covers one pixel beyond its
    // width and height.
    painter.drawRect(0, 0, kLoupeSize - 1, kLoupeSize - 1);
}

}  // namespace tolvara
