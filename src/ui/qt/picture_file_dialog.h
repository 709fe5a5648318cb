#pragma once
// The open-picture dialog: a file dialog for JPEG pictures with a preview of
// the selected file. The preview decodes the picture at a reduced scale (the
// JPEG decoder's own downscaling), never at full size, and off the interface
// thread, so the dialog answers at once whatever the file; a file that cannot
// be read shows no preview.
#include <QFileDialog>
#include <QImage>
#include <QString>

#include "ui/qt/picture_preview.h"
#include "ui/qt/preview_loader.h"

class QLabel;

namespace tolvara {

// Converts a filter of the form "Image JPEG|*.jpg;*.jpeg" (description, then
// patterns separated by ";") into Qt's "Image JPEG (*.jpg *.jpeg)".
QString qtNameFilter(const QString& filter);

class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `filter` in the form "Image JPEG|*.jpg;*.jpeg".
    PictureFileDialog(QWidget* parent, const QString& filter);

    // Opens on `initialFile` (its folder, with the file selected) when given.
    // Returns the chosen file, or an empty string when the user cancels.
    QString choose(const QString& initialFile);

    // The label showing the preview (for tests).
    QLabel* previewLabel() const { return preview_; }

private:
    // Clears the preview and starts on `path`'s; it shows when it is ready.
    void showPreview(const QString& path);
    void previewReady(const QString& path, const QImage& image);

    QLabel* preview_;
    PreviewLoader loader_;
};

}  // namespace tolvara
