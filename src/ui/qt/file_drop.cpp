/*
 * Takes the first local-file URL from drop data as a path; anything else gives an empty string.
 */
#include "ui/qt/file_drop.h"

#include <QMimeData>
#include <QUrl>

namespace tolvara {

QString droppedLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace tolvara
