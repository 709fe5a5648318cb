#include "ui/controls/paint_box.h"

namespace tolvara {

TPaintBox::TPaintBox(std::string name) : Control(std::move(name)) {}

void TPaintBox::userMouseDown(int x, int y) {
    if (width() == 0 || height() == 0) return;
    runUserAction([&] {
        if (const auto handler = OnMouseDown) handler(x, y);
    });
}

void TPaintBox::userMouseMove(int x, int y) {
    runUserAction([&] {
        if (const auto handler = OnMouseMove) handler(x, y);
    });
}

void TPaintBox::userMouseLeave() {
    runUserAction([&] {
        if (const auto handler = OnMouseLeave) handler();
    });
}

void TPaintBox::repaint() {
    if (const auto hook = repaintHook) hook();
    if (const auto after = AfterRepaint) after();
}

void TPaintBox::paint(Canvas& canvas) {
    runUserAction([&] {
        if (const auto handler = OnPaint) handler(canvas);
    });
}

}  // namespace tolvara
