#pragma once
// The loupe: a small lens over the picture view showing, enlarged, the
// picture pixels around the one a press at the pointer would take. The form
// decides where it stands and which pixel it centres on; the view draws it
// through OnPaint.
#include <functional>
#include <string>

#include "measure/types.h"
#include "ui/controls/control.h"
#include "view/canvas.h"

namespace tolvara {

class TLoupe : public Control {
public:
    explicit TLoupe(std::string name);

    bool visible() const { return visible_; }
    // The picture pixel in the middle of the lens, while visible.
    TPoint centre() const { return centre_; }

    // Shows the lens with its top-left corner at (left, top) of the scroll
    // box's client area, centred on picture pixel `centre`. Tells the view
    // every time: the marks it shows may have changed even where it stands still.
    void showAt(int left, int top, TPoint centre);
    void hide();

    // Draws the lens's content.
    std::function<void(Canvas& canvas)> OnPaint;
    // The paint event, through the guard like the picture view's.
    void paint(Canvas& canvas);
    // The lens's own pen, kept between paints.
    CanvasPen& pen() { return pen_; }

private:
    bool visible_ = false;
    TPoint centre_{0, 0};
    CanvasPen pen_;
};

}  // namespace tolvara
