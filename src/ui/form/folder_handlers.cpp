// Moving through the folder of the picture on display, and the scale kept
// from one picture to the next.
#include "ui/form/folder_captions.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"

namespace tolvara {

void TForm1::bindFolder() {
    for (Control* control : folderControls()) {
        for (const ControlPlacement& place : kFolderLayout)
            if (place.name == control->name()) control->setBounds(place.left, place.top, place.width, place.height);
        control->setParent(&Panel1);
        control->guard = &guard;
    }
    showFolderCaptions();
    PreviousPictureButton.OnClick = [this] { PreviousPictureButtonClick(); };
    NextPictureButton.OnClick = [this] { NextPictureButtonClick(); };
    // KeepScaleButton needs no handler: an opening reads it.
}

void TForm1::showFolderCaptions() {
    const FolderCaptions& c = folderCaptionsFor(session.state().langue);
    PreviousPictureButton.setHint(std::string(c.previousPictureHint));
    NextPictureButton.setHint(std::string(c.nextPictureHint));
    KeepScaleButton.setCaption(std::string(c.keepScaleButton));
}

void TForm1::PreviousPictureButtonClick() { openNeighbour(FolderDirection::Previous); }

void TForm1::NextPictureButtonClick() { openNeighbour(FolderDirection::Next); }

std::string TForm1::folderPosition() const { return movedTo_.value_or(session.picturePath()); }

void TForm1::openNeighbour(FolderDirection direction) {
    const std::optional<std::string> next = neighbourPicture(folderPosition(), direction);
    if (!next) return;
    lastMove_ = direction;
    // Remembered whatever the outcome, once openPicture has forgotten the
    // last move: a picture that fails, now or while it decodes, leaves the
    // window as it was, and the next move goes on from it.
    try {
        openPicture(*next);
    } catch (...) {
        movedTo_ = *next;
        throw;
    }
    movedTo_ = *next;
}

bool TForm1::keepsScale() const {
    // The first picture has no scale of a picture before it to keep.
    return KeepScaleButton.down() && !session.picturePath().empty();
}

}  // namespace tolvara
