#pragma once
// What a user would see wrong in a window's geometry: a control cut by the
// window's edge or by its parent's, two controls over each other, a caption
// wider than the room its control gives it (measured with the control's
// font). Every visible widget named after a control (or an item of a radio
// group) is looked at; Qt's own parts of widgets (named "qt_...") are not.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <string>
#include <vector>

namespace tolvara::testing {

inline std::string describe(const QWidget& w) {
    const QRect g = w.geometry();
    return w.objectName().toStdString() + " (" + std::to_string(g.x()) + ", " + std::to_string(g.y()) + ") " +
           std::to_string(g.width()) + " x " + std::to_string(g.height());
}

inline bool isControl(const QWidget& w) {
    return !w.objectName().isEmpty() && !w.objectName().startsWith(QLatin1String("qt_"));
}

// The room the caption has, and the caption; none for other widgets.
inline std::optional<std::pair<QRect, QString>> captionRoom(const QWidget& w) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return std::pair{label->contentsRect(), label->text()};
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
        return std::pair{w.style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents,
                                                   &option, button),
                         button->text()};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        QRect label = w.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The style sizes the title's rectangle to the text: what counts is that it stays within the frame.
        return std::pair{label.intersected(group->rect()), group->title()};
    }
    return std::nullopt;
}

inline void collectFaults(const QWidget& window, const QWidget& parent, std::vector<std::string>& faults) {
    std::vector<const QWidget*> shown;
    for (const QObject* o : parent.children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || !isControl(*w)) continue;
        shown.push_back(w);
        const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
        if (!window.rect().contains(inWindow)) faults.push_back(describe(*w) + " passes the window's edge");
        if (!parent.rect().contains(w->geometry()))
            faults.push_back(describe(*w) + " passes the edge of " + parent.objectName().toStdString());
        if (const auto room = captionRoom(*w)) {
            const int textWidth = w->fontMetrics().horizontalAdvance(room->second);
            if (textWidth > room->first.width())
                faults.push_back(describe(*w) + ": \"" + room->second.toStdString() + "\" needs " +
                                 std::to_string(textWidth) + " pixels, has " + std::to_string(room->first.width()));
        }
        collectFaults(window, *w, faults);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults.push_back(describe(*shown[i]) + " over " + describe(*shown[j]));
}

// Every fault found in `window`, described; none when it shows right.
inline std::vector<std::string> geometryFaults(const QWidget& window) {
    std::vector<std::string> faults;
    collectFaults(window, window, faults);
    return faults;
}

inline std::string joinedFaults(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    return text;
}

}  // namespace tolvara::testing
