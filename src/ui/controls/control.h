#pragma once
// What every control of the window shares: its name, its place among the
// window's controls (parent, position, size) and the view's observer.
//
// Controls are plain objects owned by the form. The Qt window mirrors each
// into a widget: onViewUpdate tells it that something it shows has changed,
// and it feeds the user's actions back through the control's user...()
// methods. A control is neither copied nor moved: its siblings, children and
// the view point at it.
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/user_action.h"

namespace tolvara {

class Control {
public:
    explicit Control(std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The control's name in the window: "SpinEdit1", "Label4"...
    const std::string& name() const { return name_; }

    // Called after every change of what the control shows (caption, text,
    // value, checked state, items, position, size...), before any event
    // handler that the change runs.
    std::function<void()> onViewUpdate;

    // Where user actions report their errors. Null (the default) means the
    // silent guard: errors are still caught, nothing is shown. The form sets
    // its own guard on each of its controls.
    UserActionGuard* guard = nullptr;

    // The control that contains this one (a group box, a panel, a scroll
    // box...), or null. Radio buttons sharing a parent are linked. A parent
    // destroyed first leaves its children without parent; a child destroyed
    // first leaves its parent's children list.
    Control* parent() const { return parent_; }
    void setParent(Control* parent);
    const std::vector<Control*>& children() const { return children_; }

    // Position within the parent and size, in layout pixels. A negative size
    // is taken as 0.
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setBounds(int left, int top, int width, int height);

protected:
    // Tells the view that something shown has changed.
    void viewChanged();
    // Runs a user action through the guard (the silent one when none is set).
    void runUserAction(const std::function<void()>& action);
    // A child moved or was resized, added or removed.
    virtual void childrenChanged() {}

private:
    std::string name_;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace tolvara
