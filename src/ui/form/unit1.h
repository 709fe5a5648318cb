#pragma once
// The main window as plain objects: its controls with their start-up values,
// and the event handlers bound to them. The Qt window mirrors these controls
// into widgets and feeds the user's actions back; tests drive them directly.
#include <functional>

#include "measure/press.h"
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

class TForm1 : private PressControls {
public:
    // Builds the window from its layout, with the start-up values; no handler runs.
    explicit TForm1(Unit1& unit);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Where the user's actions enter: an error escaping a handler goes to its report.
    UserActionGuard guard;

    TPanel Panel1;
    TButton Button1;
    TButton Button2;
    TLabel Label4;
    TLabel Label1;
    TTrackBar TrackBar1;
    TGroupBox GroupBox1;
    TRadioButton RadioButton1;
    TRadioButton RadioButton2;
    TSpinEdit SpinEdit1;
    TLabel Label2;
    TSpinEdit SpinEdit2;
    TLabel Label3;
    TLabel Label5;
    TSpinEdit SpinEdit3;
    TRadioGroup RadioGroup1;
    TRadioGroup RadioGroup2;
    TScrollBox ScrollBox1;
    TPaintBox PaintBox1;
    TOpenPictureDialog OpenPictureDialog1;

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
    // What a press reads from and writes to the window.
    int zoomPosition() override;
    int modeIndex() override;
    int knownLength() override;
    void setResultText(const std::string& text) override;
    void setScaleText(const std::string& text) override;
    void repaint() override;

    void setDensityScale();
    // Every point unset, the chain cleared, the scale of `dpi` dots per inch,
    // and no scale to restore: the state of a newly shown picture.
    void resetMeasureState(int dpi);
    void unsetMeasurePoints();

    bool activated_ = false;
};

}  // namespace tolvara
