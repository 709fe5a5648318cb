#pragma once
// The preview of a picture file: the program's own loader, with its memory and
// scan limits, decoding at the reduced scale that fills the preview's box.
#include <atomic>

#include <QImage>
#include <QString>

#include "picture/picture.h"

namespace tolvara {

// The preview's box, in pixels: the picture is fitted inside, keeping its shape.
inline constexpr int kPreviewSize = 200;

// `path`'s picture fitted inside `box` x `box` (never enlarged), as the window
// would show it: colours as decoded, turned upright as the file says when
// `orientation` is Applied, as stored otherwise. A null image when
// the file cannot be previewed (missing, not a picture, refused by the
// loader's limits, failing to decode) or when `*abandoned` is set while it
// decodes. Says nothing to anyone: safe on any thread.
QImage decodePreview(const QString& path, int box = kPreviewSize, const std::atomic<bool>* abandoned = nullptr,
                     FileOrientation orientation = FileOrientation::Ignored);

}  // namespace tolvara
