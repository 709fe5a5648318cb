#pragma once
// The main window: a thin Qt view of the form's controls. Each control gets a
// widget of the kind a user expects, named after it and placed from the
// layout table; the control's changes are copied into its widget (signals
// blocked, so nothing comes back), and the user's actions on a widget go to
// the control's user...() methods, which run the handlers under the form's
// guard. The window supplies what the form needs from the desktop: the error
// report box, the open dialog, the busy pointer, the wheel setting and the
// decimal separator. It also takes what the desktop hands it: files dropped
// on it, a file named on the command line, and its keyboard shortcuts
// (Ctrl+O opens, Ctrl+Z takes the last press back, whichever control has the
// keyboard). Closing asks first when results would be lost, and Qt's own
// texts follow the form's language.
#include <QHash>
#include <QKeySequence>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QVBoxLayout;

#include "ui/qt/qt_texts.h"

namespace tolvara {

class TForm1;
class TButton;
class TGroupBox;
class TLabel;
class TRadioButton;
class TSaveDialog;
class TToggleButton;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the widgets for `form`'s controls and binds them. Runs no handler:
    // the form activates when the window is first shown. The form must
    // outlive the window; the window unbinds itself when destroyed.
    explicit MainWindow(TForm1& form, QWidget* parent = nullptr);
    ~MainWindow() override;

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

protected:
    // Closing with results never exported nor copied asks first, and may stay open.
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
    void bindDesktop();
    // The export of the picture with the results: its dialog, its bands' canvas, its progress.
    void bindPictureExport();
    // Lets `control` ask for a file name to save to in Qt's own dialog.
    void bindSaveDialog(TSaveDialog& control, const QString& defaultSuffix);
    void bindShortcuts();
    void setTabOrders();
    // Moving about the picture (main_window_navigation.cpp): the fit and
    // loupe buttons and the lens, the zoom keys (Ctrl+0 fit, Ctrl+1 100 %,
    // Ctrl++ and Ctrl+- by steps), and the window's size on a small screen.
    void buildNavigation();
    void unbindNavigation();
    void bindNavigationKeys();
    static bool isNavigationKeys(const QKeySequence& keys);
    // The panel's controls where panel_flow puts them for the window's width
    // and their captions now (main_window_layout.cpp): the designed table
    // where it holds. The panel's height and least width follow.
    void layOutPanel();
    // The designed size, centred on the screen's available area; on a screen
    // too small for it, as large as the area allows, the title bar on screen.
    void placeOnScreen();

    TForm1& form_;
    QHash<QString, QWidget*> widgets_;
    std::optional<std::string> fileToOpenWhenShown_;
    // The view and the results panel beside it, the panel's width the user's.
    QSplitter* viewSplitter_ = nullptr;
    int resultsWidth_ = 0;
    // Gives the results panel its width in the splitter.
    void showResultsWidth();
    // Qt's own texts follow the form's language.
    QtOwnTexts qtTexts_;
};

// Reads the decimal separator from the system's regional settings into the
// number texts.
void applySystemDecimalSeparator();

}  // namespace tolvara
