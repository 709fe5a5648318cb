// Reading the next picture of the folder ahead, and moving to it.
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::readAhead() {
    // Only a window that shows pictures as they decode takes a decoding over.
    if (!desktop_.showsPicturesWhileDecoding() || session.opening() || session.picturePath().empty()) return;
    const std::optional<std::string> next = neighbourPicture(folderPosition(), lastMove_);
    if (readAhead_ && next && readAhead_->fileName() == *next && readAhead_->orientation() == openingOrientation())
        return;
    // The one read before goes first: two never decode at once.
    readAhead_.reset();
    if (next)
        readAhead_ = std::make_unique<ReadAhead>(*next, openingOrientation(), desktop_.openingDecoder(),
                                                 [&desktop = desktop_] { desktop.openingDecodingStopped(); });
}

FileOrientation TForm1::openingOrientation() const {
    return OrientationButton.down() ? FileOrientation::Applied : FileOrientation::Ignored;
}

std::optional<std::string> TForm1::readingAhead() const {
    if (!readAhead_) return std::nullopt;
    return readAhead_->fileName();
}

bool TForm1::readAheadSettled() const { return readAhead_ && readAhead_->settled(); }

std::unique_ptr<Opening> TForm1::openingReadAhead(const std::string& fileName) {
    std::unique_ptr<ReadAhead> ahead = std::move(readAhead_);
    // Read as this opening would read it: the same file, turned the same way.
    if (!ahead || ahead->fileName() != fileName || ahead->orientation() != openingOrientation() ||
        !desktop_.showsPicturesWhileDecoding())
        return nullptr;
    return ahead->take();
}

}  // namespace tolvara
