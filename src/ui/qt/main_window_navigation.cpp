// The window's part in moving about the picture: the fit and loupe buttons,
// the lens, the zoom keys, and a window that fits its screen.
#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QWindow>

#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "ui/form/window_placement.h"
#include "ui/qt/loupe_widget.h"
#include "ui/qt/main_window.h"

namespace tolvara {

namespace {

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QKeySequence kFitKeys(Qt::CTRL | Qt::Key_0);
const QKeySequence kActualSizeKeys(Qt::CTRL | Qt::Key_1);
const QKeySequence kZoomInKeys(Qt::CTRL | Qt::Key_Plus);
// The plus sign without Shift, where it shares its key with "=".
const QKeySequence kZoomInUnshiftedKeys(Qt::CTRL | Qt::Key_Equal);
const QKeySequence kZoomOutKeys(Qt::CTRL | Qt::Key_Minus);

// Where the window manager's frame is not known yet (before the first show),
// room for a usual title bar and border.
constexpr QMargins kLikelyFrame(4, 32, 4, 4);

}  // namespace

bool MainWindow::isNavigationKeys(const QKeySequence& keys) {
    return keys == kFitKeys || keys == kActualSizeKeys || keys == kZoomInKeys || keys == kZoomInUnshiftedKeys ||
           keys == kZoomOutKeys;
}

void MainWindow::buildNavigation() {
    auto placeButton = [this](QPushButton* widget, CaptionedControl& control) {
        for (const ControlPlacement& p : kNavigationLayout) {
            if (p.name != control.name()) continue;
            widget->setParent(widgets_.value(qstr(p.parent)));
            widget->setGeometry(p.left, p.top, p.width, p.height);
        }
        widget->setObjectName(qstr(control.name()));
        widgets_.insert(widget->objectName(), widget);
    };

    auto* fit = new QPushButton;
    placeButton(fit, form_.FitButton);
    auto showFit = [fit, this] { fit->setText(QString::fromStdString(form_.FitButton.caption())); };
    showFit();
    form_.FitButton.onViewUpdate = showFit;
    connect(fit, &QPushButton::clicked, fit, [this] { form_.FitButton.userClick(); });

    auto* loupeButton = new QPushButton;
    loupeButton->setCheckable(true);
    placeButton(loupeButton, form_.LoupeButton);
    auto showLoupeButton = [loupeButton, this] {
        const QSignalBlocker block(loupeButton);
        loupeButton->setText(QString::fromStdString(form_.LoupeButton.caption()));
        loupeButton->setChecked(form_.LoupeButton.down());
    };
    showLoupeButton();
    form_.LoupeButton.onViewUpdate = showLoupeButton;
    connect(loupeButton, &QPushButton::clicked, loupeButton, [this] {
        form_.LoupeButton.userClick();
        // Qt has toggled the button already: it shows what the control decided.
        if (form_.LoupeButton.onViewUpdate) form_.LoupeButton.onViewUpdate();
    });

    auto* scroll = qobject_cast<QScrollArea*>(widgets_.value(QStringLiteral("ScrollBox1")));
    auto* lens = new LoupeWidget(form_.Loupe, scroll->viewport(), this);
    widgets_.insert(lens->objectName(), lens);
    // Scrolled under a still pointer, the view shows another pixel there.
    for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { form_.userLoupeFollow(); });
}

void MainWindow::unbindNavigation() {
    for (Control* control : form_.navigationControls()) control->onViewUpdate = nullptr;
}

void MainWindow::bindNavigationKeys() {
    // Window-wide, as Ctrl+O: whichever control has the keyboard.
    auto bind = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(kFitKeys, [this] { form_.userFit(); });
    bind(kActualSizeKeys, [this] { form_.userZoomActualSize(); });
    bind(kZoomInKeys, [this] { form_.userZoomStep(1); });
    bind(kZoomInUnshiftedKeys, [this] { form_.userZoomStep(1); });
    bind(kZoomOutKeys, [this] { form_.userZoomStep(-1); });
}

void MainWindow::placeOnScreen() {
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where) {
        resize(kClientWidth, kClientHeight);
        return;
    }
    const QRect area = where->availableGeometry();
    QMargins frame = kLikelyFrame;
    if (windowHandle() && !windowHandle()->frameMargins().isNull()) frame = windowHandle()->frameMargins();
    const WindowPlacement placed = placeWindow({area.x(), area.y(), area.width(), area.height()}, frame.left(),
                                               frame.top(), frame.right(), frame.bottom(), kClientWidth, kClientHeight);
    resize(placed.clientWidth, placed.clientHeight);
    if (placed.clientWidth == kClientWidth && placed.clientHeight == kClientHeight) {
        // It fits: centred on the area, as the window has always opened.
        QRect client(QPoint(0, 0), size());
        client.moveCenter(area.center());
        move(client.topLeft());
        return;
    }
    // A top-level window's position is its frame's.
    move(placed.frame.left, placed.frame.top);
}

}  // namespace tolvara
