#pragma once
// The open-picture dialog: a file dialog for pictures with a preview of the
// selected file. The preview decodes the picture off the interface thread
// (a JPEG at a reduced scale, the decoder's own downscaling; PNG and TIFF
// whole), so the dialog answers at once whatever the file; a file that cannot
// be read shows no preview.
#include <QFileDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include "ui/qt/picture_preview.h"
#include "picture/picture.h"
#include "ui/qt/preview_loader.h"

class QLabel;

namespace tolvara {

// Converts filters of the form "Image JPEG|*.jpg;*.jpeg|Image PNG|*.png"
// (description, then patterns separated by ";", pair after pair) into Qt's
// "Image JPEG (*.jpg *.jpeg)", "Image PNG (*.png)". A description without
// patterns is kept as it is.
QStringList qtNameFilters(const QString& filter);

class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `filter` in the form "Image JPEG|*.jpg;*.jpeg|Image PNG|*.png"; the first
    // is selected. The preview turns pictures as the window will open them.
    PictureFileDialog(QWidget* parent, const QString& filter, FileOrientation orientation = FileOrientation::Ignored);

    // Opens on `initialFile` (its folder, with the file selected) when given.
    // Returns the chosen file, or an empty string when the user cancels.
    QString choose(const QString& initialFile);

private:
    // Clears the preview and starts on `path`'s; it shows when it is ready.
    void showPreview(const QString& path);
    void previewReady(const QString& path, const QImage& image);

    QLabel* preview_;
    PreviewLoader loader_;
};

}  // namespace tolvara
