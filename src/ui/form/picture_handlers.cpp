// Opening a picture, the zoom and the wheel.
#include <string>
#include <utility>

#include "common/file_name.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "view/zoom.h"

namespace tolvara {

namespace {
// Shows the busy pointer for the life of the scope.
class BusyScope {
public:
    explicit BusyScope(Desktop& desktop) : desktop_(desktop) { desktop_.showBusy(true); }
    ~BusyScope() { desktop_.showBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Desktop& desktop_;
};
}  // namespace

void TForm1::Button1Click() {
    if (!OpenPictureDialog1.execute()) return;
    openPicture(OpenPictureDialog1.fileName());
}

void TForm1::userOpenPicture(const std::string& fileName) {
    guard.run([this, &fileName] { openPicture(fileName); });
}

void TForm1::openPicture(std::string fileName) {
    // First, so that a file that fails to open is still the dialog's file, as
    // a failed choice in the dialog is: the dialog starts there next time.
    OpenPictureDialog1.setFileName(fileName);
    // Any opening ends the last move's place: the next move starts from
    // the picture then on display.
    movedTo_.reset();
    BusyScope busy(desktop_);

    // A picture still decoding gives way: the window goes back to what it
    // was before it.
    abandonOpening();
    // Read ahead: its decoding becomes the opening's, shown at once when it
    // has ended.
    if (std::unique_ptr<Opening> ahead = openingReadAhead(fileName)) {
        session.takeOverOpening(std::move(ahead));
        if (advanceOpening()) desktop_.openingStarted();
        return;
    }

    // Every step that can fail, into locals: a file that cannot be opened, is
    // no picture, stops the decoder or is refused memory leaves the window
    // exactly as it was, the DPI field and a manual calibration included.
    Picture image;
    const std::optional<int> stated = image.loadFromFile(fileName, openingOrientation()).statedDensityDpi;
    if (desktop_.showsPicturesWhileDecoding()) {
        session.startOpening(std::move(fileName), std::move(image), stated, desktop_.openingDecoder(),
                             [&desktop = desktop_] { desktop.openingDecodingStopped(); });
        desktop_.openingStarted();
        return;
    }
    Bitmap decoded = image.decode();
    adoptPicture(fileName, std::move(image), stated, std::move(decoded));
}

void TForm1::adoptPicture(const std::string& fileName, Picture image, std::optional<int> stated, Bitmap decoded) {
    const bool keepScale = keepsScale();
    session.openFile(std::move(image));
    // May run the DPI field's chain of handlers, over the old picture still
    // shown. A scale kept leaves the field, the scale buttons and Label3 as
    // they are.
    if (!keepScale) setFieldToFileDensity(stated);
    // The steps from here repaint as they go; the new picture is painted
    // once, at the end: a paint of a large picture takes the time of a part
    // of its decoding.
    PaintBox1.repaintOnceAfter([&] {
        session.showPicture(fileName, std::move(decoded));
        TrackBar1Change();

        if (keepScale) {
            session.resetKeepingScale();
        } else {
            session.resetForPicture(SpinEdit1.value());
            // The new picture is measured with its density scale: the DPI button says so,
            // and the old picture's marks are not left painted over the new one.
            RadioButton1.setChecked(true);
        }
        loadMeasuresOf(fileName);
        PaintBox1.repaint();
    });
}

std::string TForm1::caption() const {
    const std::string& path = session.picturePath();
    if (path.empty()) return std::string(kWindowCaption);
    return fileNameOf(path) + " — " + std::string(kWindowCaption);
}

void TForm1::TrackBar1Change() {
    const int position = TrackBar1.position();
    Label1.setCaption("Zoom : " + std::to_string(position) + " %");
    const Bitmap& picture = shownPicture();
    PaintBox1.setSize(zoomedLength(picture.width(), position), zoomedLength(picture.height(), position));
    PaintBox1.repaint();
}

void TForm1::ScrollBox1MouseWheel(int WheelDelta, TPoint MousePos, bool& Handled) {
    Handled = ScrollBox1.clientPointAt(MousePos).has_value();
    if (!Handled) return;
    const int lines = desktop_.wheelScrollLines();
    if (lines < 1) return;
    for (int i = 0; i < lines; ++i) {
        if (WheelDelta > 0)
            ScrollBox1.scrollLineUp();
        else
            ScrollBox1.scrollLineDown();
    }
}

}  // namespace tolvara
