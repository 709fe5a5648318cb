#include "ui/qt/picture_preview.h"

#include <QFile>
#include <new>

#include "common/errors.h"
#include "ui/qt/qt_canvas.h"
#include "picture/picture.h"

namespace tolvara {

QImage decodePreview(const QString& path, int box, const std::atomic<bool>* abandoned, FileOrientation orientation) {
    if (box < 1 || path.isEmpty()) return {};
    try {
        Picture picture;
        picture.loadFromFile(QFile::encodeName(path).toStdString(), orientation);
        const Bitmap reduced = picture.decodeToFill(box, box, abandoned);
        const QImage wrapped = wrapBitmap(reduced);
        if (wrapped.isNull()) return {};
        // Fitted from the full size, so the rounding of the reduction does not show.
        QSize fitted(picture.width(), picture.height());
        if (fitted.width() > box || fitted.height() > box)
            fitted = fitted.scaled(box, box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // The wrapped image lives in the bitmap's memory, which ends here:
        // the preview needs pixels of its own either way.
        if (fitted == wrapped.size()) return wrapped.copy();
        return wrapped.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (const Error&) {
    } catch (const DecodeAbandoned&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

}  // namespace tolvara
