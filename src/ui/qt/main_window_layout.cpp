// The window's part in the panel's flow: what each widget needs to show its
// caption whole, measured with its font and style, and the flow's placements
// applied. The decision itself is panel_flow's, from the layout tables.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ui/form/layout.h"
#include "ui/form/panel_flow.h"
#include "ui/qt/main_window.h"

namespace tolvara {

namespace {

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A zoom bar narrower than this is hard to set to a percent.
constexpr int kLeastTrackBarWidth = 200;

// The width at which a button's caption fills its contents: what the style
// keeps around the text at the designed size, plus the text. (Qt's own size
// hint would also hold every button to a width of 80 or so.)
int leastButtonWidth(const QAbstractButton& button, const ControlPlacement& designed) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(0, 0, designed.width, designed.height);
    option.text = button.text();
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    const QRect contents = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, &button);
    const int aroundText = designed.width - contents.width();
    // A push button's caption is centred: it keeps the style's margin on both sides.
    const int margin = radio ? 0 : 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    return button.fontMetrics().horizontalAdvance(button.text()) + aroundText + margin;
}

int leastWidth(const QWidget& widget, const ControlPlacement& designed) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->sizeHint().width();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->minimumSizeHint().width();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return leastButtonWidth(*button, designed);
    if (qobject_cast<const QAbstractSlider*>(&widget)) return std::min(designed.width, kLeastTrackBarWidth);
    // Fields keep their designed width.
    return designed.width;
}

const ControlPlacement& panelEntry() {
    for (const ControlPlacement& p : kLayout)
        if (p.name == "Panel1") return p;
    throw std::logic_error("no layout entry for Panel1");
}

}  // namespace

void MainWindow::layOutPanel() {
    QWidget* panel = widgets_.value(QStringLiteral("Panel1"));
    if (!panel) return;
    std::vector<FlowControl> controls;
    for (std::span<const ControlPlacement> table : kLayoutTables)
        for (const ControlPlacement& p : table)
            if (const QWidget* w = widgets_.value(qstr(p.name))) controls.push_back({p, leastWidth(*w, p)});

    const PanelFlow flow = flowPanel(panelEntry(), controls, width());
    for (const ControlPlacement& p : flow.placed) {
        QWidget* w = widgets_.value(qstr(p.name));
        // Labels size themselves to their caption, from their top-left corner.
        if (qobject_cast<QLabel*>(w))
            w->move(p.left, p.top);
        else
            w->setGeometry(p.left, p.top, p.width, p.height);
    }
    panel->setMinimumWidth(leastPanelWidth(panelEntry(), controls));
    panel->setFixedHeight(flow.panelHeight);
    // The view takes its new height now, not at the next turn of the event loop.
    if (layout()) layout()->activate();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) layOutPanel();
    // The results panel goes back to the user's width as soon as the window has room.
    showResultsWidth();
}

}  // namespace tolvara
