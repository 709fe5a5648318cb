/*
 * Setters compare first and call viewChanged only on a real change. A button click runs OnClick
 * inside runUserAction.
 */
#include "ui/controls/simple_controls.h"

namespace tolvara {

CaptionedControl::CaptionedControl(std::string name, std::string caption)
    : Control(std::move(name)), caption_(std::move(caption)) {}

void CaptionedControl::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    viewChanged();
}

void CaptionedControl::setHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    viewChanged();
}

void TLabel::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    viewChanged();
}

void TButton::userClick() {
    runUserAction([&] {
        // OnClick is copied first, so a handler that replaces OnClick while it runs still finishes
        // running.
        if (const auto handler = OnClick) handler();
    });
}

}  // namespace tolvara
