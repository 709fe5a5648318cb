#pragma once
// What the form needs from the desktop it runs on: the error report and the
// file dialogs, the busy pointer, the wheel's setting, the toolkit's own
// texts, the window's title, the showing of pictures while they decode, and
// the painter and progress of an exported picture. The Qt window gives it; tests give a fake.
// Handed to the form when it is made, and outlives it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "picture/streaming_decode.h"
#include "ui/controls/open_picture_dialog.h"
#include "ui/controls/user_action.h"
#include "view/canvas.h"
#include "view/picture_export.h"

namespace tolvara {

class Desktop : public ErrorReport, public FileChooser {
public:
    // Shows (true) or hides (false) the busy pointer while a picture loads.
    virtual void showBusy(bool busy) = 0;
    // Lines scrolled per wheel notch.
    virtual int wheelScrollLines() const = 0;
    // The form has just written the captions of `language` (see
    // TForm1::changelangue): the toolkit's own texts follow.
    virtual void languageShown(int language) = 0;
    // The window's title (TForm1::caption()) may have changed: the picture
    // on display did.
    virtual void captionChanged() = 0;
    // A warning for the user (a measures file not read, or read in part),
    // shown once the handler that gives it is over.
    virtual void showWarning(const std::string& text) = 0;
    // The measurements, the picture on display or the rows handed out
    // changed: what a recovery file keeps.
    virtual void measurementsChanged() = 0;

    // True when the desktop shows pictures as they decode: an opening then
    // goes on after openPicture returns, and openingStarted() is told; the
    // desktop then calls TForm1::userAdvanceOpening() every few
    // milliseconds until it returns false. False: openPicture decodes the
    // whole picture before it returns.
    virtual bool showsPicturesWhileDecoding() const = 0;
    virtual void openingStarted() = 0;
    // Told on the decoding's thread when an opening's decoding stops, so
    // that the desktop advances the opening at once rather than at its next
    // look. Must be safe to call from there.
    virtual void openingDecodingStopped() = 0;
    // The decoding of an opening; empty: the picture's own (tests give theirs).
    virtual StreamingDecode::RowDecoder openingDecoder() const { return {}; }

    // A canvas drawing in picture pixels on a band of RGB rows of the
    // exported picture (see BandCanvasFactory); null: nothing is drawn.
    virtual std::unique_ptr<Canvas> pictureBandCanvas(std::uint8_t* band, std::size_t stride, int width, int rowCount,
                                                      int firstRow) = 0;
    // The progress of an export starting now, shown with `text`; it ends
    // when the callback goes.
    virtual ExportProgress startExportProgress(const std::string& text) = 0;

protected:
    ~Desktop() = default;
};

}  // namespace tolvara
