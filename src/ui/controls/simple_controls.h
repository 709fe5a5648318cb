#pragma once
// The controls that only show a caption or hold others: labels, push
// buttons, group boxes and panels.
#include <functional>
#include <string>

#include "ui/controls/control.h"

namespace tolvara {

// A control showing one caption, changed by code only: the base of every
// control with a caption.
class CaptionedControl : public Control {
public:
    CaptionedControl(std::string name, std::string caption);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    // The tip shown while the pointer rests on the control; empty: none.
    const std::string& hint() const { return hint_; }
    void setHint(std::string hint);

private:
    std::string caption_;
    std::string hint_;
};

class TLabel : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;

    // Whether the label shows: until hidden by code, it does.
    bool visible() const { return visible_; }
    void setVisible(bool visible);

private:
    bool visible_ = true;
};

class TGroupBox : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;
};

class TPanel : public CaptionedControl {
public:
    explicit TPanel(std::string name, std::string caption = "") : CaptionedControl(std::move(name), std::move(caption)) {}
};

class TButton : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;

    std::function<void()> OnClick;

    // User action: a click (mouse, space or Enter) runs OnClick.
    void userClick();
};

}  // namespace tolvara
