// Zoom and scroll from the wheel and the keys, the fit and 100 % commands,
// and the loupe that follows the pointer over the picture.
#include "measure/press.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "view/loupe.h"
#include "view/navigation.h"

namespace tolvara {

namespace {
// One wheel notch, in the deltas of the desktop's wheel events.
constexpr int kWheelNotch = 120;
}  // namespace

void TForm1::bindNavigation() {
    for (Control* control : navigationControls()) {
        for (const ControlPlacement& place : kNavigationLayout)
            if (place.name == control->name()) control->setBounds(place.left, place.top, place.width, place.height);
        control->setParent(&Panel1);
        control->guard = &guard;
    }
    Loupe.guard = &guard;
    FitButton.OnClick = [this] { FitButtonClick(); };
    LoupeButton.OnClick = [this] { LoupeButtonClick(); };
    PaintBox1.OnMouseMove = [this](int x, int y) { PaintBox1MouseMove(x, y); };
    PaintBox1.OnMouseLeave = [this] { PaintBox1MouseLeave(); };
    // Whatever the view now shows (a zoom, a picture, a press's marks) the
    // lens shows too.
    PaintBox1.AfterRepaint = [this] { loupeFollow(); };
    Loupe.OnPaint = [this](Canvas& canvas) { LoupePaint(canvas); };
    ScrollBox1.OnZoomWheel = [this](int delta, TPoint pos, bool& handled) { ScrollBox1ZoomWheel(delta, pos, handled); };
    ScrollBox1.OnSideWheel = [this](int delta, TPoint pos, bool& handled) { ScrollBox1SideWheel(delta, pos, handled); };
}

void TForm1::FitButtonClick() {
    if (shownPicture().empty()) return;
    TrackBar1.setPosition(fitZoom(shownPicture().width(), shownPicture().height(), ScrollBox1.areaWidth(), ScrollBox1.areaHeight()));
}

void TForm1::zoomActualSize() {
    if (shownPicture().empty()) return;
    TrackBar1.setPosition(kMaxNavigationZoom);
}

void TForm1::zoomStep(int steps) {
    if (shownPicture().empty()) return;
    TrackBar1.setPosition(steppedZoom(TrackBar1.position(), steps, kKeyZoomStep));
}

void TForm1::ScrollBox1ZoomWheel(int WheelDelta, TPoint MousePos, bool& Handled) {
    const std::optional<TPoint> pointer = ScrollBox1.clientPointAt(MousePos);
    Handled = pointer.has_value();
    if (!Handled || shownPicture().empty()) return;
    // Whole notches; a fine wheel's small deltas add up to one.
    zoomWheelRest_ += WheelDelta;
    const int notches = zoomWheelRest_ / kWheelNotch;
    zoomWheelRest_ -= notches * kWheelNotch;
    if (notches == 0) return;

    const int before = TrackBar1.position();
    const int after = steppedZoom(before, notches, kWheelZoomStep);
    if (after == before) return;
    const ScrollOffset scrolled{ScrollBox1.horzPosition(), ScrollBox1.vertPosition()};
    TrackBar1.setPosition(after);
    // The ranges of the new zoom, the scroll bars of the new size in place.
    const ScrollOffset kept =
        zoomAtPointScroll(before, after, *pointer, scrolled, {ScrollBox1.horzRange(), ScrollBox1.vertRange()});
    ScrollBox1.setHorzPosition(kept.x);
    ScrollBox1.setVertPosition(kept.y);
    loupeFollow();
}

void TForm1::ScrollBox1SideWheel(int WheelDelta, TPoint MousePos, bool& Handled) {
    Handled = ScrollBox1.clientPointAt(MousePos).has_value();
    if (!Handled) return;
    for (int i = 0, lines = desktop_.wheelScrollLines(); i < lines; ++i) {
        if (WheelDelta > 0)
            ScrollBox1.scrollLineLeft();
        else
            ScrollBox1.scrollLineRight();
    }
    loupeFollow();
}

void TForm1::LoupeButtonClick() { loupeFollow(); }

void TForm1::PaintBox1MouseMove(int X, int Y) {
    loupePointer_ = TPoint{X - ScrollBox1.horzPosition(), Y - ScrollBox1.vertPosition()};
    if (!dragHandleTo(X, Y)) hoverHandle(TPoint{X, Y});
    loupeFollow();
}

void TForm1::PaintBox1MouseLeave() {
    loupePointer_.reset();
    hoverHandle(std::nullopt);
    loupeFollow();
}

void TForm1::loupeFollow() {
    if (!LoupeButton.down() || shownPicture().empty() || !loupePointer_) {
        Loupe.hide();
        return;
    }
    // The pointer stays where it is on the screen while the view scrolls or
    // zooms under it: the view pixel under it is found anew each time.
    const TPoint pointer = *loupePointer_;
    const int x = pointer.X + ScrollBox1.horzPosition();
    const int y = pointer.Y + ScrollBox1.vertPosition();
    if (x < 0 || y < 0 || x >= PaintBox1.width() || y >= PaintBox1.height()) {
        Loupe.hide();
        return;
    }
    const TPoint place = loupePlace(pointer, ScrollBox1.clientWidth(), ScrollBox1.clientHeight());
    Loupe.showAt(place.X, place.Y, pictureOfViewPoint(x, y, TrackBar1.position()));
}

void TForm1::LoupePaint(Canvas& canvas) {
    if (!Loupe.visible()) return;
    // A picture shown while it decodes: only its rows decoded by now.
    const Opening* opening = session.opening();
    const int rows = opening && opening->state() == Opening::State::Shown ? opening->rowsReady() : -1;
    paintLoupe(canvas, LoupeInputs{session.state(), shownPicture(), session.mode(), SpinEdit3.value(), Loupe.centre(), rows});
}

}  // namespace tolvara
