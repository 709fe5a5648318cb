#pragma once
// What a drag over the window may carry for it: local files, of which the
// first is opened. Anything else (web addresses, text, pictures in memory)
// is refused.
#include <QString>

class QMimeData;

namespace tolvara {

// The first local file named by `data`'s URLs, as a local path; empty when
// it names none (or `data` is null).
QString droppedLocalFile(const QMimeData* data);

}  // namespace tolvara
