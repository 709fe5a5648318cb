#pragma once
// The open-picture dialog: a file dialog for JPEG pictures with a preview of
// the selected file. The preview decodes the picture at a reduced scale (the
// JPEG decoder's own downscaling), never at full size, so a large photo shows
// at once; a file that cannot be read shows no preview.
#include <QFileDialog>
#include <QImage>
#include <QString>

class QLabel;

namespace tolvara {

// The preview's box, in pixels: the picture is fitted inside, keeping its shape.
inline constexpr int kPreviewSize = 200;

// `path`'s picture decoded to fit `box` x `box` (never enlarged), or a null
// image when the file is missing, is not a picture or fails to decode.
QImage decodePreview(const QString& path, int box = kPreviewSize);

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
    void showPreview(const QString& path);

    QLabel* preview_;
};

}  // namespace tolvara
