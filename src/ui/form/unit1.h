#pragma once
// The main window as plain objects: its controls with their start-up values,
// and the event handlers bound to them. The Qt window mirrors these controls
// into widgets and feeds the user's actions back; tests drive them directly.
#include <array>
#include <memory>
#include <optional>
#include <set>

#include "common/folder_neighbour.h"
#include "measure/press.h"
#include "measure/results.h"
#include "measure/state.h"
#include "session/measure_session.h"
#include "session/read_ahead.h"
#include "ui/controls/controls.h"
#include "ui/form/desktop.h"
#include "ui/form/picture_opening.h"
#include "ui/form/measures_captions.h"
#include "ui/form/picture_export_captions.h"
#include "view/picture_export.h"
#include "view/result_marks_cache.h"
#include "view/results_overlay.h"

namespace tolvara {

// The window over a MeasureSession: its controls map to the session's
// commands, and show what the session tells has changed.
class TForm1 : private SessionListener {
public:
    // Builds the window from its layout, with the start-up values; no handler
    // runs. `session` and `desktop` must outlive the form.
    TForm1(MeasureSession& session, Desktop& desktop);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Where the user's actions enter: an error escaping a handler goes to the desktop's report.
    UserActionGuard guard;

    TPanel Panel1;              // the top panel holding every control but the view
    TButton Button1;            // "Open an image"
    TButton Button2;            // "Reset scale": back to the file's density
    TLabel Label4;              // result of the last measurement
    TLabel Label1;              // the zoom in percent
    TTrackBar TrackBar1;        // the zoom, 0 ... 100 %
    TGroupBox GroupBox1;        // the scale controls
    TRadioButton RadioButton1;  // scale from the DPI field
    TRadioButton RadioButton2;  // scale from the manual calibration
    TSpinEdit SpinEdit1;        // the picture's density in DPI
    TLabel Label2;              // "DPI", the unit of SpinEdit1
    TSpinEdit SpinEdit2;        // the calibration's known length in mm
    TLabel Label3;              // the calibration's result, or " mm " / "mm"
    TLabel Label5;              // caption of SpinEdit3
    TSpinEdit SpinEdit3;        // radius of the drawing circles in view pixels
    TRadioGroup RadioGroup1;    // the measurement mode (MeasureMode)
    TRadioGroup RadioGroup2;    // the interface language
    TScrollBox ScrollBox1;      // scrolls the picture view
    TPaintBox PaintBox1;        // the picture view, sized to the zoomed picture
    TOpenPictureDialog OpenPictureDialog1;  // the open dialog; remembers the file opened last
    TToggleButton ResultsButton;      // shows the results panel beside the view while down
    TStringGrid ResultsTable;         // the results, one row per measurement
    TButton ClearResultsButton;       // empties the results
    TButton ExportResultsButton;      // writes the results as CSV
    TSaveDialog SaveResultsDialog;    // where the results are exported

    // Moving about the picture, and the loupe (navigation_handlers.cpp).
    TButton FitButton;          // the zoom that shows the whole picture
    TToggleButton LoupeButton;  // the loupe follows the pointer while down
    TLoupe Loupe;               // the lens, placed in ScrollBox1's client area
    // The results drawn on the picture, and the picture exported with them.
    TToggleButton ShowResultsButton{"ShowResultsButton", "Sur l'image"};     // draws the rows while down
    TButton ExportPictureButton{"ExportPictureButton", "Exporter l'image…"};  // writes the picture with them
    TSaveDialog SavePictureDialog;    // where the picture is exported
    // Moving through the folder of the picture on display, and the scale kept
    // from one picture to the next (folder_handlers.cpp).
    TButton PreviousPictureButton{"PreviousPictureButton", ""};  // an arrow, with its tip; also PageUp
    TButton NextPictureButton{"NextPictureButton", ""};          // an arrow, with its tip; also PageDown
    TToggleButton KeepScaleButton{"KeepScaleButton", "Garder l'échelle"};  // a new picture keeps the scale while down

    // The measurements kept with the picture (measures_handlers.cpp).
    TButton SaveMeasuresButton{"SaveMeasuresButton", "Enregistrer"};  // also Ctrl+S
    TSaveDialog SaveMeasuresDialog;  // another place, when the picture's folder cannot take the file
    // Puts back the measurements of a session that did not end normally, then
    // opens the picture that was on display (its errors propagate; the rows
    // stay). userRestoreSession reports them, as a user action.
    void restoreSession(RecoveredSession recovered);
    void userRestoreSession(RecoveredSession recovered);

    // Every control placed in the window from the layout, in the layout's order.
    const std::array<Control*, 20>& controls() const { return controls_; }
    // The results panel's controls, which the view lays out itself.
    std::array<Control*, 3> resultsPanelControls() {
        return {&ResultsTable, &ClearResultsButton, &ExportResultsButton};
    }

    // The unit of every length shown, placed in GroupBox1 from its own layout
    // table (unit_handlers.cpp).
    TComboBox UnitBox;
    void UnitBoxChange();

    // FitButton and LoupeButton, placed in Panel1 from their own layout table.
    std::array<Control*, 2> navigationControls() { return {&FitButton, &LoupeButton}; }
    // The folder's buttons and KeepScaleButton, placed in Panel1 from their own layout table.
    std::array<Control*, 3> folderControls() {
        return {&PreviousPictureButton, &NextPictureButton, &KeepScaleButton};
    }

    // What the picture's file says about itself (file_facts_handlers.cpp):
    // beside the DPI field, whether its number is the default for want of a
    // density in the file; and whether pictures open turned as their camera
    // stored them. Placed from their own layout table.
    TLabel DefaultDensityLabel{"DefaultDensityLabel", "par défaut"};
    TToggleButton OrientationButton{"OrientationButton", "Rotation de l'appareil"};
    std::array<Control*, 2> fileFactsControls() { return {&DefaultDensityLabel, &OrientationButton}; }

    // Writes the session's measurements into ResultsTable in the current language.
    void showResults();

    // Runs FormActivate the first time the window is shown, and never again.
    void userActivate();
    bool activated() const { return activated_; }

    // Opens the picture `fileName` as if it had been chosen in the open
    // dialog: it becomes the dialog's file (where the dialog starts next
    // time), then Button1Click's steps follow. All or nothing: when the file
    // cannot be opened, loaded or decoded, the window is left as it was (the
    // dialog's file aside). Errors propagate; userOpenPicture reports them,
    // as a user action.
    void openPicture(std::string fileName);
    void userOpenPicture(const std::string& fileName);

    // On a desktop that shows pictures as they decode, openPicture returns
    // once the file's header is read, the decoding goes on on a thread of its
    // own, and the desktop calls userAdvanceOpening() every few milliseconds
    // until it returns false, letting it refresh the view every few tens of
    // them (see Desktop). advanceOpening shows the picture once the rows in
    // view are decoded (or the first scan of a progressive picture), then,
    // when `refresh`, repaints if rows in view or scans arrived; when the
    // decoding ends, it completes the opening or, on an error, puts the
    // window back as it was before the picture was shown (presses on it
    // included) and throws the error. False once no opening is in progress.
    bool advanceOpening(bool refresh = true);
    bool userAdvanceOpening(bool refresh = true);
    bool openingInProgress() const { return session.opening() != nullptr; }
    // The picture on display: the opening's while it is shown decoding,
    // otherwise the session's (empty before the first).
    const Bitmap& shownPicture() const { return session.shownPicture(); }
    // Stops the decoding in progress, if any, and puts the window back as it
    // was before the picture was shown.
    void abandonOpening();
    // Waits for the decoding in progress, if any, and completes its opening
    // as advanceOpening does (its error thrown).
    void finishOpening();

    // Takes the last press on the picture back, or the last Delete or Clear
    // of results: the measurement state, the labels, the drawing and the
    // results table become what they were before it. Back at
    // the start of the history (a mode change, a scale control, a scale
    // reset, a new picture or a language change starts one), nothing happens.
    void undoPress();
    void userUndoPress();
    // Puts back what undoPress took back, newest first; nothing once a new
    // step was made since, or the history started afresh.
    void redoStep();
    void userRedoStep();

    // Editing the results drawn on the picture (editing_handlers.cpp). While
    // ShowResultsButton is down, each point of a finished measurement of the
    // picture on display is a handle: a press within kHandleReach view
    // pixels takes hold of the nearest; moving with the button held drags it
    // (one step of the history, press to release); a release where it was
    // pressed selects that handle and its row. Shift makes any press one of
    // the mode.
    void PaintBox1MouseUp(int X, int Y);
    // Delete on the view removes the selected rows, as the table's Delete does.
    void PaintBox1DeleteKey();
    // Whether a handle is selected: the arrow keys and Escape then act on it.
    bool handleSelected() const { return selectedHandle_.has_value(); }
    // Moves the selected handle by (dx, dy) picture pixels, ten times that
    // when `fast`, kept inside the picture: one step of the history.
    void nudgeHandle(int dx, int dy, bool fast = false);
    // No handle selected any more, nor any row.
    void dropHandleSelection();
    void userNudgeHandle(int dx, int dy, bool fast) {
        guard.run([this, dx, dy, fast] { nudgeHandle(dx, dy, fast); });
    }
    void userDropHandleSelection() { guard.run([this] { dropHandleSelection(); }); }

    // Whether closing now would lose results: the table holds a row never
    // exported nor copied as it is now.
    bool resultsAtRisk() const { return session.measurementsAtRisk(); }
    // The window's title: the name of the picture on display (without its
    // folder), " — " and the program's name; the program's name alone
    // before any picture. Follows the picture shown while it decodes, and
    // the one put back when an opening fails; the desktop is told each time
    // it may have changed.
    std::string caption() const;

    // Event handlers.
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void TrackBar1Change();
    void SpinEdit1Change();
    void SpinEdit3Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void PaintBox1MouseDown(int X, int Y);
    // The second press of a double click: in Area mode it places the
    // outline's last corner and closes it; in the others it is one more press.
    void PaintBox1DblClick(int X, int Y);
    // Enter on the view ends the chain of Segments mode: the next press
    // starts a new chain, and its total a new row; the ended chain's row
    // stays. A step of the undo history, as a press is: an undo brings the
    // chain back, to go on from its last point. In Area mode it closes the
    // outline (of three corners or more), in Count mode it ends the count.
    // In the other modes nothing.
    void PaintBox1EnterKey();
    void PaintBox1Paint(Canvas& canvas);
    void ScrollBox1MouseWheel(int WheelDelta, TPoint MousePos, bool& Handled);
    void ClearResultsButtonClick();
    void ExportResultsButtonClick();
    std::string ResultsTableCopy(const std::vector<int>& selectedRows);
    void ResultsTableDeleteRows(const std::vector<int>& selectedRows);
    void changelangue();
    void ShowResultsButtonClick();
    void ExportPictureButtonClick();
    void ResultsTableSelectionChange();
    // Writes the rows of the picture on display to the measures file beside
    // it, whole or not at all; a folder that cannot be written is reported
    // and the save dialog proposes another place. Nothing without a picture.
    void SaveMeasuresButtonClick();
    // The same for the picture `picturePath` shown in this session: true once
    // its rows are written, false when the user cancelled the other place.
    // Errors propagate.
    bool saveMeasuresOf(const std::string& picturePath);
    // Saves the rows of every picture shown that has rows, beside it; stops
    // at the first the user cancels (false). Errors propagate;
    // userSaveAllMeasures reports them (false), as a user action.
    bool saveAllMeasures();
    bool userSaveAllMeasures();
    void OrientationButtonClick();
    // Open the picture before or after the one on display in its folder, in
    // natural order, the folder read now, as openPicture does: at either end,
    // and without a picture, nothing happens. After a move whose picture
    // failed to open, the next move starts from that file, going past it.
    void PreviousPictureButtonClick();
    void NextPictureButtonClick();

    // Reading ahead (read_ahead_handlers.cpp), on a window that shows
    // pictures as they decode: the picture the next move would open (in the
    // direction of the last move; next before any) starts decoding, unless
    // it is being read already; nothing without a picture on display, while
    // one is being opened, or at the folder's end. Any opening but of that
    // picture drops it, and so does closing; a move to it takes its
    // decoding over, shown at once when it has ended. The window calls this
    // once it has been idle kReadAheadIdleMs with its picture decoded.
    void readAhead();
    void userReadAhead() { guard.run([this] { readAhead(); }); }
    static constexpr int kReadAheadIdleMs = 300;
    // The picture being read ahead, with its decoding stopped or not yet.
    std::optional<std::string> readingAhead() const;
    bool readAheadSettled() const;

    // The marks of the results measured on the picture on display, the
    // selected rows marked, in picture pixels.
    std::vector<ResultMark> shownResultMarks() const;
    // The name proposed for the exported picture: the picture's, with
    // "-measures.png" in the interface's language.
    std::string proposedPictureExportName() const;

    // Zoom and scroll from the wheel and the keys, and the loupe. Without a
    // picture they do nothing. The zoom is set as code sets it: TrackBar1Change
    // runs when the position changes.
    void FitButtonClick();                  // also Ctrl+0
    void zoomActualSize();                  // Ctrl+1: 100 %
    void zoomStep(int steps);               // Ctrl++ (1) and Ctrl+- (-1): kKeyZoomStep each
    // Ctrl+wheel over the view: the zoom moves kWheelZoomStep a notch (of
    // 120), the picture pixel under the pointer staying under it.
    void ScrollBox1ZoomWheel(int WheelDelta, TPoint MousePos, bool& Handled);
    // Shift+wheel or a horizontal wheel: sideways, by the lines of the vertical
    // wheel; a positive delta scrolls left.
    void ScrollBox1SideWheel(int WheelDelta, TPoint MousePos, bool& Handled);
    void LoupeButtonClick();
    void PaintBox1MouseMove(int X, int Y);
    void PaintBox1MouseLeave();
    void LoupePaint(Canvas& canvas);
    // Shows, moves or hides the lens for the pointer, the picture, the zoom and
    // the scroll as they are now.
    void loupeFollow();
    // The same, as user actions entering through the guard.
    void userFit() { guard.run([this] { FitButtonClick(); }); }
    void userZoomActualSize() { guard.run([this] { zoomActualSize(); }); }
    void userZoomStep(int steps) { guard.run([this, steps] { zoomStep(steps); }); }
    void userLoupeFollow() { guard.run([this] { loupeFollow(); }); }

    // The model the window maps: it outlives the window.
    MeasureSession& session;

private:
    Desktop& desktop_;

    // The session's notification: the labels and the table follow it.
    void sessionChanged(const SessionChanges& changes) override;
    // Shows DefaultDensityLabel while the scale in force is the default
    // density that the DPI field shows, hides it otherwise.
    void showDefaultDensityMark();
    // Binds the file-facts controls; run by the constructor.
    void bindFileFacts();
    // The CSV file name proposed for the results: the picture's, or a plain one.
    std::string proposedExportName() const;
    // Puts the density a file states (none: the default) into the DPI field,
    // its origin known first: the field's chain of handlers may run.
    void setFieldToFileDensity(std::optional<int> stated);
    // Binds the results-on-picture controls; run by the constructor.
    void bindPictureExport();
    // Binds the Save button; run by the constructor.
    void bindMeasuresKeeping();
    // Puts back the measurements of the file beside the picture `picturePath`
    // just shown, unless they are in the table already; a file that cannot be
    // read is a warning, and is not overwritten without asking.
    void loadMeasuresOf(const std::string& picturePath);
    // The measures files that could not be read when their picture opened:
    // saving over one goes through the save dialog, which asks.
    std::set<std::string> refusedMeasuresFiles_;
    // A press on the label of a drawn result selects its row: true when it did.
    bool pressOnResultLabel(int X, int Y);
    // The folder's moves (folder_handlers.cpp): binds their controls, writes
    // their captions in the language shown, and moves.
    void bindFolder();
    void showFolderCaptions();
    void openNeighbour(FolderDirection direction);
    // Where the next move starts: the file the last move tried when it failed
    // to open, else the picture on display.
    std::string folderPosition() const;
    // Whether the picture being opened now keeps the scale in force.
    bool keepsScale() const;
    // How a picture opening now is turned: as its file says while
    // OrientationButton is down, else as stored.
    FileOrientation openingOrientation() const;
    // The opening of `fileName` from its reading ahead, when it was read
    // ahead as it opens now (none otherwise); any other reading ahead is dropped.
    std::unique_ptr<Opening> openingReadAhead(const std::string& fileName);
    // The row whose drawn label lies under view pixel (X, Y), the topmost.
    std::optional<int> rowOfLabelAt(int X, int Y) const;

    // The steps of an opening once its picture is decoded, or shown decoding.
    void adoptPicture(const std::string& fileName, Picture image, std::optional<int> statedDpi, Bitmap decoded);
    // The picture rows the view shows at its zoom and scroll.
    int openingRowsInView() const;
    // Shows the opening's picture as it decodes, the window before it kept.
    void showOpening();
    // Puts the window back as it was before the opening's picture was shown:
    // the scale controls as they were, and the session's part `before`.
    void restoreWindow(SessionBeforeOpening before);

    // The scale controls as they were before the picture being opened was
    // shown; none while no opening is shown.
    std::optional<ControlsBeforeOpening> controlsBeforeOpening_;
    // The file the last move through the folder opened or tried, until the
    // next opening; and that move's direction.
    std::optional<std::string> movedTo_;
    FolderDirection lastMove_ = FolderDirection::Next;
    std::unique_ptr<ReadAhead> readAhead_;
    std::array<Control*, 20> controls_;
    bool activated_ = false;
    // The pointer over the picture view, in ScrollBox1's client pixels; none
    // once it has left.
    std::optional<TPoint> loupePointer_;
    // Ctrl+wheel deltas short of a whole notch (fine-grained wheels, touchpads).
    int zoomWheelRest_ = 0;
    void bindNavigation();

    // A handle by its row's number, which stays while other rows go.
    struct HandleRef {
        int number = 0;
        int point = 0;
        friend bool operator==(const HandleRef&, const HandleRef&) = default;
    };
    struct HandleDrag {
        HandleRef handle;
        TPoint pressedAt;  // view pixels
        bool moved = false;
    };
    std::optional<HandleRef> hoveredHandle_, selectedHandle_;
    // The labels of the drawn rows between paints.
    mutable ResultMarksCache marksCache_;
    std::optional<HandleDrag> drag_;
    void bindEditing();
    // The handle under view pixel (X, Y), when handles are shown and no
    // label lies over it there.
    std::optional<HandleRef> handleUnder(int X, int Y) const;
    // The index of the row numbered `number`; none once it is gone.
    std::optional<int> rowIndexOf(int number) const;
    // A press taking hold of a handle: true when there was one.
    bool pressOnHandle(int X, int Y);
    // The pointer's move with a handle held: true when one is.
    bool dragHandleTo(int X, int Y);
    // The handle under the pointer (none: it left), shown by the pointer's shape.
    void hoverHandle(std::optional<TPoint> pointer);
    // The table rewritten: the selected handle's row selected again, or the
    // handle forgotten with its row.
    void keepHandleSelection();
    // Another picture, or the results no longer drawn: no handle hovered,
    // held or selected.
    void forgetHandles();
    // The row a drag is moving, drawn apart from the others, which the view
    // keeps drawn between the steps of the drag; none before it moves.
    std::optional<int> draggedRow() const;
    void paintHandles(Canvas& canvas);
    void bindUnit();
};

}  // namespace tolvara
