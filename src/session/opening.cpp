/*
 * Hands a picture to a StreamingDecode running on its own thread and follows it through Decoding,
 * Shown and one end state; show, paintWouldShowMore and Painting compare the decode's row and
 * scan-view counts with the ones last painted.
 */
#include "session/opening.h"

#include <stdexcept>
#include <utility>

namespace tolvara {

// decode_ receives the member picture_, which is already built because it is declared before
// decode_.
Opening::Opening(std::string fileName, Picture picture, std::optional<int> statedDpi,
                 StreamingDecode::RowDecoder decoder, std::function<void()> onDecodingStopped)
    : fileName_(std::move(fileName)),
      picture_(std::move(picture)),
      statedDpi_(statedDpi),
      decode_(picture_, std::move(decoder), std::move(onDecodingStopped)) {}

bool Opening::covers(int rowsInView) const {
    if (scanViewsPublished() > 0) return true;
    const int rows = rowsReady();
    // rows > 0 stops a view of zero rows from counting as covered before any row has come.
    return rows > 0 && rows >= rowsInView;
}

void Opening::show() {
    if (state_ != State::Decoding || !showsWhileDecoding()) throw std::logic_error("an opening shown out of turn");
    state_ = State::Shown;
    rowsPainted_ = rowsReady();
    scanViewsPainted_ = scanViewsPublished();
}

bool Opening::paintWouldShowMore(int rowsInView) const {
    // Rows below the view ask for no paint: with rowsInView 300 and 300 rows painted, row 301
    // arriving changes nothing.
    const bool newRowsInView = rowsReady() > rowsPainted_ && rowsPainted_ < rowsInView;
    return newRowsInView || scanViewsPublished() > scanViewsPainted_;
}

Opening::Painting::Painting(Opening& opening) : held_(opening.decode_) {
    // The count first: a view published after it is new at the next look,
    // even when this paint already drew it.
    opening.scanViewsPainted_ = opening.scanViewsPublished();
    scanView_ = opening.scanView();
    rows_ = opening.rowsPainted_ = opening.rowsReady();
}

Bitmap Opening::finish() {
    if (state_ != State::Decoding && state_ != State::Shown) throw std::logic_error("an opening finished twice");
    Bitmap whole;
    try {
        whole = decode_.finish();
    } catch (...) {
        // Failed is set before rethrowing, so a second finish throws the logic error.
        state_ = State::Failed;
        throw;
    }
    state_ = State::Done;
    return showsWhileDecoding() ? decode_.takeBitmap() : std::move(whole);
}

void Opening::abandon() {
    if (state_ != State::Decoding && state_ != State::Shown) return;
    decode_.abandon();
    state_ = State::Abandoned;
    try {
        decode_.finish();
    } catch (...) {
        // Whatever stopped it, nobody wants the picture any more.
    }
}

}  // namespace tolvara
