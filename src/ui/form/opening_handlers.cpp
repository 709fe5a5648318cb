// Opening a picture while it decodes: shown once the rows in view are in,
// completed when the decoding ends, undone when it fails.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

#include "ui/form/unit1.h"
#include "view/zoom.h"

namespace tolvara {

bool TForm1::userAdvanceOpening(bool refresh) {
    bool more = false;
    guard.run([this, &more, refresh] { more = advanceOpening(refresh); });
    return more;
}

bool TForm1::advanceOpening(bool refresh) {
    Opening* opening = session.opening();
    if (!opening) return false;
    if (!opening->decodingStopped()) {
        if (opening->state() == Opening::State::Decoding) {
            if (opening->showsWhileDecoding() && opening->covers(openingRowsInView())) showOpening();
            return true;
        }
        // Repainted only when rows the view shows came since its last paint:
        // the caller says when a refresh is due, and rows below the view cost
        // no paint (a paint takes the interface thread's time from the
        // decoding's second core).
        if (refresh && opening->paintWouldShowMore(openingRowsInView())) PaintBox1.repaint();
        return true;
    }

    // The decoding has ended: the opening is over whatever follows.
    EndedOpening ending = session.takeOpening();
    Bitmap whole;
    try {
        whole = ending.opening->finish();
    } catch (...) {
        if (ending.before) restoreWindow(std::move(*ending.before));
        throw;
    }
    const Opening& ended = *ending.opening;
    if (!ending.before) {
        adoptPicture(ended.fileName(), ended.picture(), ended.statedDpi(), std::move(whole));
    } else {
        controlsBeforeOpening_.reset();
        // The pixels shown as they came become the session's, whole.
        session.showPicture(ended.fileName(), std::move(whole));
        PaintBox1.repaint();
    }
    return false;
}

void TForm1::finishOpening() {
    while (const Opening* opening = session.opening()) {
        if (!opening->decodingStopped()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        advanceOpening();
    }
}

void TForm1::abandonOpening() {
    EndedOpening abandoned = session.takeOpening();
    if (!abandoned.opening) return;
    abandoned.opening->abandon();
    if (abandoned.before) restoreWindow(std::move(*abandoned.before));
}

int TForm1::openingRowsInView() const {
    const int height = session.opening()->picture().height();
    const int viewHeight = zoomedLength(height, TrackBar1.position());
    if (viewHeight <= 0) return height;
    // The view's lowest visible row once the picture is shown, the scroll
    // position kept within the new height; one picture row more for the
    // view row that straddles two.
    const int scrolled = std::clamp(ScrollBox1.vertPosition(), 0, std::max(0, viewHeight - ScrollBox1.clientHeight()));
    const std::int64_t bottom = std::min(viewHeight, scrolled + ScrollBox1.clientHeight());
    const std::int64_t needed = (bottom * height + viewHeight - 1) / viewHeight + 1;
    return static_cast<int>(std::min<std::int64_t>(needed, height));
}

void TForm1::showOpening() {
    controlsBeforeOpening_ = ControlsBeforeOpening{SpinEdit1.text(), RadioButton1.checked(), RadioButton2.checked()};
    session.showOpening();
    const Opening& shown = *session.opening();
    // The picture is the opening's until its decoding ends: the session holds none meanwhile.
    adoptPicture(shown.fileName(), shown.picture(), shown.statedDpi(), Bitmap());
}

void TForm1::restoreWindow(SessionBeforeOpening before) {
    // Put back as they were, without the handlers a user's change would run:
    // those would start from the new picture's state.
    const ControlsBeforeOpening controls = std::move(*controlsBeforeOpening_);
    controlsBeforeOpening_.reset();
    auto densityHandler = std::exchange(SpinEdit1.OnChange, nullptr);
    SpinEdit1.setText(controls.densityText);
    SpinEdit1.OnChange = std::move(densityHandler);
    auto densityClick = std::exchange(RadioButton1.OnClick, nullptr);
    auto calibrationClick = std::exchange(RadioButton2.OnClick, nullptr);
    RadioButton1.setChecked(controls.densityChecked);
    RadioButton2.setChecked(controls.calibrationChecked);
    RadioButton1.OnClick = std::move(densityClick);
    RadioButton2.OnClick = std::move(calibrationClick);

    // A language chosen meanwhile stays, as the zoom and the mode do.
    if (session.putBack(std::move(before))) changelangue();
    TrackBar1Change();
}

}  // namespace tolvara
