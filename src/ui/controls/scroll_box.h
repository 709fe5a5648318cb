#pragma once
// The scroll box: a client area showing part of its children (the paint
// box), scrolled by lines of 8 pixels, vertically and sideways.
#include <functional>
#include <optional>
#include <string>

#include "common/point.h"
#include "ui/controls/control.h"

namespace tolvara {

class TScrollBox : public Control {
public:
    explicit TScrollBox(std::string name);

    // One line of the vertical scroll bar, in pixels.
    static constexpr int kLineIncrement = 8;

    // The visible area inside borders and scroll bars; the view sets it from
    // its viewport. A negative size is taken as 0.
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setClientSize(int width, int height);

    // The visible area when no scroll bar shows (the client area grows to it
    // when the content fits); the view sets it. Starts as the layout's size.
    int areaWidth() const { return areaWidth_ < 0 ? clientWidth_ : areaWidth_; }
    int areaHeight() const { return areaHeight_ < 0 ? clientHeight_ : areaHeight_; }
    void setAreaSize(int width, int height);

    // The extent of the children: the furthest bottom edge.
    int contentHeight() const;

    // Vertical scroll position, always within 0 ... vertRange(); taken back
    // into it whenever the content or the client area changes.
    int vertRange() const;  // max(0, content height - client height)
    int vertPosition() const { return vertPosition_; }
    void setVertPosition(int position);

    // Vertical-scroll messages.
    void scrollLineUp() { setVertPosition(vertPosition_ - kLineIncrement); }
    void scrollLineDown() { setVertPosition(vertPosition_ + kLineIncrement); }

    // The same sideways: the extent of the children to their furthest right
    // edge, and a position always within 0 ... horzRange().
    int contentWidth() const;
    int horzRange() const;  // max(0, content width - client width)
    int horzPosition() const { return horzPosition_; }
    void setHorzPosition(int position);
    void scrollLineLeft() { setHorzPosition(horzPosition_ - kLineIncrement); }
    void scrollLineRight() { setHorzPosition(horzPosition_ + kLineIncrement); }

    // True when `clientPoint` lies in the client rectangle (right and bottom
    // edges excluded).
    bool clientContains(TPoint clientPoint) const;
    // The client point at `screenPoint` when it lies in the client
    // rectangle: where a wheel turned there points; none outside it.
    std::optional<TPoint> clientPointAt(TPoint screenPoint) const;

    // Screen to client coordinates, for the wheel handler; set by the view.
    // Identity until then.
    std::function<TPoint(TPoint screenPoint)> screenToClient;

    // A wheel notch: `delta` > 0 away from the user; `mouseScreenPos` is the
    // cursor in screen coordinates; the handler sets `handled`.
    std::function<void(int delta, TPoint mouseScreenPos, bool& handled)> OnMouseWheel;

    // User action: a wheel event. Returns `handled` as the handler left it
    // (false without a handler, or as it stood when the handler failed).
    bool userWheel(int delta, TPoint screenPos);

    // The wheel with Ctrl held (zoom), and the sideways wheel (Shift held, or
    // a horizontal wheel): the same arguments as OnMouseWheel.
    std::function<void(int delta, TPoint mouseScreenPos, bool& handled)> OnZoomWheel;
    std::function<void(int delta, TPoint mouseScreenPos, bool& handled)> OnSideWheel;
    bool userZoomWheel(int delta, TPoint screenPos);
    bool userSideWheel(int delta, TPoint screenPos);

protected:
    void childrenChanged() override;

private:
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int vertPosition_ = 0;
    int horzPosition_ = 0;
    int areaWidth_ = -1;  // until set: the client area's
    int areaHeight_ = -1;
};

}  // namespace tolvara
