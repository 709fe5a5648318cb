// The window's part in moving through the folder: the arrow buttons and
// their keys (PageUp, PageDown), and the toggle that keeps the scale.
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>

#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"

namespace tolvara {

namespace {

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QKeySequence kPreviousPictureKeys(Qt::Key_PageUp);
const QKeySequence kNextPictureKeys(Qt::Key_PageDown);

}  // namespace

void MainWindow::buildFolderControls() {
    auto placeButton = [this](QAbstractButton* widget, const Control& control) {
        for (const ControlPlacement& p : kFolderLayout) {
            if (p.name != control.name()) continue;
            widget->setParent(widgets_.value(qstr(p.parent)));
            widget->setGeometry(p.left, p.top, p.width, p.height);
        }
        widget->setObjectName(qstr(control.name()));
        widgets_.insert(widget->objectName(), widget);
    };

    // The arrows are drawn by the style, whatever the font; their tips say
    // what they do in the window's language.
    for (auto [control, arrow] : {std::pair{&form_.PreviousPictureButton, Qt::LeftArrow},
                                  std::pair{&form_.NextPictureButton, Qt::RightArrow}}) {
        auto* button = new QToolButton;
        button->setArrowType(arrow);
        // The style's arrow fills the icon's size: large enough to aim at.
        button->setIconSize(QSize(14, 14));
        placeButton(button, *control);
        auto show = [button, control] { button->setToolTip(qstr(control->hint())); };
        show();
        control->onViewUpdate = show;
        connect(button, &QToolButton::clicked, button, [control] { control->userClick(); });
    }

    auto* keepScale = new QPushButton;
    keepScale->setCheckable(true);
    placeButton(keepScale, form_.KeepScaleButton);
    auto showKeepScale = [keepScale, this] {
        const QSignalBlocker block(keepScale);
        keepScale->setText(qstr(form_.KeepScaleButton.caption()));
        keepScale->setChecked(form_.KeepScaleButton.down());
    };
    showKeepScale();
    form_.KeepScaleButton.onViewUpdate = showKeepScale;
    connect(keepScale, &QPushButton::clicked, keepScale, [this] {
        form_.KeepScaleButton.userClick();
        // Qt has toggled the button already: it shows what the control decided.
        if (form_.KeepScaleButton.onViewUpdate) form_.KeepScaleButton.onViewUpdate();
    });
}

void MainWindow::unbindFolderControls() {
    for (Control* control : form_.folderControls()) control->onViewUpdate = nullptr;
}

void MainWindow::bindFolderKeys() {
    // Window-wide, as Ctrl+O: whichever control has the keyboard. No widget
    // of the window claims these keys before the shortcuts (a spin edit's
    // steps, the zoom bar's pages and the table's scrolling give way).
    auto* previous = new QShortcut(kPreviousPictureKeys, this);
    connect(previous, &QShortcut::activated, this, [this] { form_.PreviousPictureButton.userClick(); });
    auto* next = new QShortcut(kNextPictureKeys, this);
    connect(next, &QShortcut::activated, this, [this] { form_.NextPictureButton.userClick(); });
}

}  // namespace tolvara
