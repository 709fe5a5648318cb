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
// keyboard).
#include <QHash>
#include <QWidget>
#include <optional>
#include <string>

namespace tolvara {

class TForm1;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the widgets for `form`'s controls and binds them. Runs no handler:
    // the form activates when the window is first shown. The form must
    // outlive the window; the window unbinds itself when destroyed.
    explicit MainWindow(TForm1& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    TForm1& form() const { return form_; }
    // The widget of the control named `name` ("Button1", "PaintBox1"...), or null.
    QWidget* widgetOf(const QString& name) const { return widgets_.value(name); }

    // Opens `fileName` (in the file system's encoding) as the open dialog's
    // choice would, once the window has been shown and activated for the
    // first time: its errors are reported over the window.
    void openWhenShown(std::string fileName);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Keeps the spin edits from taking the window's shortcuts for themselves.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void bindDesktop();
    // The export of the picture with the results: its dialog, its bands' canvas, its progress.
    void bindPictureExport();
    void bindShortcuts();
    void setTabOrders();
    // Centres the window on its screen's available area.
    void centreOnScreen();

    TForm1& form_;
    QHash<QString, QWidget*> widgets_;
    std::optional<std::string> fileToOpenWhenShown_;
};

// Reads the decimal separator from the system's regional settings into the
// number texts.
void applySystemDecimalSeparator();

}  // namespace tolvara
