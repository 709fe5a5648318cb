#pragma once
// A picture being opened: its file read up to the pixels, decoding on a
// thread of its own. A JPEG may be shown before its last row (or, sent in
// scans, at its first scan); the picture changes hands only once its
// decoding has stopped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "picture/bitmap.h"
#include "picture/picture.h"
#include "picture/scan_view.h"
#include "picture/streaming_decode.h"

namespace tolvara {

class Opening {
public:
    enum class State {
        Decoding,   // started, not shown yet
        Shown,      // shown while it decodes: bitmap() readable in rows [0, rowsReady())
        Done,       // decoded; the picture handed over by finish()
        Failed,     // the decoding's error thrown by finish()
        Abandoned,  // given up: the thread stopped, the picture dropped
    };

    // Starts decoding `picture`, the file `fileName` whose header stated
    // `statedDpi` (none: no density), with `decoder` (none: the picture's
    // own). `onDecodingStopped`, if any, runs on the decoding's thread once
    // decodingStopped() is true. Throws EOutOfMemory, before any thread
    // starts, when the picture does not fit in memory.
    Opening(std::string fileName, Picture picture, std::optional<int> statedDpi,
            StreamingDecode::RowDecoder decoder = {}, std::function<void()> onDecodingStopped = {});
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

    State state() const { return state_; }
    const std::string& fileName() const { return fileName_; }
    const Picture& picture() const { return picture_; }
    std::optional<int> statedDpi() const { return statedDpi_; }

    // Whether the picture can be shown before it is decoded (a JPEG):
    // others come whole at the end.
    bool showsWhileDecoding() const { return picture_.decodesRowByRow(); }
    // True once the thread has stopped, with the picture or an error;
    // finish() then returns at once.
    bool decodingStopped() const { return decode_.finished(); }

    // The rows decoded so far, and the latest view of a picture sent in
    // scans with how many views came (see DecodeProgress).
    int rowsReady() const { return decode_.rowsReady(); }
    std::shared_ptr<const ScanView> scanView() const { return decode_.scanView(); }
    int scanViewsPublished() const { return decode_.scanViewsPublished(); }
    // Whether what came so far fills a view of the picture's top
    // `rowsInView` rows: a picture in scans fills any view with its first.
    bool covers(int rowsInView) const;

    // Decoding -> Shown, for a picture that showsWhileDecoding(). What is
    // there now counts as painted.
    void show();
    // The picture as it fills, for painting (Shown): its size is the
    // picture's, its rows [0, rowsReady()) final.
    const Bitmap& bitmap() const { return decode_.bitmap(); }
    // Shown: whether a paint now would show more than the last one did:
    // rows that came within the top `rowsInView` (rows below the view cost
    // no paint), or a new view of the scans.
    bool paintWouldShowMore(int rowsInView) const;

    // One paint of the picture shown while it decodes (Shown): what it
    // draws, read once, kept from changing under it (the scan view) and
    // from the decoder's page population, for as long as it lives.
    class Painting {
    public:
        explicit Painting(Opening& opening);
        Painting(const Painting&) = delete;
        Painting& operator=(const Painting&) = delete;
        int rows() const { return rows_; }
        const ScanView* scanView() const { return scanView_.get(); }

    private:
        StreamingDecode::Painting held_;
        std::shared_ptr<const ScanView> scanView_;
        int rows_ = 0;
    };

    // Decoding or Shown -> Done or Failed: waits for the decoding's end and
    // gives the whole picture, or throws its error. The bitmap is handed
    // over here only, once nothing writes into it any more.
    Bitmap finish();
    // Decoding or Shown -> Abandoned: stops the decoding and waits for its
    // thread; the picture goes with it. Nothing happens in the other states.
    void abandon();

private:
    std::string fileName_;
    Picture picture_;
    std::optional<int> statedDpi_;
    State state_ = State::Decoding;
    // The rows shown at the last paint, and how many scan views had come by then.
    int rowsPainted_ = 0;
    int scanViewsPainted_ = 0;
    // Last: its thread stops before the rest goes.
    StreamingDecode decode_;
};

}  // namespace tolvara
