#include "ui/controls/paint_box.h"

namespace tolvara {

TPaintBox::TPaintBox(std::string name) : Control(std::move(name)) {}

void TPaintBox::userMouseDown(int x, int y) {
    if (width() == 0 || height() == 0) return;
    runUserAction([&] {
        if (const auto handler = OnMouseDown) handler(x, y);
    });
}

void TPaintBox::repaint() {
    if (const auto hook = repaintHook) hook();
}

void TPaintBox::paint(Canvas& canvas) {
    runUserAction([&] {
        if (const auto handler = OnPaint) handler(canvas);
    });
}

}  // namespace tolvara
