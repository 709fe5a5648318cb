#include "ui/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/decimal_separator.h"
#include "ui/form/layout.h"
#include "ui/qt/bound_button.h"
#include "ui/qt/close_question_box.h"
#include "ui/qt/band_canvas.h"
#include "ui/qt/error_report.h"
#include "ui/qt/measures_boxes.h"
#include "ui/qt/file_drop.h"
#include "ui/qt/opening_watcher.h"
#include "ui/qt/paint_box_widget.h"
#include "ui/qt/picture_file_dialog.h"
#include "ui/qt/combo_box_widget.h"
#include "ui/qt/radio_group_widget.h"
#include "ui/qt/results_panel.h"
#include "ui/qt/scroll_box_widget.h"
#include "ui/qt/spin_edit_widget.h"
#include "ui/qt/track_bar_widget.h"
#include "ui/qt/view_panning.h"
#include "ui/form/unit1.h"

namespace tolvara {

namespace {

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const ControlPlacement& placementOf(std::string_view name) {
    for (std::span<const ControlPlacement> table : kLayoutTables)
        for (const ControlPlacement& p : table)
            if (p.name == name) return p;
    throw std::logic_error("no layout entry for " + std::string(name));
}

// The window's font: Tahoma 8 pt where installed. The layout's fixed label
// widths were made for Tahoma's narrow letters, so without it a face of about
// the same width comes next, and only then the desktop's own sans-serif.
QFont windowFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (const char* family : {"Tahoma", "Liberation Sans", "Arial"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font = QFont(QString::fromLatin1(family));
            break;
        }
    }
    font.setPointSize(8);
    return font;
}

// Shows a radio button's checked state. An auto-exclusive button that is
// checked refuses to be unchecked, so exclusion is lifted for the change.
void showChecked(QRadioButton& button, bool checked) {
    if (button.isChecked() == checked) return;
    const QSignalBlocker block(&button);
    button.setAutoExclusive(false);
    button.setChecked(checked);
    button.setAutoExclusive(true);
}

constexpr int kLeastViewWidth = 200;

const QKeySequence kOpenKeys(Qt::CTRL | Qt::Key_O);
const QKeySequence kUndoKeys(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedoKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
const QKeySequence kOtherRedoKeys(Qt::CTRL | Qt::Key_Y);
const QKeySequence kSaveKeys(Qt::CTRL | Qt::Key_S);

// Drops copy: a file manager offering to move the file must not delete it.
bool acceptDrag(QDropEvent& event) {
    if (droppedLocalFile(event.mimeData()).isEmpty() || !(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();  // the pointer shows that nothing would happen
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

}  // namespace

void applySystemDecimalSeparator() {
    // The separator is one character; a locale may give a longer string, and a
    // character beyond the basic plane takes two UTF-16 units.
    QString point = QLocale::system().decimalPoint();
    if (!point.isEmpty()) point.truncate(point.at(0).isHighSurrogate() ? 2 : 1);
    setDecimalSeparator(point.toStdString());
}

MainWindow::MainWindow(MeasureSession& session, QWidget* parent)
    : QWidget(parent),
      wheelScrollLines_(QApplication::wheelScrollLines()),
      openingWatcher_([this](bool refresh) { return form_.userAdvanceOpening(refresh); }),
      form_(session, *this) {
    setObjectName(QStringLiteral("Form1"));
    // Follows the picture on display.
    setWindowTitle(qstr(form_.caption()));
    setFont(windowFont());
    buildWidgets();
    buildNavigation();
    buildFolderControls();
    layOutPanel();
    setTabOrders();
    applySystemDecimalSeparator();
    bindShortcuts();
    bindNavigationKeys();
    bindFolderKeys();
    // A drop goes to the widget under the pointer that takes drops, or up to
    // its first parent that does: no control takes any (a spin edit's editor
    // is kept from it by Qt), so every drop on the window comes here.
    setAcceptDrops(true);
    placeOnScreen();
}

MainWindow::~MainWindow() {
    // A decoding still running is the form's, which stops it when it goes,
    // after this.
    for (Control* control : form_.controls()) control->onViewUpdate = nullptr;
    for (Control* control : form_.fileFactsControls()) control->onViewUpdate = nullptr;
    unbindNavigation();
    unbindFolderControls();
    // The widgets go while the window is whole: the bound ones unbind
    // themselves, and no late event finds a half-destroyed window.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void MainWindow::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildPanel(*column);
    buildPanelControls();
    buildViewAndResults(*column);
}

void MainWindow::buildPanel(QVBoxLayout& column) {
    // Panel1 is aligned to the top: its height stays, its width follows the window.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(kPanelHeight);
    column.addWidget(panel);
    widgets_.insert(panel->objectName(), panel);
}

// Placed from the table, in its order: parents come before their children
// and later controls lie over earlier ones.
void MainWindow::place(QWidget* widget, std::string_view name) {
    const ControlPlacement& p = placementOf(name);
    widget->setParent(widgets_.value(qstr(p.parent)));
    widget->setObjectName(qstr(name));
    widget->setGeometry(p.left, p.top, p.width, p.height);
    widgets_.insert(qstr(name), widget);
}

QLabel* MainWindow::addLabel(TLabel& control) {
    auto* widget = new QLabel;
    widget->setTextFormat(Qt::PlainText);
    place(widget, control.name());
    // Labels size themselves to their caption, from their top-left corner.
    auto show = [widget, &control] {
        widget->setText(QString::fromStdString(control.caption()));
        widget->adjustSize();
        widget->setVisible(control.visible());
    };
    show();
    control.onViewUpdate = show;
    return widget;
}

QPushButton* MainWindow::addButton(TButton& control) {
    auto* widget = new BoundButton(control);
    place(widget, control.name());
    return widget;
}

QPushButton* MainWindow::addToggleButton(TToggleButton& control) {
    auto* widget = new QPushButton;
    widget->setCheckable(true);
    place(widget, control.name());
    auto show = [widget, &control] {
        const QSignalBlocker block(widget);
        widget->setText(QString::fromStdString(control.caption()));
        widget->setChecked(control.down());
    };
    show();
    control.onViewUpdate = show;
    connect(widget, &QPushButton::clicked, widget, [&control] {
        control.userClick();
        // Qt has toggled the button already: it shows what the control decided.
        if (control.onViewUpdate) control.onViewUpdate();
    });
    return widget;
}

QRadioButton* MainWindow::addRadioButton(TRadioButton& control) {
    auto* widget = new QRadioButton;
    place(widget, control.name());
    auto show = [widget, &control] {
        widget->setText(QString::fromStdString(control.caption()));
        showChecked(*widget, control.checked());
    };
    show();
    control.onViewUpdate = show;
    // Qt has already checked the button (and unchecked its sibling): the
    // control decides, and both buttons then show what it decided.
    connect(widget, &QRadioButton::clicked, widget, [this, &control] {
        control.userClick();
        for (TRadioButton* r : {&form_.RadioButton1, &form_.RadioButton2})
            if (r->onViewUpdate) r->onViewUpdate();
    });
    return widget;
}

QGroupBox* MainWindow::addGroupBox(TGroupBox& control) {
    auto* group = new QGroupBox;
    place(group, control.name());
    auto showGroup = [group, &control] { group->setTitle(QString::fromStdString(control.caption())); };
    showGroup();
    control.onViewUpdate = showGroup;
    return group;
}

void MainWindow::buildPanelControls() {
    addButton(form_.Button1);
    addButton(form_.Button2);
    addLabel(form_.Label4)->setFont([this] {
        QFont big = font();
        big.setPixelSize(16);
        return big;
    }());
    // The new font changes the caption's size.
    form_.Label4.onViewUpdate();
    addLabel(form_.Label1);
    place(new TrackBarWidget(form_.TrackBar1), "TrackBar1");

    addGroupBox(form_.GroupBox1);
    addRadioButton(form_.RadioButton1);
    addRadioButton(form_.RadioButton2);
    place(new SpinEditWidget(form_.SpinEdit1), "SpinEdit1");
    addLabel(form_.Label2);
    addLabel(form_.DefaultDensityLabel);
    place(new SpinEditWidget(form_.SpinEdit2), "SpinEdit2");
    addLabel(form_.Label3);
    addLabel(form_.Label5);
    place(new SpinEditWidget(form_.SpinEdit3), "SpinEdit3");
    place(new ComboBoxWidget(form_.UnitBox), "UnitBox");
    place(new RadioGroupWidget(form_.RadioGroup1), "RadioGroup1");
    place(new RadioGroupWidget(form_.RadioGroup2), "RadioGroup2");
    addToggleButton(form_.OrientationButton);
}

void MainWindow::buildViewAndResults(QVBoxLayout& column) {
    // ScrollBox1 takes the rest of the window, the picture view at its
    // top-left; the results panel, while shown, takes its width from it,
    // across a splitter: the view gets what the window gains or loses.
    viewSplitter_ = new QSplitter(Qt::Horizontal, this);
    viewSplitter_->setObjectName(QStringLiteral("ResultsSplitter"));
    viewSplitter_->setChildrenCollapsible(false);
    column.addWidget(viewSplitter_, 1);
    auto* scroll = new ScrollBoxWidget(form_.ScrollBox1, viewSplitter_);
    // However wide the results, a part of the picture stays in sight.
    scroll->setMinimumWidth(kLeastViewWidth);
    viewSplitter_->addWidget(scroll);
    widgets_.insert(scroll->objectName(), scroll);
    auto* view = new PaintBoxWidget(form_.PaintBox1);
    scroll->setWidget(view);
    widgets_.insert(view->objectName(), view);
    new ViewPanning(*view, *scroll);

    auto* results = new ResultsPanel(form_.ResultsTable, form_.ClearResultsButton, form_.ExportResultsButton,
                                     &form_.ShowResultsButton, &form_.ExportPictureButton, viewSplitter_,
                                     &form_.SaveMeasuresButton);
    results->setMinimumWidth(kLeastResultsPanelWidth);
    results->hide();
    viewSplitter_->addWidget(results);
    viewSplitter_->setStretchFactor(0, 1);
    viewSplitter_->setStretchFactor(1, 0);
    resultsWidth_ = kResultsPanelWidth;
    connect(viewSplitter_, &QSplitter::splitterMoved, this, [this, results] {
        resultsWidth_ = results->width();
        emit resultsPanelWidthChanged();
    });
    for (QWidget* w : results->findChildren<QWidget*>()) widgets_.insert(w->objectName(), w);
    widgets_.insert(results->objectName(), results);

    // ResultsButton stays down while the panel shows.
    auto* resultsButton = new QPushButton;
    resultsButton->setCheckable(true);
    place(resultsButton, form_.ResultsButton.name());
    auto showResultsButton = [resultsButton, results, this] {
        const QSignalBlocker block(resultsButton);
        resultsButton->setText(QString::fromStdString(form_.ResultsButton.caption()));
        resultsButton->setChecked(form_.ResultsButton.down());
        if (results->isVisibleTo(this) == form_.ResultsButton.down()) return;
        results->setVisible(form_.ResultsButton.down());
        showResultsWidth();
    };
    showResultsButton();
    form_.ResultsButton.onViewUpdate = showResultsButton;
    connect(resultsButton, &QPushButton::clicked, resultsButton, [this] {
        form_.ResultsButton.userClick();
        // Qt has toggled the button already: it shows what the control decided.
        if (form_.ResultsButton.onViewUpdate) form_.ResultsButton.onViewUpdate();
    });
}

void MainWindow::setResultsPanelWidth(int width) {
    resultsWidth_ = std::clamp(width, kLeastResultsPanelWidth, kMostResultsPanelWidth);
    showResultsWidth();
}

void MainWindow::showResultsWidth() {
    // The view takes its new width now, not at the next turn of the event loop.
    if (layout()) layout()->activate();
    viewSplitter_->refresh();
    QWidget* results = viewSplitter_->widget(1);
    if (!results->isVisibleTo(this)) return;
    // The sizes given must add up to the room the handle leaves: any
    // difference would be shared between the two.
    const int room = viewSplitter_->width() - viewSplitter_->handle(1)->sizeHint().width();
    viewSplitter_->setSizes({room - resultsWidth_, resultsWidth_});
}

void MainWindow::setTabOrders() {
    // One chain through the window: Panel1's controls in their order, the
    // group boxes' and radio groups' own controls in place of their frame.
    // The scroll box and the picture view never take the focus.
    std::vector<QWidget*> chain;
    for (std::string_view name : kTabOrderPanel1) {
        if (name == "GroupBox1") {
            for (std::string_view inner : kTabOrderGroupBox1) chain.push_back(widgets_.value(qstr(inner)));
        } else if (auto* radioGroup = qobject_cast<RadioGroupWidget*>(widgets_.value(qstr(name)))) {
            for (QRadioButton* item : radioGroup->buttons()) chain.push_back(item);
        } else {
            chain.push_back(widgets_.value(qstr(name)));
        }
    }
    // Then the results panel's controls, while it shows.
    for (const char* name :
         {"ResultsTable", "ClearResultsButton", "ExportResultsButton", "SaveMeasuresButton", "ShowResultsButton",
          "ExportPictureButton"})
        chain.push_back(widgets_.value(QString::fromLatin1(name)));
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::captionChanged() {
    setWindowTitle(QString::fromStdString(form_.caption()));
    QWidget* view = widgets_.value(QStringLiteral("PaintBox1"));
    const QWidget* focused = QApplication::focusWidget();
    if (view && focused && focused->window() == this && focused->inherits("QAbstractButton"))
        view->setFocus(Qt::OtherFocusReason);
}

void MainWindow::reportError(const std::string& message) { showErrorReport(this, message); }

std::optional<std::string> MainWindow::chooseFile(const TFileDialog& dialog, const std::string& initialFileName) {
    // File names come from the core, and go back to it, in the file system's own encoding.
    const QString initial = QFile::decodeName(initialFileName.c_str());
    if (&dialog == &form_.OpenPictureDialog1) {
        PictureFileDialog open(this, QString::fromStdString(dialog.filter()),
                               form_.OrientationButton.down() ? FileOrientation::Applied : FileOrientation::Ignored);
        const QString chosen = open.choose(initial);
        if (chosen.isEmpty()) return std::nullopt;
        return QFile::encodeName(chosen).toStdString();
    }
    QFileDialog save(this);
    // Qt's own dialog, as the open dialog: its texts follow the window's language.
    save.setOption(QFileDialog::DontUseNativeDialog, true);
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setNameFilters(qtNameFilters(QString::fromStdString(dialog.filter())));
    save.setDefaultSuffix(&dialog == &form_.SaveResultsDialog    ? QStringLiteral("csv")
                          : &dialog == &form_.SaveMeasuresDialog ? QStringLiteral("geojson")
                                                                 : QStringLiteral("png"));
    save.selectFile(initial);
    if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(save.selectedFiles().constFirst()).toStdString();
}

void MainWindow::showWarning(const std::string& text) {
    // Once the handler is over: an opening may still be under way.
    QTimer::singleShot(0, this, [this, text] { showMeasuresWarning(this, text); });
}

void MainWindow::languageShown(int language) {
    qtTexts_.follow(language);
    // The captions of the other language need their own room.
    layOutPanel();
}

void MainWindow::showBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::unique_ptr<Canvas> MainWindow::pictureBandCanvas(std::uint8_t* band, std::size_t stride, int width, int rowCount,
                                                      int firstRow) {
    return makeBandCanvas(band, stride, width, rowCount, firstRow);
}

ExportProgress MainWindow::startExportProgress(const std::string& text) { return startExportProgressDialog(this, text); }

void MainWindow::bindShortcuts() {
    // Window-wide: whichever control has the keyboard.
    auto* open = new QShortcut(kOpenKeys, this);
    connect(open, &QShortcut::activated, this, [this] { form_.Button1.userClick(); });
    auto* undo = new QShortcut(kUndoKeys, this);
    connect(undo, &QShortcut::activated, this, [this] { form_.userUndoPress(); });
    for (const QKeySequence& keys : {kRedoKeys, kOtherRedoKeys}) {
        auto* redo = new QShortcut(keys, this);
        connect(redo, &QShortcut::activated, this, [this] { form_.userRedoStep(); });
    }
    auto* save = new QShortcut(kSaveKeys, this);
    connect(save, &QShortcut::activated, this, [this] { form_.SaveMeasuresButton.userClick(); });
    // An editor asks to keep the keys it handles itself (a spin edit's text
    // undo takes Ctrl+Z); the window's shortcuts win over them.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if (pressed == kOpenKeys || pressed == kUndoKeys || pressed == kRedoKeys || pressed == kOtherRedoKeys ||
            pressed == kSaveKeys || isNavigationKeys(pressed)) {
            // Left unaccepted and kept from the editor: the shortcut runs.
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && editingKey(*static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { acceptDrag(*event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { acceptDrag(*event); }

void MainWindow::dropEvent(QDropEvent* event) {
    if (!acceptDrag(*event)) return;
    const std::string fileName = QFile::encodeName(droppedLocalFile(event->mimeData())).toStdString();
    // Opened once the drop is over: the program it came from is not kept
    // waiting through the loading or an error box.
    QTimer::singleShot(0, this, [this, fileName] { form_.userOpenPicture(fileName); });
}

void MainWindow::openWhenShown(std::string fileName) { fileToOpenWhenShown_ = std::move(fileName); }

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The splitter has its width only now.
    showResultsWidth();
    if (form_.activated()) return;
    // The first control in tab order has the focus when the window activates.
    if (QWidget* first = widgets_.value(QStringLiteral("Button1"))) first->setFocus();
    form_.userActivate();
    emit activated();
    if (fileToOpenWhenShown_) {
        // Once the show is over: the window is up before the loading starts
        // or an error box comes.
        QTimer::singleShot(0, this, [this, fileName = *std::exchange(fileToOpenWhenShown_, std::nullopt)] {
            form_.userOpenPicture(fileName);
        });
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayCloseKeepingResults(this, form_)) {
        event->ignore();
        return;
    }
    emit closing();
    QWidget::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Texts already shown stay as they are; new numbers use the new separator.
    if (event->type() == QEvent::LocaleChange) applySystemDecimalSeparator();
}

}  // namespace tolvara
