#pragma once
// Space held over the picture view, and a drag, move the picture as a hand
// would: the scroll bars follow the pointer. While Space is held the pointer
// is an open hand, a closed one while dragging, and no press on the view
// places a point (nor does its release). Space reaches the view only while
// it has the keyboard (a press on it gives it), so Space typed into a field
// still types there.
#include <QObject>
#include <QPoint>

class QScrollArea;
class QWidget;

namespace tolvara {

class ViewPanning : public QObject {
    Q_OBJECT
public:
    // Watches `view`, the widget `area` scrolls, for the life of the view.
    ViewPanning(QWidget& view, QScrollArea& area);

    bool spaceHeld() const { return held_; }
    bool dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Space went down or up, or the view lost the keyboard (Space then never
    // comes up there).
    void hold(bool held);
    void showPointer();
    // The scroll of the drag with the pointer at `pointer`, on screen.
    void dragTo(QPoint pointer);

    QWidget& view_;
    QScrollArea& area_;
    bool held_ = false;
    bool dragging_ = false;
    // Where the drag started: the pointer on screen and the scroll bars.
    QPoint dragFrom_;
    QPoint scrolledFrom_;
};

}  // namespace tolvara
