// What the picture's file says about itself: the mark beside the DPI field
// while its number is the default, and the camera-rotation toggle.
#include "picture/picture.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::bindFileFacts() {
    for (Control* control : fileFactsControls()) {
        for (const ControlPlacement& place : kFileFactsLayout) {
            if (place.name != control->name()) continue;
            control->setParent(place.parent == GroupBox1.name() ? static_cast<Control*>(&GroupBox1) : &Panel1);
            control->setBounds(place.left, place.top, place.width, place.height);
        }
        control->guard = &guard;
    }
    OrientationButton.OnClick = [this] { OrientationButtonClick(); };
    showDefaultDensityMark();
}

void TForm1::showDefaultDensityMark() {
    // Both: a number typed that gives no scale (0) leaves the default scale
    // in force, yet the field no longer shows the default.
    DefaultDensityLabel.setVisible(session.scale().source == Scale::Source::DefaultDensity &&
                                   session.density().source == Scale::Source::DefaultDensity);
}

void TForm1::OrientationButtonClick() {
    // A picture whose file states a turn is opened again at once, turned or
    // not as the button now says: a user who presses it on a photo lying on
    // its side expects it to stand up. Opened as Open would, so the points
    // start afresh; a picture stored upright stays as it is, points and all.
    const Opening* opening = session.opening();
    const std::string shown = opening ? opening->fileName() : session.picturePath();
    const Picture& image = opening ? opening->picture() : session.image();
    if (shown.empty() || image.facts().orientation == kStoredOrientation) return;
    openPicture(shown);
}

}  // namespace tolvara
