/*
 * Keeps the two-way links between a control and its parent, so each parent's children list always
 * matches its children's parent pointers. Changes of place or size are told to the view and to the
 * parent.
 */
#include "ui/controls/control.h"

#include <algorithm>

namespace tolvara {

Control::Control(std::string name) : name_(std::move(name)) {}

Control::~Control() {
    // Each child is detached first, so its own destructor later finds no parent and leaves this
    // freed list alone.
    for (Control* child : children_) child->parent_ = nullptr;
    if (parent_) {
        auto& siblings = parent_->children_;
        // No childrenChanged(): the parent's view may be gone already while
        // the window is being taken down.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void Control::setParent(Control* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->childrenChanged();
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->childrenChanged();
    }
}

void Control::setBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Sizes are clamped before the comparison, so setBounds(0, 0, -5, 0) on a control at 0, 0, 0,
    // 0 changes nothing and notifies no one.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    viewChanged();
    if (parent_) parent_->childrenChanged();
}

void Control::viewChanged() {
    if (onViewUpdate) onViewUpdate();
}

void Control::runUserAction(const std::function<void()>& action) {
    (guard ? *guard : UserActionGuard::silent()).run(action);
}

}  // namespace tolvara
