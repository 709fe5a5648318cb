/*
 * Builds the window in a fixed order: controls placed from the layout table, the results table
 * filled, then the events bound and lastly the window registered as the session's listener, so no
 * handler runs during construction. The session's change notices then drive the labels, the table,
 * the handle selection and the desktop's notices. A press on the view goes first to handles and
 * drawn labels, then to the session. A paint merges the session's state, any opening still
 * decoding and the drawn results, with the handles on top.
 */
#include "ui/form/unit1.h"

#include <memory>
#include <optional>
#include <utility>

#include "common/file_name.h"
#include "measure/press.h"
#include "ui/form/language.h"
#include "ui/form/layout.h"
#include "view/overlay.h"

namespace tolvara {

namespace {
// The controls show the captions of language index 0 at start-up.
const Captions& french() { return captionsFor(0); }
std::string text(std::string_view caption) { return std::string(caption); }
// The unit box's items: the units' names.
std::vector<std::string> unitBoxItems() {
    std::vector<std::string> items;
    for (LengthUnit unit : kLengthUnits) items.emplace_back(unitName(unit));
    return items;
}
template <std::size_t N>
std::vector<std::string> texts(const std::array<std::string_view, N>& captions) {
    return {captions.begin(), captions.end()};
}
}  // namespace

// Each member is built here with its start-up caption, range and value; only the twenty in
// controls_ are placed by kLayout below.
TForm1::TForm1(MeasureSession& session_, Desktop& desktop)
    : guard(desktop),
      Panel1("Panel1"),
      Button1("Button1", text(french().button1)),
      Button2("Button2", text(french().button2)),
      Label4("Label4", text(kStartLabel4)),
      Label1("Label1", "Zoom :"),
      TrackBar1("TrackBar1", 0, 100, 30),
      GroupBox1("GroupBox1", text(french().groupBox1)),
      RadioButton1("RadioButton1", text(french().radioButton1), true),
      RadioButton2("RadioButton2", text(french().radioButton2), false),
      SpinEdit1("SpinEdit1", 1, 1000000, kDefaultDensityDpi),
      Label2("Label2", "DPI"),
      SpinEdit2("SpinEdit2", 1, 1000000, 10),
      Label3("Label3", text(kStartLabel3)),
      Label5("Label5", text(kStartLabel5)),
      SpinEdit3("SpinEdit3", 2, 50, 3),
      RadioGroup1("RadioGroup1", text(french().radioGroup1), texts(french().radioGroup1Items), 0),
      RadioGroup2("RadioGroup2", text(french().radioGroup2), texts(french().radioGroup2Items), 1),
      ScrollBox1("ScrollBox1"),
      PaintBox1("PaintBox1"),
      OpenPictureDialog1("OpenPictureDialog1", std::string(kOpenDialogFilter), &desktop),
      ResultsButton("ResultsButton", text(french().resultsButton)),
      ResultsTable("ResultsTable"),
      ClearResultsButton("ClearResultsButton", text(french().clearResultsButton)),
      ExportResultsButton("ExportResultsButton", text(french().exportResultsButton)),
      SaveResultsDialog("SaveResultsDialog", std::string(kExportDialogFilter), &desktop),
      FitButton("FitButton", "Ajuster"),
      LoupeButton("LoupeButton", "Loupe"),
      Loupe("Loupe"),
      SavePictureDialog("SavePictureDialog", std::string(kPictureExportFilter), &desktop),
      SaveMeasuresDialog("SaveMeasuresDialog", std::string(kMeasuresFileFilter), &desktop),
      UnitBox("UnitBox", unitBoxItems(), unitIndex(LengthUnit::Millimetre)),
      session(session_),
      desktop_(desktop),
      controls_{&Panel1,    &Button1,      &Button2,      &Label4,    &Label1, &TrackBar1, &GroupBox1,
                &RadioButton1, &RadioButton2, &SpinEdit1, &Label2, &SpinEdit2, &Label3,    &Label5,
                &SpinEdit3, &RadioGroup1,  &RadioGroup2,  &ScrollBox1, &PaintBox1, &ResultsButton} {
    // A compile-time check of the count only: entries are matched to controls by name, not by
    // position.
    static_assert(std::tuple_size_v<decltype(controls_)> == kLayout.size(), "one layout entry per control");
    // A linear search over controls_; a name matching none gives nullptr, which as a parent stands
    // for the window itself.
    auto byName = [&](std::string_view name) -> Control* {
        for (Control* c : controls_)
            if (c->name() == name) return c;
        return nullptr;
    };
    for (const ControlPlacement& place : kLayout) {
        Control* control = byName(place.name);
        control->setParent(byName(place.parent));  // the window itself has no control object
        control->setBounds(place.left, place.top, place.width, place.height);
        // Each laid-out control gets the window's guard, so an error escaping one of its actions
        // goes to the desktop's report.
        control->guard = &guard;
    }
    ScrollBox1.setClientSize(ScrollBox1.width(), ScrollBox1.height());
    // The modes' first four items in the first column, as they were, the
    // outline, the count and the circle beside them.
    RadioGroup1.setColumns(2);
    // The drawing's pen is the session's: an undo takes it back with the press.
    PaintBox1.keepPenIn(session.pen());
    // The results panel is not in kLayout, so its three controls get the guard here.
    for (Control* control : resultsPanelControls()) control->guard = &guard;
    showResults();

    // The events, bound after the start-up values are in place: building the
    // window runs no handler.
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    TrackBar1.OnChange = [this] { TrackBar1Change(); };
    RadioButton1.OnClick = [this] { RadioButton1Click(); };
    RadioButton2.OnClick = [this] { RadioButton2Click(); };
    SpinEdit1.OnChange = [this] { SpinEdit1Change(); };
    SpinEdit3.OnChange = [this] { SpinEdit3Change(); };
    RadioGroup1.OnClick = [this] { RadioGroup1Click(); };
    RadioGroup2.OnClick = [this] { RadioGroup2Click(); };
    ScrollBox1.OnMouseWheel = [this](int delta, TPoint pos, bool& handled) {
        ScrollBox1MouseWheel(delta, pos, handled);
    };
    PaintBox1.OnMouseDown = [this](int x, int y) { PaintBox1MouseDown(x, y); };
    PaintBox1.OnDoubleClick = [this](int x, int y) { PaintBox1DblClick(x, y); };
    PaintBox1.OnEnterKey = [this] { PaintBox1EnterKey(); };
    PaintBox1.OnPaint = [this](Canvas& canvas) { PaintBox1Paint(canvas); };
    ClearResultsButton.OnClick = [this] { ClearResultsButtonClick(); };
    ExportResultsButton.OnClick = [this] { ExportResultsButtonClick(); };
    ResultsTable.OnCopy = [this](const std::vector<int>& rows) { return ResultsTableCopy(rows); };
    ResultsTable.OnDeleteRows = [this](const std::vector<int>& rows) { ResultsTableDeleteRows(rows); };
    bindNavigation();
    bindUnit();
    bindPictureExport();
    bindEditing();
    bindMeasuresKeeping();
    bindFileFacts();
    bindFolder();
    // Registered last, so the session's notices reach the window only once every event is bound.
    session.setListener(this);
}

TForm1::~TForm1() {
    // A picture still decoding goes with the window: its thread tells the
    // desktop, which the window's going takes with it.
    EndedOpening dropped = session.takeOpening();
    session.setListener(nullptr);
}

void TForm1::sessionChanged(const SessionChanges& changes) {
    if (changes.labels) {
        // When the session has no text, each label falls back to its start-up caption.
        Label4.setCaption(session.resultText().value_or(std::string(kStartLabel4)));
        Label3.setCaption(session.scaleText().value_or(startScaleText(session.unit())));
    }
    // Handles are forgotten before the table is rewritten, so keepHandleSelection in showResults
    // does not select a row again for a handle of the picture just replaced.
    if (changes.picture) forgetHandles();
    if (changes.measurements) showResults();
    if (changes.picture) desktop_.captionChanged();
    if (changes.measurements || changes.picture) desktop_.measurementsChanged();
    if (changes.scale) showDefaultDensityMark();
}

void TForm1::userActivate() {
    // activated_ is set before FormActivate runs, so even a first activation that fails, reported
    // by the guard, never runs again.
    if (activated_) return;
    activated_ = true;
    guard.run([this] { FormActivate(); });
}

void TForm1::FormActivate() {
    session.activate();
    changelangue();
}

void TForm1::PaintBox1MouseDown(int X, int Y) {
    // Shift makes any press one of the mode: a new measurement may start on
    // the point of another.
    const bool ofTheMode = PaintBox1.lastPress().shift;
    // A press that takes hold of a handle ends here and keeps the selection; any other press drops
    // the selected handle first.
    if (!ofTheMode && pressOnHandle(X, Y)) return;
    selectedHandle_.reset();
    // A press on a drawn label selects its row instead of measuring.
    if (!ofTheMode && pressOnResultLabel(X, Y)) return;
    // A failed press ends here, without the repaint.
    (void)session.press(TrackBar1.position(), SpinEdit2.value(), X, Y, SpinEdit3.value());
    PaintBox1.repaint();
}

void TForm1::PaintBox1DblClick(int X, int Y) {
    // Outside Area mode the second press is handled exactly as a first one.
    if (session.mode() != kAreaMode) {
        PaintBox1MouseDown(X, Y);
        return;
    }
    // Even in Area mode, a double click on a drawn label only selects its row and leaves the
    // outline open.
    if (pressOnResultLabel(X, Y)) return;
    (void)session.doubleClickOutline(TrackBar1.position(), X, Y);
    PaintBox1.repaint();
}

void TForm1::RadioGroup1Click() {
    session.chooseMode(RadioGroup1.itemIndex());
    // Checking the manual-scale button runs its click handler only when it was unchecked.
    if (session.mode() == kManualScaleMode) RadioButton2.setChecked(true);
    PaintBox1.repaint();
}

void TForm1::PaintBox1EnterKey() {
    switch (session.mode()) {
        case kSegmentsMode: session.endChain(); break;
        case kAreaMode: (void)session.closeOutline(); break;
        case kCountMode: session.endCount(); break;
        // Modes with nothing to end return without a repaint.
        default: return;
    }
    PaintBox1.repaint();
}

void TForm1::PaintBox1Paint(Canvas& canvas) {
    // A picture shown while it decodes: only its rows decoded by now, read
    // once, over the latest view of its scans (kept alive through the paint).
    std::optional<Opening::Painting> painting;
    // Only an opening in state Shown paints its partial rows; otherwise paintOverlay gets -1 rows
    // and no scan view.
    if (Opening* opening = session.opening(); opening && opening->state() == Opening::State::Shown)
        painting.emplace(*opening);
    const std::vector<ResultMark> none;
    const std::vector<ResultMark>* marks = &none;
    const std::vector<ResultMark>* moving = &none;
    // Results are drawn only while ShowResultsButton is down and a picture is on display; the
    // cache sets the dragged row apart from the still ones.
    if (ShowResultsButton.down() && !session.picturePath().empty()) {
        const ResultMarksCache::Marks drawn = marksCache_.marks(
            session.results(), fileNameOf(session.picturePath()), session.image().turn(), ResultsTable.selectedRows(),
            captionsFor(session.state().langue).results, draggedRow(), session.unit());
        marks = &drawn.still;
        moving = &drawn.apart;
    }
    paintOverlay(canvas, OverlayInputs{session.state(), shownPicture(), session.mode(), SpinEdit3.value(),
                                       TrackBar1.position(), PaintBox1.width(), PaintBox1.height(), marks,
                                       painting ? painting->rows() : -1, painting ? painting->scanView() : nullptr,
                                       moving});
    paintHandles(canvas);
}

// The radius is read at each paint and each press, so a change needs only a repaint.
void TForm1::SpinEdit3Change() { PaintBox1.repaint(); }

}  // namespace tolvara
