#pragma once
// The main window as plain objects: its controls with their start-up values,
// and the event handlers bound to them. The Qt window mirrors these controls
// into widgets and feeds the user's actions back; tests drive them directly.
#include <array>
#include <functional>

#include "measure/state.h"
#include "ui/controls/controls.h"
#include "picture/bitmap.h"
#include "picture/jpeg_picture.h"

namespace tolvara {

// The process-wide objects the window works on: the measurement state, the
// JPEG file last loaded and its decoded picture.
struct Unit1 {
    MeasureState state;
    JpegPicture image;
    Bitmap b;
};

class TForm1 {
public:
    // Builds the window from its layout, with the start-up values; no handler runs.
    explicit TForm1(Unit1& unit);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Where the user's actions enter: an error escaping a handler goes to its report.
    UserActionGuard guard;

    TPanel Panel1;              // the top panel holding every control but the view
    TButton Button1;            // "Open an image"
    TButton Button2;            // "Reset scale": back to the file's density
    TLabel Label4;              // result of the last measurement
    TLabel Label1;              // the zoom in percent
    TTrackBar TrackBar1;        // the zoom, 0 ... 100 %
    TGroupBox GroupBox1;        // the scale controls
    TRadioButton RadioButton1;  // scale from the DPI field
    TRadioButton RadioButton2;  // scale from the manual calibration
    TSpinEdit SpinEdit1;        // the picture's density in DPI
    TLabel Label2;              // "DPI", the unit of SpinEdit1
    TSpinEdit SpinEdit2;        // the calibration's known length in mm
    TLabel Label3;              // the calibration's result, or " mm " / "mm"
    TLabel Label5;              // caption of SpinEdit3
    TSpinEdit SpinEdit3;        // radius of the drawing circles in view pixels
    TRadioGroup RadioGroup1;    // the measurement mode (MeasureMode)
    TRadioGroup RadioGroup2;    // the interface language
    TScrollBox ScrollBox1;      // scrolls the picture view
    TPaintBox PaintBox1;        // the picture view, sized to the zoomed picture
    TOpenPictureDialog OpenPictureDialog1;  // the open dialog; remembers the file opened last

    // Every control placed in the window, in the layout's order.
    const std::array<Control*, 19>& controls() const { return controls_; }

    // Lines scrolled per wheel notch: the desktop's setting, given by the view.
    int wheelScrollLines = 3;
    // Shows (true) or hides (false) the busy pointer while a picture loads.
    std::function<void(bool busy)> busyIndicator;

    // Runs FormActivate the first time the window is shown, and never again.
    void userActivate();
    bool activated() const { return activated_; }

    // Event handlers.
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void TrackBar1Change();
    void SpinEdit1Change();
    void SpinEdit3Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void PaintBox1MouseDown(int X, int Y);
    void PaintBox1Paint(Canvas& canvas);
    void ScrollBox1MouseWheel(int WheelDelta, TPoint MousePos, bool& Handled);
    void changelangue();

    Unit1& unit;

private:
    // The scale of the DPI field, as typed.
    void setDensityScale();

    std::array<Control*, 19> controls_;
    bool activated_ = false;
};

}  // namespace tolvara
