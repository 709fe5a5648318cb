#pragma once
// The model under the window: the picture on display and the one being
// opened, the measurement state, the scale in force, the measurements made
// and the history of the presses.
// It knows nothing of controls: the window maps its controls to its commands
// and shows what it tells has changed.
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "measure/press.h"
#include "measure/results.h"
#include "measure/scale.h"
#include "measure/state.h"
#include "picture/bitmap.h"
#include "picture/density_rule.h"
#include "picture/picture.h"
#include "session/handed_out_rows.h"
#include "session/opening.h"
#include "session/measures_file.h"
#include "session/recovery_file.h"
#include "session/press_history.h"
#include "view/canvas.h"

namespace tolvara {

// What a command changed, as one notification.
struct SessionChanges {
    bool measurements = false;  // the results: rows, their numbers or their scales
    bool labels = false;        // the result text or the scale text
    bool picture = false;       // the picture on display, and so its name
    bool scale = false;         // the scale in force, or where the DPI field's number came from
    friend bool operator==(const SessionChanges&, const SessionChanges&) = default;
};

class SessionListener {
public:
    virtual ~SessionListener() = default;
    // Runs once at the end of each command that changed something.
    virtual void sessionChanged(const SessionChanges& changes) = 0;
};

// What opening a picture takes from the session, and gives back when the
// opening fails once the picture was shown.
struct SessionBeforeOpening {
    SessionSnapshot snapshot;
    PressHistory history;
    Picture image;
    Bitmap picture;
    Density density;
    std::string picturePath;
};

// An opening handed over by the session as it ends: the opening, and what
// its picture replaced when it was shown (to put back should it fail).
struct EndedOpening {
    std::unique_ptr<Opening> opening;
    std::optional<SessionBeforeOpening> before;
};

class MeasureSession {
public:
    MeasureSession() = default;
    MeasureSession(const MeasureSession&) = delete;
    MeasureSession& operator=(const MeasureSession&) = delete;

    // One listener at a time; none: nobody is told.
    void setListener(SessionListener* listener) { listener_ = listener; }

    // The measurement state the presses work on. Commands change it; it is
    // writable for a caller that sets a state up directly (the tests do).
    const MeasureState& state() const { return state_; }
    MeasureState& state() { return state_; }
    // The picture file on display and its pixels; empty before the first.
    const Picture& image() const { return image_; }
    const Bitmap& bitmap() const { return bitmap_; }
    // Its full file name; empty before the first.
    const std::string& picturePath() const { return picturePath_; }

    // The scale in force: its mm per pixel is the state's echelle.
    const Scale& scale() const { return scale_; }
    // Where the DPI field's number came from.
    const Density& density() const { return density_; }
    // The measurements made, with the scales they were made under.
    const MeasureResults& results() const { return results_; }
    // What the result label and the scale label show, once a command wrote
    // them; none: their start-up texts.
    const std::optional<std::string>& resultText() const { return resultText_; }
    const std::optional<std::string>& scaleText() const { return scaleText_; }
    // The pen the drawing of the view leaves from one paint to the next: it
    // shapes the next drawing, so a press's undo takes it back too.
    CanvasPen& pen() { return pen_; }

    // The window's first activation: the scale of the default density,
    // English, a new history.
    void activate();

    // A press at view pixel (x, y) in the mode chosen, the view at
    // `zoomPosition` percent and the calibration's known length `knownLength`
    // mm as typed (pressOnPicture): places a point, reports its result, adds
    // or updates its measurement, and becomes a step of the history, a failed
    // press included (its error is thrown after).
    // In Area mode a press within `radius` view pixels of the first corner
    // closes the outline.
    PressResult press(int zoomPosition, int knownLength, int x, int y, int radius = 3);
    // Takes back the newest step of the history: false when there is none.
    bool undo();
    // Puts back the newest step undone, in the order undone: false when there
    // is none. Any new step drops the steps there were to redo.
    bool redo();

    // Editing the finished measurements (point_moves.cpp).
    //
    // Moves point `point` of the measurement at `row` to picture pixel `to`,
    // kept inside the picture: its value follows, and so does the result
    // label when it reports that measurement. A calibration's end changes its
    // scale, which every measurement under it follows, and when that scale is
    // in force, the scale label and the next presses follow too. A calibration
    // cannot shrink to one pixel: such a move changes nothing. One step of the
    // history, unless a move is open.
    void movePoint(int row, int point, TPoint to);
    // A drag: the moves between these two are one step of the history. Any
    // other step ends the move first, as a step of its own.
    void beginMove();
    void endMove();
    bool moveOpen() const { return moveStart_.has_value(); }

    // The measurements: deleting and clearing are steps of the history.
    void deleteMeasurements(const std::vector<int>& rows);
    void clearMeasurements();
    // Changes the scale of id `scaleId`: every measurement made under it follows.
    void changeScale(int scaleId, Scale scale);
    // The rows handed out (copied, or every row exported) as they are now.
    void handOut(const std::vector<int>& rows) { handedOut_.add(results_, rows); }
    // Whether closing now would lose measurements never handed out as they are.
    bool measurementsAtRisk() const { return !handedOut_.coverAll(results_); }

    // The chain of Segments mode ends: the next press starts a new chain, and
    // its total a new row; a start point pending goes too. A step of the
    // history, as a press is.
    void endChain();

    // Area mode: a double-click at view pixel (x, y) places the outline's last
    // corner there and closes it; Enter closes it as it is. Count mode: Enter
    // ends the count. Steps of the history, as presses are (kind_commands.cpp).
    PressResult doubleClickOutline(int zoomPosition, int x, int y);
    PressResult closeOutline();
    void endCount();

    // The unit of every length the session writes (the known length of a
    // calibration is read in it); millimetres at the start. Choosing another
    // writes the rows in it, makes the scale label name it (a calibration's
    // text included) and starts a new history (length_unit.h).
    LengthUnit unit() const { return unit_; }
    void chooseUnit(LengthUnit unit);

    // The measurement mode, a MeasureMode (-1: none).
    int mode() const { return mode_; }
    // Measurement mode `mode` chosen: the pending start point is dropped, the
    // chain's next total is a new row, and a new history starts.
    void chooseMode(int mode);
    // The interface language `langue` chosen: a new history starts (a kept
    // result text would bring the old language back); the window then writes
    // its captions and says so (showLanguage).
    void chooseLanguage(int langue);
    // The captions of the language have been written: the result text is back
    // to the bare result prefix.
    void showLanguage();

    // The scale. The scale controls' commands (a density typed, either scale
    // chosen, the calibration reset) start a new history: they change the
    // scale and the points outside any press, and a kept state would undo that.
    //
    // The DPI field now reads `fieldDpi`: a number its origin did not put there
    // was typed.
    void densityTyped(int fieldDpi);
    // The scale of the DPI field reading `fieldDpi`; a reading of 0 raises the
    // division error, the scale unchanged.
    void useDensity(int fieldDpi);
    // The DPI scale chosen: the chain and the points go, and the result text.
    void densityChosen();
    // The manual scale chosen: the points go (the chain stays) and the result
    // text; when `inForce`, the scale becomes the one to restore (none).
    void calibrationChosen(bool inForce);
    // The calibration is reset: its points go, the scale text says so.
    void resetCalibration();
    // The density the file on display states, as the DPI field is about to show
    // it; none before any picture.
    std::optional<int> pictureDensity() const;
    // The DPI field is about to show the density a file states, `stated`
    // (none: the default): that is where its number comes from.
    void fileDensityShown(std::optional<int> stated);

    // A picture opened: first its file (the DPI field may then run its chain of
    // handlers over the old picture still shown), then its pixels, as the
    // picture `fileName` on display.
    void openFile(Picture image);
    void showPicture(const std::string& fileName, Bitmap bitmap);
    // The reset of a newly shown picture, its DPI field reading `fieldDpi`: no
    // points, no chain, the density's scale, a new history.
    void resetForPicture(int fieldDpi);
    // The reset of a newly shown picture that keeps the scale in force (its
    // number, its source, its place among the measurements' scales, and the
    // scale to restore): no points, no chain, no calibration points (they
    // lay on the picture before), a new history.
    void resetKeepingScale();

    // The picture being opened while it decodes, if any. The session owns it
    // from startOpening until takeOpening hands it over; once it is shown, the
    // session keeps what its picture replaced beside it.
    const Opening* opening() const { return opening_.get(); }
    Opening* opening() { return opening_.get(); }
    // Starts opening (see Opening's constructor, whose errors it throws, the
    // session then unchanged); an opening in progress must have been taken.
    void startOpening(std::string fileName, Picture picture, std::optional<int> statedDpi,
                      StreamingDecode::RowDecoder decoder, std::function<void()> onDecodingStopped);
    // Takes over an opening started elsewhere (a picture read ahead), as
    // startOpening would have started it.
    void takeOverOpening(std::unique_ptr<Opening> started);
    // The opening's picture is shown as it decodes: what it replaces is kept
    // (keepBeforeOpening). The window then shows it as any opened picture.
    void showOpening();
    // The picture on display: the opening's while it is shown decoding, else
    // the session's own.
    const Bitmap& shownPicture() const;
    // Hands the opening over, ended or to be ended by the caller (its
    // finish() or abandon()), with what it replaced when shown; none left.
    EndedOpening takeOpening();

    // Opening a picture: what it replaces, kept (its pixels moved out) for
    // putting back. A language chosen meanwhile stays: putBack says whether
    // the language then differs from the one put back, whose captions the
    // window must show again.
    SessionBeforeOpening keepBeforeOpening();
    [[nodiscard]] bool putBack(SessionBeforeOpening before);

    // The measurements kept with the pictures (measures_keeping.cpp).
    //
    // The pictures shown in this session by full file name, with their size.
    const std::map<std::string, MeasuredPicture>& picturesShown() const { return picturesShown_; }
    // The table indexes of the rows measured on the picture `path`.
    std::vector<int> rowsOf(const std::string& path) const;
    // Whether rows put back from the measures file of `path` are still in the table.
    bool measuresInTable(const std::string& path) const;
    // Puts back the measurements `loaded` from the file of the picture on
    // display: after the rows of the table, numbered on from its next number,
    // in the file's order, under the scales they were saved with (another
    // tool's rows under the scale in force). Not a step of the history.
    void addLoaded(const LoadedMeasures& loaded);
    // What a recovery file keeps: the table, the pictures shown, the one on display.
    RecoveredSession recoverable() const;
    // Puts the table and the pictures of `recovered` in place of the
    // table's, unsaved (closing asks about them); a new history starts. The
    // rows of a picture opened later are not loaded again from its file.
    void restoreRecovered(RecoveredSession recovered);

    // What a step of the history keeps, and putting it back.
    SessionSnapshot snapshot() const;
    void restore(const SessionSnapshot& snapshot);

private:
    // The one way the scale in force changes: the state's echelle with it.
    void setScale(Scale scale);
    void setResultText(std::string text);
    // Adds the measurement of `mode` that the state now holds, or updates
    // the growing row of a chain or a count: that row's number.
    int addMeasurement(int mode);
    // Shows what a command that ends an outline or a count gives, as a press
    // does, and keeps the command as a step of the history.
    PressResult finishKindCommand(SessionSnapshot before, PressResult result, int mode);
    // Where the DPI field's number comes from now.
    void setDensity(Density density);
    // Puts `snapshot` back, telling nothing yet.
    void apply(const SessionSnapshot& snapshot);
    // Tells the listener what changed, the scale too when it was touched
    // since the last notification: once a command, at its end.
    void notify(SessionChanges changes);
    // The result label again from the measurement it reports, when it still
    // reports one (point_moves.cpp).
    void refreshResultText();

    MeasureState state_;
    // The mode group's first item, where the window starts.
    int mode_ = kSegmentMode;
    LengthUnit unit_ = LengthUnit::Millimetre;
    Picture image_;
    Bitmap bitmap_;
    std::string picturePath_;
    Scale scale_;
    // The id under which the measurements keep the scale in force, once one
    // was made under it: the measurements made under one setting of the scale
    // share it, and only they.
    std::optional<int> scaleId_;
    Density density_{Scale::Source::DefaultDensity, kDefaultDensityDpi};
    MeasureResults results_;
    HandedOutRows handedOut_;
    std::optional<std::string> resultText_, scaleText_;
    // The number of the measurement the result text reports; none when it
    // reports none.
    std::optional<int> resultRow_;
    // The session when the open move began, and the history it began in;
    // none when no move is open.
    std::optional<SessionSnapshot> moveStart_;
    int moveHistory_ = 0;
    CanvasPen pen_;
    PressHistory history_;
    // Last but for the listener: the opening's thread stops before the rest goes.
    std::unique_ptr<Opening> opening_;
    std::optional<SessionBeforeOpening> beforeOpening_;
    SessionListener* listener_ = nullptr;
    std::map<std::string, MeasuredPicture> picturesShown_;
    // By picture: the numbers of the rows put back from its measures file.
    std::map<std::string, std::vector<int>> loadedNumbers_;
    bool scaleTouched_ = false;
};

}  // namespace tolvara
