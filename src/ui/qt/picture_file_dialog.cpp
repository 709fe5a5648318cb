#include "ui/qt/picture_file_dialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QStringList>

namespace tolvara {

QImage decodePreview(const QString& path, int box) {
    if (box < 1 || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    const QSize full = reader.size();  // from the header only
    if (!full.isValid() || full.isEmpty()) return {};
    QSize fitted = full;
    if (full.width() > box || full.height() > box) fitted = full.scaled(box, box, Qt::KeepAspectRatio);
    // At least one pixel each way: a 1 x 4000 strip still previews.
    reader.setScaledSize(fitted.expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    return image;  // null when decoding failed
}

QString qtNameFilter(const QString& filter) {
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0) return filter;
    const QString description = filter.left(bar);
    const QStringList patterns = filter.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

PictureFileDialog::PictureFileDialog(QWidget* parent, const QString& filter)
    : QFileDialog(parent), preview_(new QLabel(this)) {
    setObjectName(QStringLiteral("OpenPictureDialog1"));
    // Qt's own dialog: the preview needs a place in its layout.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilter(qtNameFilter(filter));

    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setFixedSize(kPreviewSize + 8, kPreviewSize + 8);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview_, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::showPreview);
    // Room for the file list beside the preview.
    resize(sizeHint().expandedTo(QSize(820, 480)));
}

void PictureFileDialog::showPreview(const QString& path) {
    const QImage image = decodePreview(path);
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
        showPreview(info.absoluteFilePath());
    }
    if (exec() != QDialog::Accepted) return {};
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace tolvara
