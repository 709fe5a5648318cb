#include "ui/qt/band_canvas.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>

#include "ui/qt/qt_canvas.h"

namespace tolvara {

namespace {

class BandCanvas : public Canvas {
public:
    BandCanvas(std::uint8_t* band, std::size_t stride, int width, int rowCount, int firstRow)
        : image_(band, width, rowCount, static_cast<qsizetype>(stride), QImage::Format_RGB888),
          painter_(&image_),
          canvas_((painter_.translate(0, -firstRow), painter_), pen_, QColor(0, 0, 0)) {
        // Smooth edges and letters on the picture that leaves the program.
        painter_.setRenderHint(QPainter::Antialiasing, true);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }

    void setPenColor(Rgb color) override { canvas_.setPenColor(color); }
    void setPenWidth(int width) override { canvas_.setPenWidth(width); }
    void setBrushColor(Rgb color) override { canvas_.setBrushColor(color); }
    void stretchDraw(const Bitmap& bitmap, int left, int top, int right, int bottom) override {
        canvas_.stretchDraw(bitmap, left, top, right, bottom);
    }
    void stretchDrawRows(const Bitmap& bitmap, int rows, int left, int top, int right, int bottom) override {
        canvas_.stretchDrawRows(bitmap, rows, left, top, right, bottom);
    }
    void ellipse(int x1, int y1, int x2, int y2) override { canvas_.ellipse(x1, y1, x2, y2); }
    void moveTo(int x, int y) override { canvas_.moveTo(x, y); }
    void lineTo(int x, int y) override { canvas_.lineTo(x, y); }
    void drawLabel(int x, int y, int height, const std::string& text) override {
        canvas_.drawLabel(x, y, height, text);
    }

private:
    QImage image_;  // over the band's own memory
    QPainter painter_;
    CanvasPen pen_;
    QtCanvas canvas_;
};

// Ends a local event loop at the first paint of the widget it watches.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
            loop_.quit();
        }
        return QObject::eventFilter(watched, event);
    }
    bool painted = false;

private:
    QEventLoop& loop_;
};

// The export holds the thread for a whole band at a time: a dialog merely
// shown would be mapped, but painted only at the end of the first band, and
// stay a blank frame meanwhile. It is shown and painted here, before the
// export starts; a window system that never exposes it is waited for a
// quarter of a second at most.
void showPainted(QWidget& dialog) {
    QEventLoop loop;
    FirstPaint watch(loop);
    dialog.installEventFilter(&watch);
    dialog.show();
    if (!watch.painted) {
        QTimer::singleShot(250, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    dialog.removeEventFilter(&watch);
}

}  // namespace

std::unique_ptr<Canvas> makeBandCanvas(std::uint8_t* band, std::size_t stride, int width, int rowCount, int firstRow) {
    return std::make_unique<BandCanvas>(band, stride, width, rowCount, firstRow);
}

ExportProgress startExportProgressDialog(QWidget* parent, const std::string& text) {
    auto dialog = std::make_shared<QProgressDialog>(parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setLabelText(QString::fromStdString(text));
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setRange(0, 1000);
    dialog->setValue(0);
    // Shown from the start, not after a delay: the user sees at once that the
    // export runs, whatever its length.
    dialog->setMinimumDuration(0);
    showPainted(*dialog);
    return [dialog](int rowsDone, int rowsTotal) {
        if (rowsTotal > 0) dialog->setValue(static_cast<int>(std::int64_t{rowsDone} * 1000 / rowsTotal));
        // Between bands the window repaints and the Cancel button answers.
        QApplication::processEvents();
        return !dialog->wasCanceled();
    };
}

}  // namespace tolvara
