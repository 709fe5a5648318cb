#pragma once
// The main window: a thin Qt view of the form's controls. Each control gets a
// widget of the kind a user expects, named after it and placed from the
// layout table; the control's changes are copied into its widget (signals
// blocked, so nothing comes back), and the user's actions on a widget go to
// the control's user...() methods, which run the handlers under the form's
// guard. The window is the form's desktop: the error report box, the file
// dialogs, the busy pointer, the wheel setting, Qt's own texts, pictures
// shown as they decode, the exported picture's painter and progress; and it
// sets the decimal separator. It also takes what the desktop hands it: files dropped
// on it, a file named on the command line, and its keyboard shortcuts
// (Ctrl+O opens, Ctrl+Z takes the last press back, Ctrl+Shift+Z and Ctrl+Y
// put it back, Ctrl+S saves the measurements beside the picture, PageUp and
// PageDown move through the folder, whichever control has the keyboard).
// Closing asks first when results would be lost, and Qt's own texts follow
// the form's language.
#include <QHash>
#include <QKeySequence>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QVBoxLayout;

#include "ui/form/desktop.h"
#include "ui/form/unit1.h"
#include "ui/qt/opening_watcher.h"
#include "ui/qt/read_ahead_when_idle.h"
#include "ui/qt/qt_texts.h"

namespace tolvara {

class TButton;
class TGroupBox;
class TLabel;
class TRadioButton;
class TToggleButton;

class MainWindow : public QWidget, public Desktop {
    Q_OBJECT
public:
    // Builds the form over `session`, with this window as its desktop, and
    // the widgets for its controls, bound. Runs no handler: the form
    // activates when the window is first shown. `session` must outlive the
    // window.
    explicit MainWindow(MeasureSession& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    TForm1& form() { return form_; }
    const TForm1& form() const { return form_; }

    // The form's desktop.
    void reportError(const std::string& message) override;
    // Qt's own dialogs: the open dialog with its preview, the save dialogs
    // adding their file type's suffix.
    std::optional<std::string> chooseFile(const TFileDialog& dialog, const std::string& initialFileName) override;
    void showBusy(bool busy) override;
    // The desktop's setting when the window was made.
    int wheelScrollLines() const override { return wheelScrollLines_; }
    // Qt's own texts follow, and the panel makes room for the new captions.
    void languageShown(int language) override;
    // The title follows the picture on display, and the view takes the keyboard
    // from a button (the open button, after its dialog), so that the keys that
    // act on the picture (Space to pan, Enter, the arrows) reach it at once.
    void captionChanged() override;
    // A message box with the warning icon, once the handler is over.
    void showWarning(const std::string& text) override;
    void measurementsChanged() override { emit measurementsChangedSignal(); }
    bool showsPicturesWhileDecoding() const override { return true; }
    void openingStarted() override { openingWatcher_.start(); }
    void openingDecodingStopped() override { openingWatcher_.wake(); }
    std::unique_ptr<Canvas> pictureBandCanvas(std::uint8_t* band, std::size_t stride, int width, int rowCount,
                                              int firstRow) override;
    ExportProgress startExportProgress(const std::string& text) override;

    // Opens `fileName` (in the file system's encoding) as the open dialog's
    // choice would, once the window has been shown and activated for the
    // first time: its errors are reported over the window.
    void openWhenShown(std::string fileName);

    // The results panel's width while it shows, as the user last dragged
    // the splitter between it and the view (kResultsPanelWidth at first).
    // Set, it is kept within kLeastResultsPanelWidth ... kMostResultsPanelWidth
    // and shown as far as the window's width allows.
    int resultsPanelWidth() const { return resultsWidth_; }
    void setResultsPanelWidth(int width);

signals:
    // The form has just activated, at the window's first show.
    void activated();
    // The window is closing: the close was not refused (see closeEvent).
    void closing();
    // The user has dragged the splitter to a new results panel width.
    void resultsPanelWidthChanged();
    // The form's measurements changed (see Desktop::measurementsChanged).
    void measurementsChangedSignal();

protected:
    // Closing with results never saved, exported nor copied asks first, and may stay open.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Keeps the spin edits from taking the window's shortcuts for themselves.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widgets, per control kind: each named after its control, placed
    // from the layout table and bound to the control.
    void buildWidgets();
    void buildPanel(QVBoxLayout& column);
    void buildPanelControls();
    void buildViewAndResults(QVBoxLayout& column);
    void place(QWidget* widget, std::string_view name);
    QLabel* addLabel(TLabel& control);
    QPushButton* addButton(TButton& control);
    QPushButton* addToggleButton(TToggleButton& control);
    QRadioButton* addRadioButton(TRadioButton& control);
    QGroupBox* addGroupBox(TGroupBox& control);
    void bindShortcuts();
    void setTabOrders();
    // Moving about the picture (main_window_navigation.cpp): the fit and
    // loupe buttons and the lens, the zoom keys (Ctrl+0 fit, Ctrl+1 100 %,
    // Ctrl++ and Ctrl+- by steps), and the window's size on a small screen.
    void buildNavigation();
    void unbindNavigation();
    void bindNavigationKeys();
    static bool isNavigationKeys(const QKeySequence& keys);
    // Moving through the folder (main_window_folder.cpp): the arrow
    // buttons, PageUp and PageDown, and the toggle that keeps the scale.
    void buildFolderControls();
    void unbindFolderControls();
    void bindFolderKeys();
    // With a handle selected, the arrow keys move it and Escape drops it,
    // whichever control has the keyboard but a text field
    // (main_window_editing.cpp): true when `key` did so.
    bool editingKey(const QKeyEvent& key);
    // The panel's controls where panel_flow puts them for the window's width
    // and their captions now (main_window_layout.cpp): the designed table
    // where it holds. The panel's height and least width follow.
    void layOutPanel();
    // The designed size, centred on the screen's available area; on a screen
    // too small for it, as large as the area allows, the title bar on screen.
    void placeOnScreen();

    // Gives the results panel its width in the splitter.
    void showResultsWidth();

    // Qt's own texts follow the form's language.
    QtOwnTexts qtTexts_;
    const int wheelScrollLines_;
    OpeningWatcher openingWatcher_;
    // After what it calls on as its desktop, so that it goes first: the
    // decoding it stops as it goes still finds the watcher to tell.
    TForm1 form_;
    // Has the form read the next picture ahead; goes before it.
    ReadAheadWhenIdle readAheadWhenIdle_{form_};
    QHash<QString, QWidget*> widgets_;
    std::optional<std::string> fileToOpenWhenShown_;
    // The view and the results panel beside it, the panel's width the user's.
    QSplitter* viewSplitter_ = nullptr;
    int resultsWidth_ = 0;
};

// Reads the decimal separator from the system's regional settings into the
// number texts.
void applySystemDecimalSeparator();

}  // namespace tolvara
