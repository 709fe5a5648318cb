/*
 * Builds the open-picture dialog and its preview. The dialog converts the pipe-separated filter,
 * adds a preview label to Qt's own dialog layout, and drives a PreviewLoader from the current-file
 * signal. Each change of current file clears the label and requests that file's preview, and the
 * loader's ready signal fills the label. choose() sets the folder and selection, runs the dialog
 * modally, then abandons any decoding before it returns the path.
 */
#include "ui/qt/picture_file_dialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

#include "ui/qt/picture_preview.h"

namespace tolvara {

// Example: "Image JPEG|*.jpg;*.jpeg|Image PNG|*.png" splits into four parts. Step 0 gives "Image
// JPEG (*.jpg *.jpeg)" and step 2 gives "Image PNG (*.png)". Empty pattern pieces are skipped.
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // An odd number of parts leaves a last description with no patterns, which is taken as it
        // is.
        if (i + 1 >= parts.size()) {
            filters << parts[i];
            break;
        }
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

PictureFileDialog::PictureFileDialog(QWidget* parent, const QString& filter, FileOrientation orientation)
    : QFileDialog(parent),
      preview_(new QLabel(this)),
      loader_([orientation](const QString& path, const std::atomic<bool>& abandoned) {
          // The orientation is captured by value, so every preview is turned the same way for the
          // dialog's whole life.
          return decodePreview(path, kPreviewSize, &abandoned, orientation);
      }) {
    setObjectName(QStringLiteral("OpenPictureDialog1"));
    // Qt's own dialog: the preview needs a place in its layout.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(qtNameFilters(filter));

    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setFixedSize(kPreviewSize + 8, kPreviewSize + 8);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    // The preview takes a new column on the right, from row 1 to the grid's last row. With a
    // layout that is not a grid, the label is left unplaced.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::showPreview);
    connect(&loader_, &PreviewLoader::ready, this, &PictureFileDialog::previewReady);
    // Room for the file list beside the preview.
    resize(sizeHint().expandedTo(QSize(820, 480)));
}

void PictureFileDialog::showPreview(const QString& path) {
    // No picture beside a name it is not: empty until this file's preview is ready.
    preview_->clear();
    loader_.request(path);
}

void PictureFileDialog::previewReady(const QString&, const QImage& image) {
    // Stale results were already dropped by the loader. A null image means the file cannot be
    // previewed.
    if (image.isNull())
        preview_->clear();
    else
        preview_->setPixmap(QPixmap::fromImage(image));
}

QString PictureFileDialog::choose(const QString& initialFile) {
    if (!initialFile.isEmpty()) {
        const QFileInfo info(initialFile);
        setDirectory(info.absolutePath());
        selectFile(info.fileName());
        // The initial file's preview is requested directly, not left to the selection signal.
        showPreview(info.absoluteFilePath());
    }
    const int answer = exec();
    // The preview's decoding stops now: it would compete with the opening.
    loader_.request(QString());
    if (answer != QDialog::Accepted) return {};
    const QStringList files = selectedFiles();
    // An accepted dialog with nothing selected still gives an empty string.
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace tolvara
