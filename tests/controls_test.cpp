/*
 * Exercises the control classes through their two entry paths: user* methods stand for input from
 * the user, while setters and setValue-style calls stand for the program's own code. Fixtures
 * build controls, hook lambdas into their event slots to record what each handler saw, and point
 * the controls' guard at a ReportRecorder. The contract checked again and again is that an error
 * from a user action is caught by the UserActionGuard and reported, while the same error raised
 * from code reaches the caller. A setter that leaves everything visible unchanged runs neither the
 * event nor onViewUpdate. Later tests cover the guard itself, error-report punctuation and the
 * application title derived from a path.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "measure/number_text.h"
#include "support/keyboard.h"
#include "support/recording_canvas.h"
#include "ui/controls/controls.h"

namespace tolvara {
namespace {

// Collects what the error report would show.
struct ReportRecorder : ErrorReport {
    // Every reported message in order; tests compare the whole vector, so the number of reports is
    // checked too.
    std::vector<std::string> messages;
    // Controls are given &guard; errors they catch from user actions are reported to this
    // recorder, which is fully built as an ErrorReport before this member is constructed.
    UserActionGuard guard{*this};
    // Only records the message; nothing is shown.
    void reportError(const std::string& message) override { messages.push_back(message); }
};

// ---------------------------------------------------------------- spin edit

struct ReadingCase {
    const char* text;
    // Expected result of value() for that text.
    int value;
};

// value() accepts only a whole signed decimal that fits an int: an optional sign and leading zeros
// are allowed, spaces and fractions are not. Anything else gives minValue. The result is not
// clamped, so 0 and 2000000 come back as written. For example, "2147483648" is INT_MAX plus one,
// so it falls back to 1.
TEST(SpinEditValue, ReadsTheTextUnclampedAndFallsBackToTheMinimum) {
    const ReadingCase cases[] = {
        {"300", 300},
        {"", 1},
        {"abc", 1},
        {"1.5", 1},
        {"0", 0},
        {"-5", -5},
        {"2000000", 2000000},
        {"+7", 7},
        {"12a", 1},
        {"99999999999", 1},
        {"-", 1},
        {"+", 1},
        {"2147483647", INT_MAX},
        {"2147483648", 1},
        {"-2147483648", INT_MIN},
        {"-2147483649", 1},
        {" 5", 1},
        {"0007", 7},
        {"--5", 1},
        {"99999999999999999999999", 1},
    };
    // Range 1 to 1000000; the starting 300 plays no part, because each case sets its own text.
    TSpinEdit edit("SpinEdit1", 1, 1000000, 300);
    for (const ReadingCase& c : cases) {
        edit.setText(c.text);
        EXPECT_EQ(edit.value(), c.value) << "text \"" << c.text << "\"";
    }
    // The minimum is the field's own: SpinEdit3 reads an empty text as 2.
    TSpinEdit radius("SpinEdit3", 2, 50, 3);
    // An empty text falls back to this control's minimum, 2, not to a fixed 1.
    radius.setText("");
    EXPECT_EQ(radius.value(), 2);
}

// No handler can be attached before construction, so the clamping done by the constructor runs no
// event.
TEST(SpinEditValue, StartsWithItsValueClampedAndRunsNoEvent) {
    TSpinEdit edit("SpinEdit3", 2, 50, 3);
    EXPECT_EQ(edit.name(), "SpinEdit3");
    EXPECT_EQ(edit.text(), "3");
    EXPECT_EQ(edit.minValue(), 2);
    EXPECT_EQ(edit.maxValue(), 50);
    // An initial value of 99 is above the maximum of 50, so it is written as "50".
    EXPECT_EQ(TSpinEdit("x", 2, 50, 99).text(), "50");
}

// A spin edit whose change events record the text the handler saw.
class SpinEditEvents : public ::testing::Test {
protected:
    SpinEditEvents() {
        // recorder is declared before edit, so the guard outlives the control that points at it.
        edit.guard = &recorder.guard;
        // Captures this so the handler reads the control's text at the moment the event fires.
        edit.OnChange = [this] { seen.push_back(edit.text()); };
        edit.onViewUpdate = [this] { viewed.push_back(edit.text()); };
    }
    ReportRecorder recorder;
    TSpinEdit edit{"SpinEdit1", 1, 1000000, 300};
    std::vector<std::string> seen;    // text at each OnChange
    std::vector<std::string> viewed;  // text at each view update
};

// selectAllAndType replaces the selected "300" with the first key, and each later key appends.
// That gives two changes, "7" then "72".
TEST_F(SpinEditEvents, EachTypedKeystrokeIsAChangeOfItsOwn) {
    testing::selectAllAndType(edit, "72");
    EXPECT_EQ(seen, (std::vector<std::string>{"7", "72"}));
    // The view is told before the handler runs, once per change.
    EXPECT_EQ(viewed, seen);
    EXPECT_EQ(edit.value(), 72);

    // typeKeys types with no selection and appends at the end.
    testing::typeKeys(edit, "5");
    EXPECT_EQ(edit.text(), "725");
    testing::selectAllAndType(edit, "9");
    EXPECT_EQ(seen.back(), "9");
    // Four changes: "7", "72", "725" and "9".
    EXPECT_EQ(seen.size(), 4u);
}

// Keystrokes are filtered one by one: a refused key changes nothing and runs no event.
TEST_F(SpinEditEvents, TypingFiltersEachKeystroke) {
    testing::typeKeys(edit, "a");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(edit.text(), "300");

    // Digits, "-", "+" and the decimal separator pass even when the result is no number; "x" and
    // the space are refused. This gives four changes from six keys.
    testing::typeKeys(edit, "7x-+ .");
    EXPECT_EQ(seen, (std::vector<std::string>{"3007", "3007-", "3007-+", "3007-+."}));

    // A refused first keystroke leaves the selection for the next one.
    seen.clear();
    // "q" is refused without taking the selection, so "4" replaces the whole text.
    testing::selectAllAndType(edit, "q4");
    EXPECT_EQ(seen, (std::vector<std::string>{"4"}));
}

// Sets the regional decimal separator for one test, and puts "." back.
struct SeparatorScope {
    // Changes a process-wide setting that every spin edit reads.
    explicit SeparatorScope(std::string separator) { setDecimalSeparator(std::move(separator)); }
    // Puts "." back even when an assertion ends the test early, so the separator cannot leak into
    // later tests.
    ~SeparatorScope() { setDecimalSeparator("."); }
};

TEST_F(SpinEditEvents, TypingTakesTheRegionalDecimalSeparator) {
    SeparatorScope comma(",");
    // With "," as the separator, "." is refused. "1,5" is no integer, so value() falls back to the
    // minimum.
    testing::selectAllAndType(edit, "1.,5");
    EXPECT_EQ(edit.text(), "1,5");
    EXPECT_EQ(edit.value(), 1);

    // A separator of several bytes is one keystroke.
    setDecimalSeparator("\u066B");
    // The multi-byte separator is accepted as one key and "," is now refused. That makes three
    // changes here and three before, so six in all.
    testing::selectAllAndType(edit, "2\u066B5,");
    EXPECT_EQ(edit.text(), "2\u066B5");
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(SpinEditEvents, PasteIsUnfilteredAndOneChange) {
    // A paste inserts at the end of "300" without filtering and counts as one change. The
    // unreadable result reads as the minimum 1.
    testing::paste(edit, "1a b");
    EXPECT_EQ(seen, (std::vector<std::string>{"3001a b"}));
    EXPECT_EQ(edit.value(), 1);

    edit.userEditText("42");
    // Replacing the text with the same text writes nothing, so only one "42" is recorded.
    edit.userEditText("42");
    EXPECT_EQ(seen, (std::vector<std::string>{"3001a b", "42"}));
}

TEST_F(SpinEditEvents, BackspaceRemovesOneCharacter) {
    testing::backspace(edit);
    EXPECT_EQ(edit.text(), "30");
    edit.setText("1\u00e9");
    // The two-byte UTF-8 character is removed whole, not byte by byte.
    testing::backspace(edit);
    EXPECT_EQ(edit.text(), "1");
    testing::backspace(edit);
    // A backspace on an empty text changes nothing, so there is no fifth entry.
    testing::backspace(edit);
    EXPECT_EQ(seen, (std::vector<std::string>{"30", "1\u00e9", "1", ""}));
}

TEST_F(SpinEditEvents, SetValueClampsAndWritesOnlyADifferentText) {
    // 300 is already the text, so nothing is written and neither the view nor the handler hears of
    // it.
    edit.setValue(300);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(viewed.empty());

    edit.setValue(2000000);
    edit.setValue(0);
    // 2000000 clamps to "1000000" and 0 clamps to "1". INT_MIN also clamps to "1", which is
    // already the text, so it adds no event.
    edit.setValue(INT_MIN);
    EXPECT_EQ(seen, (std::vector<std::string>{"1000000", "1"}));

    // A text reading as the value but written otherwise is rewritten.
    edit.setText("+7");
    // "+7" already reads as 7, but it differs from the canonical "7", so setValue rewrites it.
    edit.setValue(7);
    EXPECT_EQ(edit.text(), "7");

    seen.clear();
    edit.setText("7");
    EXPECT_TRUE(seen.empty());
}

TEST_F(SpinEditEvents, StepsAddOneAndClamp) {
    edit.userStep(1);
    EXPECT_EQ(edit.text(), "301");
    edit.userStep(-1);
    edit.userStep(-1);
    EXPECT_EQ(edit.text(), "299");
    edit.userStep(0);
    // Three changes: 301, 300, 299. A step of 0 leaves "299" as it is.
    EXPECT_EQ(seen.size(), 3u);

    struct Case {
        const char* text;
        int direction;
        const char* after;
    };
    // A step reads the value (the minimum for unreadable text), adds the direction, clamps and
    // writes the result. "abc" stepped down gives 0, which clamps to 1. INT_MAX stepped up would
    // overflow an int, yet it still ends at the maximum.
    const Case cases[] = {
        {"1000000", 1, "1000000"}, {"1", -1, "1"},  {"abc", 1, "2"},     {"abc", -1, "1"},
        {"0", 1, "1"},             {"-5", 1, "1"},  {"2000000", -1, "1000000"},
        {"2147483647", 1, "1000000"},
    };
    for (const Case& c : cases) {
        edit.setText(c.text);
        edit.userStep(c.direction);
        EXPECT_EQ(edit.text(), c.after) << c.text << " stepped " << c.direction;
    }
    // At the end of the range a step writes nothing, so no event runs.
    edit.setText("1000000");
    seen.clear();
    edit.userStep(1);
    // At the maximum, the stepped and clamped text equals the current text, so nothing is written.
    EXPECT_TRUE(seen.empty());
}

// Losing focus rewrites only a text that reads as a number outside the range. Unreadable text
// stays, and "+7" keeps its spelling, unlike with setValue.
TEST_F(SpinEditEvents, LosingTheFocusClampsNumbersOnly) {
    struct Case {
        const char* text;
        const char* after;
        bool changed;
    };
    const Case cases[] = {
        {"0", "1", true},      {"-5", "1", true},  {"2000000", "1000000", true},
        {"", "", false},       {"abc", "abc", false}, {"1.5", "1.5", false},
        {"+7", "+7", false},   {"300", "300", false},
    };
    for (const Case& c : cases) {
        edit.setText(c.text);
        seen.clear();
        edit.userLoseFocus();
        EXPECT_EQ(edit.text(), c.after) << "text \"" << c.text << "\"";
        EXPECT_EQ(seen.size(), c.changed ? 1u : 0u) << "text \"" << c.text << "\"";
    }
}

TEST_F(SpinEditEvents, AnErrorOfOneKeystrokeIsReportedAndTypingGoesOn) {
    // A handler that fails on every change.
    edit.OnChange = [this] {
        seen.push_back(edit.text());
        throw EZeroDivide();
    };
    testing::selectAllAndType(edit, "72");
    // The failure of the first key did not stop the second key from being typed and handled.
    EXPECT_EQ(seen, (std::vector<std::string>{"7", "72"}));
    // The guard reports each exception's message text, once for each keystroke.
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Division par zéro en virgule flottante",
                                                          "Division par zéro en virgule flottante"}));
    // From code the error reaches the caller.
    EXPECT_THROW(edit.setValue(5), EZeroDivide);
    EXPECT_THROW(edit.setText("6"), EZeroDivide);
    EXPECT_EQ(recorder.messages.size(), 2u);
}

// ------------------------------------------------------------- radio buttons

// Two linked buttons in a group box, and a third in another parent.
class RadioButtons : public ::testing::Test {
protected:
    // dpi and manual share the group box, so they act as one set. other sits alone under the panel
    // and keeps its own state.
    RadioButtons() {
        for (TRadioButton* b : {&dpi, &manual}) {
            b->setParent(&box);
            // All three report through one recorder.
            b->guard = &recorder.guard;
        }
        other.setParent(&elsewhere);
        other.guard = &recorder.guard;
        dpi.OnClick = [this] { clicks.push_back("dpi " + state()); };
        manual.OnClick = [this] { clicks.push_back("manual " + state()); };
        other.OnClick = [this] { clicks.push_back("other " + state()); };
    }
    // The checked states as each handler sees them.
    std::string state() const {
        return std::string(dpi.checked() ? "1" : "0") + (manual.checked() ? "1" : "0") + (other.checked() ? "1" : "0");
    }
    ReportRecorder recorder;
    TGroupBox box{"GroupBox1", "Echelle"};
    TPanel elsewhere{"Panel1"};
    // Starts checked; the state strings show the constructor's third argument as the initial
    // check.
    TRadioButton dpi{"RadioButton1", "Echelle en DPI", true};
    TRadioButton manual{"RadioButton2", "Echelle manuelle"};
    // Also starts checked, which is why every recorded state ends in "1".
    TRadioButton other{"RadioButton3", "Ailleurs", true};
    std::vector<std::string> clicks;
};

TEST_F(RadioButtons, CheckingFromCodeUnchecksTheSiblingFirstAndClicksOnce) {
    // "011" shows that dpi was already unchecked when manual's handler ran, and that other was
    // left alone.
    manual.setChecked(true);
    // The sibling was unchecked before the handler ran, and ran no handler;
    // the button under another parent is untouched.
    EXPECT_EQ(clicks, (std::vector<std::string>{"manual 011"}));

    // Checking a button that is already checked runs nothing.
    manual.setChecked(true);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(RadioButtons, UserClickRunsTheHandlerOnlyOnAnUncheckedButton) {
    // A click on the already checked dpi is no change and runs no handler.
    dpi.userClick();
    EXPECT_TRUE(clicks.empty());

    manual.userClick();
    dpi.userClick();
    // Each click unchecks the sibling first: "011" then "101".
    EXPECT_EQ(clicks, (std::vector<std::string>{"manual 011", "dpi 101"}));
    EXPECT_TRUE(dpi.checked());
    EXPECT_FALSE(manual.checked());
}

TEST_F(RadioButtons, UncheckingRunsNothing) {
    // Unchecking leaves the pair with nothing checked and touches neither handler nor sibling.
    dpi.setChecked(false);
    EXPECT_FALSE(dpi.checked());
    EXPECT_FALSE(manual.checked());
    EXPECT_TRUE(clicks.empty());
    // With nothing checked, checking one still clicks it.
    dpi.setChecked(true);
    EXPECT_EQ(clicks, (std::vector<std::string>{"dpi 101"}));
}

TEST_F(RadioButtons, ErrorsPropagateFromCodeAndAreReportedFromTheUser) {
    // From code, the handler's exception escapes setChecked.
    manual.OnClick = [] { throw EInvalidOp(); };
    EXPECT_THROW(manual.setChecked(true), EInvalidOp);
    // The check happened before the handler failed.
    EXPECT_TRUE(manual.checked());
    EXPECT_FALSE(dpi.checked());

    dpi.OnClick = [] { throw EOverflow(); };
    // The same kind of failure from a user click is caught and reported instead.
    dpi.userClick();
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Débordement en virgule flottante"}));
}

// A chain of handlers started from code: the spin edit's change checks a radio
// button whose handler fails. The error ends the whole chain and reaches the
// handler that started it; from the user it is reported once.
TEST_F(RadioButtons, AnErrorInAChainReachesTheHandlerThatStartedIt) {
    TSpinEdit field("SpinEdit1", 1, 1000000, 300);
    field.guard = &recorder.guard;
    bool afterCheck = false;
    field.OnChange = [&] {
        dpi.setChecked(true);
        afterCheck = true;
    };
    dpi.OnClick = [] { throw EZeroDivide(); };
    // dpi is unchecked first so that the chain's setChecked(true) is a change and runs dpi's
    // failing handler.
    dpi.setChecked(false);

    // Both steps of the chain run from code, so the exception passes through OnChange up to
    // setValue.
    EXPECT_THROW(field.setValue(72), EZeroDivide);
    EXPECT_FALSE(afterCheck);

    // The failed check left dpi checked; it is reset so that the typed change fails the same way.
    dpi.setChecked(false);
    // "1" is appended, making a new text. The guard of the outermost user action catches the
    // error, and it is reported once.
    testing::typeKeys(field, "1");
    EXPECT_FALSE(afterCheck);
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Division par zéro en virgule flottante"}));
}

// ---------------------------------------------------------------- radio group

class RadioGroupEvents : public ::testing::Test {
protected:
    RadioGroupEvents() {
        // No guard is set here; these tests use no failing handler.
        group.OnClick = [this] { seen.push_back(group.itemIndex()); };
        group.onViewUpdate = [this] { ++viewUpdates; };
    }
    // Four items, with item 0 selected at the start.
    TRadioGroup group{"RadioGroup1", "Mesure", {"Segment", "Angle", "Segments", "Echelle manuelle"}, 0};
    std::vector<int> seen;  // itemIndex at each OnClick
    int viewUpdates = 0;
};

TEST_F(RadioGroupEvents, OnlySelectingAnotherItemClicks) {
    group.userSelect(0);
    EXPECT_TRUE(seen.empty());
    group.userSelect(3);
    // Selecting the current item again runs nothing, so only 3 and 1 are recorded.
    group.userSelect(3);
    group.userSelect(1);
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
    // Indexes outside the items are no selection the user can make.
    group.userSelect(4);
    // Both indexes are ignored, leaving the selection at 1.
    group.userSelect(-1);
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(RadioGroupEvents, RewritingItemsAndSelectingFromCodeRunNoEvent) {
    group.setItem(3, "Manual scale");
    // The same caption changes nothing shown and gives no view update.
    group.setItem(1, "Angle");  // the same caption: nothing shown changes
    // Index 7 is beyond the four items and is ignored. The single view update comes from item 3.
    group.setItem(7, "ignored");
    EXPECT_EQ(group.items(), (std::vector<std::string>{"Segment", "Angle", "Segments", "Manual scale"}));
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_EQ(viewUpdates, 1);

    group.setItemIndex(2);
    EXPECT_EQ(group.itemIndex(), 2);
    // A too large index clamps to the last item, 3.
    group.setItemIndex(9);
    EXPECT_EQ(group.itemIndex(), 3);
    // Any negative index becomes -1, meaning no selection.
    group.setItemIndex(-7);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_TRUE(seen.empty());

    // With nothing selected, any item is another one.
    group.userSelect(0);
    EXPECT_EQ(seen, (std::vector<int>{0}));
}

// The column count starts at 1. A repeated value gives no update, and 0 is raised to 1. Two
// updates: 1 to 2, then 2 back to 1.
TEST_F(RadioGroupEvents, ColumnsAreAtLeastOneAndShownWhenTheyChange) {
    EXPECT_EQ(group.columns(), 1);
    group.setColumns(2);
    group.setColumns(2);
    EXPECT_EQ(group.columns(), 2);
    group.setColumns(0);
    EXPECT_EQ(group.columns(), 1);
    EXPECT_EQ(viewUpdates, 2);
    EXPECT_TRUE(seen.empty());
}

// ------------------------------------------------------------------ combo box

TEST(ComboBoxEvents, OnlyTheUsersChoiceOfAnotherItemRunsOnChange) {
    ReportRecorder recorder;
    // Three items, with item 1 selected.
    TComboBox box{"UnitBox", {"µm", "mm", "cm"}, 1};
    box.guard = &recorder.guard;
    std::vector<int> seen;
    int viewUpdates = 0;
    box.OnChange = [&] { seen.push_back(box.itemIndex()); };
    box.onViewUpdate = [&] { ++viewUpdates; };
    box.userSelect(1);
    box.userSelect(3);
    // 1 is the current item, 3 is beyond the items and -1 is no choice the user can make, so none
    // of them runs OnChange.
    box.userSelect(-1);
    EXPECT_TRUE(seen.empty()) << "the item selected, or none of the items";
    box.userSelect(2);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    box.setItemIndex(0);
    box.setItemIndex(9);
    EXPECT_EQ(box.itemIndex(), 2) << "kept within the items";
    EXPECT_EQ(seen.size(), 1u) << "code runs no event";
    // One update from the user's choice of 2 and two from code: 0, then 9 clamped to 2.
    EXPECT_EQ(viewUpdates, 3);

    box.OnChange = [] { throw EZeroDivide(); };
    // The failing handler is reported, and the selection had already moved to 0.
    box.userSelect(0);
    EXPECT_EQ(recorder.messages.size(), 1u) << "an error of the handler is reported";
    EXPECT_EQ(box.itemIndex(), 0);
}

// ------------------------------------------------------------------ track bar

class TrackBarEvents : public ::testing::Test {
protected:
    TrackBarEvents() {
        bar.guard = &recorder.guard;
        bar.OnChange = [this] { seen.push_back(bar.position()); };
    }
    ReportRecorder recorder;
    TTrackBar bar{"TrackBar1", 0, 100, 30};
    std::vector<int> seen;  // position at each OnChange
};

// Every userMoveTo runs OnChange, even without a new position, and userEndAction runs it once
// more.
TEST_F(TrackBarEvents, EveryMovementAndTheEndOfTheActionRunOnChange) {
    bar.userMoveTo(31);
    bar.userMoveTo(32);
    bar.userEndAction();
    EXPECT_EQ(seen, (std::vector<int>{31, 32, 32}));

    // A key at the end of the range is still a movement message, then the end.
    bar.userMoveTo(150);
    bar.userMoveTo(150);
    bar.userEndAction();
    EXPECT_EQ(seen, (std::vector<int>{31, 32, 32, 100, 100, 100}));
}

TEST_F(TrackBarEvents, CodeRunsOnChangeOnlyForANewPosition) {
    bar.setPosition(30);
    EXPECT_TRUE(seen.empty());
    bar.setPosition(-5);
    bar.setPosition(0);
    // 30 is the current position, so it gives no event. -5 clamps to 0 (an event), 0 again gives
    // none, and 101 clamps to 100 (an event).
    bar.setPosition(101);
    EXPECT_EQ(seen, (std::vector<int>{0, 100}));
    // The constructor clamps 130 to the maximum of 100.
    EXPECT_EQ(TTrackBar("t", 0, 100, 130).position(), 100);
}

TEST_F(TrackBarEvents, ErrorsOfUserMovementsAreReported) {
    bar.OnChange = [] { throw EZeroDivide(); };
    // The move and the end of the action fail and are reported separately: two messages.
    bar.userMoveTo(0);
    bar.userEndAction();
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(recorder.messages.size(), 2u);
    // From code, setPosition lets the handler's error through.
    EXPECT_THROW(bar.setPosition(50), EZeroDivide);
}

// ------------------------------------------------------------------ paint box

class PaintBoxTest : public ::testing::Test {
protected:
    PaintBoxTest() {
        box.guard = &recorder.guard;
        box.setSize(105, 105);
        // Draws one call and records the canvas it was given, so a test can tell which canvas was
        // painted.
        box.OnPaint = [this](Canvas& c) {
            c.moveTo(1, 2);
            painted.push_back(&c);
        };
    }
    ReportRecorder recorder;
    TPaintBox box{"PaintBox1"};
    testing::RecordingCanvas canvas;
    std::vector<Canvas*> painted;
};

TEST_F(PaintBoxTest, RepaintPaintsThroughTheViewBeforeReturning) {
    // What the Qt view does: its synchronous repaint delivers a paint event.
    testing::RecordingCanvas viewCanvas;
    // Standing in for the view, the hook paints at once, so repaint() has painted before it
    // returns.
    box.repaintHook = [&] { box.paint(viewCanvas); };
    box.repaint();
    ASSERT_EQ(painted, (std::vector<Canvas*>{&viewCanvas}));
    // The single call is the handler's moveTo.
    EXPECT_EQ(viewCanvas.calls().size(), 1u);
    box.repaintHook = nullptr;
    box.repaint();
    EXPECT_EQ(painted.size(), 1u) << "no view, no paint";
}

// A paint failure is caught at the paint itself, so the requesting handler carries on.
TEST_F(PaintBoxTest, AnErrorOfThePaintIsReportedAndTheRequesterCarriesOn) {
    box.repaintHook = [&] { box.paint(canvas); };
    box.OnPaint = [](Canvas&) { throw EInvalidOp(); };
    bool carriedOn = false;
    TButton button("Button1", "Open");
    button.guard = &recorder.guard;
    button.OnClick = [&] {
        box.repaint();
        carriedOn = true;
    };
    button.userClick();
    // The button handler got past repaint(), which shows that the paint error did not reach it.
    EXPECT_TRUE(carriedOn);
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Opération en virgule flottante incorrecte"}));
}

// Steps that each repaint, run as one: a single paint once the outermost
// ends, showing what the steps left, and none when no step asked for one.
TEST_F(PaintBoxTest, RepaintsHeldOverStepsPaintOnceAtTheEnd) {
    int afterRepaints = 0;
    // Counted to show that a held repaint finishes once.
    box.AfterRepaint = [&] { ++afterRepaints; };
    box.repaintHook = [&] { box.paint(canvas); };
    int stateWhenPainted = -1, state = 0;
    box.OnPaint = [&](Canvas&) { stateWhenPainted = state; painted.push_back(&canvas); };
    // Nested holds: only the outermost one paints, once, and it shows the state the last step
    // left.
    box.repaintOnceAfter([&] {
        state = 1;
        box.repaint();
        box.repaintOnceAfter([&] {
            state = 2;
            box.repaint();
        });
        EXPECT_TRUE(painted.empty()) << "an inner hold ends without a paint";
        state = 3;
        box.repaint();
    });
    EXPECT_EQ(painted.size(), 1u);
    EXPECT_EQ(stateWhenPainted, 3);
    EXPECT_EQ(afterRepaints, 1);

    // A hold in which no step asked for a repaint ends without painting.
    box.repaintOnceAfter([] {});
    EXPECT_EQ(painted.size(), 1u) << "no repaint asked, none made";

    // A step that throws: the repaints asked so far are made, the error goes on.
    EXPECT_THROW(box.repaintOnceAfter([&] {
        state = 4;
        box.repaint();
        throw EInvalidOp();
    }),
                 EInvalidOp);
    EXPECT_EQ(painted.size(), 2u);
    EXPECT_EQ(stateWhenPainted, 4);
    box.repaint();
    EXPECT_EQ(painted.size(), 3u) << "repaints are no longer held";
}

// A press needs both a width and a height above zero. 10 by 0 is refused just as 0 by 0 is.
TEST_F(PaintBoxTest, PressesNeedAnArea) {
    std::vector<TPoint> presses;
    box.OnMouseDown = [&](int x, int y) { presses.push_back({x, y}); };
    box.userMouseDown(15, 45);
    box.setSize(0, 0);
    box.userMouseDown(0, 0);
    box.setSize(10, 0);
    box.userMouseDown(0, 0);
    EXPECT_EQ(presses, (std::vector<TPoint>{{15, 45}}));

    box.setSize(10, 10);
    box.OnMouseDown = [](int, int) { throw EZeroDivide(); };
    // An error from the press handler is reported, not thrown.
    box.userMouseDown(1, 1);
    EXPECT_EQ(recorder.messages.size(), 1u);
}

// With no OnDoubleClick, a double click goes to OnMouseDown. Once a handler is set, only that
// handler runs. With no area, neither runs.
TEST_F(PaintBoxTest, ADoubleClickIsOneMorePressUnlessItHasAHandler) {
    std::vector<std::string> seen;
    box.OnMouseDown = [&](int x, int y) { seen.push_back("press " + std::to_string(x) + "," + std::to_string(y)); };
    box.userDoubleClick(3, 4);
    box.OnDoubleClick = [&](int x, int y) { seen.push_back("double " + std::to_string(x) + "," + std::to_string(y)); };
    box.userDoubleClick(5, 6);
    box.setSize(0, 0);
    box.userDoubleClick(7, 8);
    EXPECT_EQ(seen, (std::vector<std::string>{"press 3,4", "double 5,6"}));
}

// ----------------------------------------------------------------- scroll box

class ScrollBoxTest : public ::testing::Test {
protected:
    ScrollBoxTest() {
        content.setParent(&scroll);
        // Client height 50 against content height 130 gives a vertical range of 80.
        scroll.setClientSize(100, 50);
        content.setSize(100, 130);
        scroll.onViewUpdate = [this] { ++viewUpdates; };
    }
    TScrollBox scroll{"ScrollBox1"};
    TPaintBox content{"PaintBox1"};
    int viewUpdates = 0;
};

TEST_F(ScrollBoxTest, LinesMoveEightPixelsWithinTheRange) {
    EXPECT_EQ(scroll.contentHeight(), 130);
    // The content height minus the client height: 130 - 50 = 80.
    EXPECT_EQ(scroll.vertRange(), 80);
    scroll.scrollLineDown();
    EXPECT_EQ(scroll.vertPosition(), 8);
    // After nine moves the position reaches 80. The last three calls cannot move, so they give no
    // view update.
    for (int i = 0; i < 12; ++i) scroll.scrollLineDown();
    EXPECT_EQ(scroll.vertPosition(), 80);
    scroll.scrollLineUp();
    EXPECT_EQ(scroll.vertPosition(), 72);
    for (int i = 0; i < 12; ++i) scroll.scrollLineUp();
    EXPECT_EQ(scroll.vertPosition(), 0);
    // 8, then 16 ... 80 (nine moves), 72, then 64 ... 0 (nine moves).
    EXPECT_EQ(viewUpdates, 1 + 9 + 1 + 9);

    scroll.setVertPosition(-3);
    EXPECT_EQ(scroll.vertPosition(), 0);
    // setVertPosition clamps to 0..range just as line scrolling does.
    scroll.setVertPosition(1000);
    EXPECT_EQ(scroll.vertPosition(), 80);
}

TEST_F(ScrollBoxTest, ThePositionFollowsAShrinkingRange) {
    scroll.setVertPosition(80);
    content.setSize(100, 60);  // a smaller zoom
    // The range shrinks to 60 - 50 = 10, and the position 80 is pulled down to it.
    EXPECT_EQ(scroll.vertPosition(), 10);
    scroll.setClientSize(100, 70);
    // A content of 60 in a client of 70 gives no negative range; the range becomes 0 and so does
    // the position.
    EXPECT_EQ(scroll.vertRange(), 0);
    EXPECT_EQ(scroll.vertPosition(), 0);
    scroll.scrollLineDown();
    EXPECT_EQ(scroll.vertPosition(), 0);

    // A child placed lower extends the content by its offset.
    content.setBounds(0, 20, 100, 60);
    EXPECT_EQ(scroll.contentHeight(), 80);
    // The child's top offset counts: 20 + 60 = 80, minus the client's 70, gives 10.
    EXPECT_EQ(scroll.vertRange(), 10);
}

TEST_F(ScrollBoxTest, TheWheelHandlerDecidesWhetherTheEventIsHandled) {
    ReportRecorder recorder;
    scroll.guard = &recorder.guard;
    // With no wheel handler, the event is reported as not handled.
    EXPECT_FALSE(scroll.userWheel(120, {5, 5}));

    // The client area sits at (1000, 300) on the screen.
    scroll.screenToClient = [](TPoint p) { return TPoint{p.X - 1000, p.Y - 300}; };
    scroll.OnMouseWheel = [this](int delta, TPoint pos, bool& handled) {
        // Handled only when the screen point maps inside the client area.
        handled = scroll.clientPointAt(pos).has_value();
        if (handled) delta > 0 ? scroll.scrollLineUp() : scroll.scrollLineDown();
    };
    EXPECT_TRUE(scroll.userWheel(-120, {1000, 300}));
    // Maps to (99, 49), the last point inside the 100 by 50 client. The handler looks only at the
    // delta's sign, so this is a second line down: position 16.
    EXPECT_TRUE(scroll.userWheel(-1, {1099, 349}));
    EXPECT_EQ(scroll.vertPosition(), 16);
    // These map to (100, 0), (-1, 20) and (50, 50). Each lies outside the client area, so the
    // right and bottom edges are exclusive.
    EXPECT_FALSE(scroll.userWheel(-120, {1100, 300}));
    EXPECT_FALSE(scroll.userWheel(-120, {999, 320}));
    EXPECT_FALSE(scroll.userWheel(-120, {1050, 350}));
    EXPECT_EQ(scroll.vertPosition(), 16);

    scroll.OnMouseWheel = [](int, TPoint, bool& handled) {
        handled = true;
        throw EOverflow();
    };
    // The handled flag that was set still comes back true after the guard has reported the
    // exception.
    EXPECT_TRUE(scroll.userWheel(120, {0, 0}));
    EXPECT_EQ(recorder.messages.size(), 1u);
}

// ---------------------------------------------------------------- open dialog

// Answers every dialog with `answer`, noting where each opened and which dialog it was.
struct AnsweringChooser : FileChooser {
    // Empty means the user cancelled.
    std::optional<std::string> answer;
    std::vector<std::string> openedOn;
    std::vector<const TFileDialog*> shown;
    // Records the dialog and the initial path it was opened on, then gives the same answer to
    // every call.
    std::optional<std::string> chooseFile(const TFileDialog& dialog, const std::string& initial) override {
        shown.push_back(&dialog);
        openedOn.push_back(initial);
        return answer;
    }
};

TEST(OpenPictureDialog, KeepsTheLastAcceptedNameOnCancel) {
    TOpenPictureDialog unshown("OpenPictureDialog1", "Image JPEG|*.jpg;*.jpeg");
    // Without a chooser, execute fails and the name stays empty.
    EXPECT_FALSE(unshown.execute());  // no chooser: nothing can be chosen
    EXPECT_EQ(unshown.fileName(), "");

    AnsweringChooser chooser;
    TOpenPictureDialog dialog("OpenPictureDialog1", "Image JPEG|*.jpg;*.jpeg", &chooser);
    EXPECT_EQ(dialog.filter(), "Image JPEG|*.jpg;*.jpeg");
    std::vector<std::string>& openedOn = chooser.openedOn;
    std::optional<std::string>& answer = chooser.answer;
    answer = "/photos/a.jpg";
    EXPECT_TRUE(dialog.execute());
    EXPECT_EQ(dialog.fileName(), "/photos/a.jpg");

    answer.reset();
    // A cancel returns false and keeps the last accepted name.
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(dialog.fileName(), "/photos/a.jpg");

    answer = "/photos/b.jpeg";
    EXPECT_TRUE(dialog.execute());
    // The first opening had no name. Later openings start on the last accepted name, even after a
    // cancel.
    EXPECT_EQ(openedOn, (std::vector<std::string>{"", "/photos/a.jpg", "/photos/a.jpg"}));
    EXPECT_EQ(dialog.fileName(), "/photos/b.jpeg");
    EXPECT_EQ(chooser.shown, (std::vector<const TFileDialog*>(3, &dialog))) << "the chooser is told which dialog it shows";
}

TEST(OpenPictureDialog, OpensInItsFolderWhenTheNameHasNoneAndFollowsTheFileAccepted) {
    AnsweringChooser chooser;
    TSaveDialog dialog("SaveResultsDialog", "CSV|*.csv", &chooser);
    std::vector<std::string>& openedOn = chooser.openedOn;
    std::optional<std::string>& answer = chooser.answer;
    dialog.setFolder("/kept");
    // With a folder and no name, the initial path is the folder with a trailing "/".
    dialog.execute();                      // nothing named: the folder alone
    dialog.setFileName("photo.csv");
    dialog.execute();                      // a bare name: in the folder
    dialog.setFileName("/pictures/photo.csv");
    dialog.execute();                      // a name with its own folder wins
    EXPECT_EQ(openedOn, (std::vector<std::string>{"/kept/", "/kept/photo.csv", "/pictures/photo.csv"}));
    EXPECT_EQ(dialog.folder(), "/kept") << "cancelled: the folder stays";

    answer = "/out/results.csv";
    ASSERT_TRUE(dialog.execute());
    // The folder becomes the accepted file's directory.
    EXPECT_EQ(dialog.folder(), "/out");
    answer = "/top.csv";
    ASSERT_TRUE(dialog.execute());
    // A file at the root leaves "/" as the folder, not an empty string.
    EXPECT_EQ(dialog.folder(), "/");
    dialog.setFileName("next.csv");
    dialog.execute();
    // Joined with the root folder, the bare name gives "/next.csv" and no doubled slash.
    EXPECT_EQ(openedOn.back(), "/next.csv");
}

TEST(UserActionGuard, RunsItsAfterActionHookAfterEveryActionHoweverItEnded) {
    struct Seen : ErrorReport {
        std::vector<std::string> seen;
        void reportError(const std::string& m) override { seen.push_back("report " + m); }
    } report;
    std::vector<std::string>& seen = report.seen;
    UserActionGuard guard(report);
    // A hook that always throws; its exception is neither reported nor allowed to escape.
    guard.afterAction = [&] {
        seen.push_back("after");
        throw std::runtime_error("dropped");
    };
    guard.run([&] { seen.push_back("action"); });
    guard.run([] { throw std::runtime_error("failed"); });
    // The hook runs after each action. For a failed action it runs after the report. "dropped"
    // never appears.
    EXPECT_EQ(seen, (std::vector<std::string>{"action", "after", "report failed", "after"}));
}

// ----------------------------------------------------------- shared behaviour

TEST(ControlTree, LinksParentsAndChildrenAndSurvivesEitherDestroyedFirst) {
    // setParent links both ways, and the destruction of either end undoes the link.
    TPanel panel("Panel1");
    {
        TLabel label("Label4", "Mesure :");
        label.setParent(&panel);
        EXPECT_EQ(label.parent(), &panel);
        EXPECT_EQ(panel.children(), (std::vector<Control*>{&label}));
    }
    // The destroyed label removed itself from the panel's children.
    EXPECT_TRUE(panel.children().empty());

    TLabel orphan("Label1", "Zoom :");
    {
        TGroupBox box("GroupBox1", "Echelle");
        orphan.setParent(&box);
    }
    // The destroyed box cleared its child's parent pointer.
    EXPECT_EQ(orphan.parent(), nullptr);
}

TEST(ControlView, IsToldOfEveryVisibleChangeAndNothingElse) {
    TLabel label("Label4", "Mesure :");
    TButton button("Button1", "Ouvrir une image");
    int updates = 0;
    label.onViewUpdate = [&] { ++updates; };
    button.onViewUpdate = [&] { ++updates; };
    label.setCaption("Mesure :");
    // These match the caption and the zero bounds the label already has, so no update is counted.
    label.setBounds(0, 0, 0, 0);
    EXPECT_EQ(updates, 0);
    label.setCaption("Metric : ");
    label.setBounds(32, 80, 61, 19);
    button.setCaption("Open an image");
    // Two updates for the label and one for the button.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(label.caption(), "Metric : ");
    EXPECT_EQ(label.left(), 32);
    EXPECT_EQ(label.top(), 80);
    EXPECT_EQ(label.width(), 61);
    EXPECT_EQ(label.height(), 19);
    // Negative sizes become 0, and the moved left and top make this a fourth update.
    label.setBounds(1, 1, -5, -5);
    EXPECT_EQ(label.width(), 0);
    EXPECT_EQ(label.height(), 0);

    TRadioButton radio("RadioButton1", "Echelle en DPI", true);
    TRadioGroup group("RadioGroup2", "Langue", {"Français", "Anglais"}, 1);
    radio.onViewUpdate = [&] { ++updates; };
    group.onViewUpdate = [&] { ++updates; };
    radio.setCaption("Scale in DPI");
    group.setCaption("Language");
    group.setItemIndex(1);
    // Radio caption fifth, group caption sixth; setItemIndex(1) is the current item and adds
    // nothing.
    EXPECT_EQ(updates, 6);
}

TEST(UserActionGuardTest, CatchesEveryErrorAndReportsItsText) {
    ReportRecorder recorder;
    recorder.guard.run([] { throw EJpegError(53); });
    recorder.guard.run([] { throw std::runtime_error("abc"); });
    // A thrown value that is no exception at all is also caught and reported as "Exception
    // inconnue".
    recorder.guard.run([] { throw 42; });
    bool ran = false;
    // After three failures the guard still runs the next action.
    recorder.guard.run([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Erreur JPEG #53", "abc", "Exception inconnue"}));

    // Without a report, and with a failing one, nothing escapes either.
    UserActionGuard bare;
    EXPECT_NO_THROW(bare.run([] { throw EZeroDivide(); }));
    struct Failing : ErrorReport {
        void reportError(const std::string&) override { throw std::logic_error("report failed"); }
    } failing;
    UserActionGuard failingReport(failing);
    // An exception from the report itself does not escape run either.
    EXPECT_NO_THROW(failingReport.run([] { throw EZeroDivide(); }));

    // A control without a guard of its own still catches.
    TButton button("Button2", "Reset");
    button.OnClick = [] { throw EOutOfMemory(); };
    // A button with no guard assigned still catches its handler's error.
    EXPECT_NO_THROW(button.userClick());
}

// A full stop is added when the last byte compares above "." and is skipped when it is "." or
// below. The trailing multi-byte "é" still gets one. An empty message stays empty.
TEST(ErrorReportText, AddsAFullStopUnlessTheMessageEndsAtOrBelowIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"Division par zéro en virgule flottante", "Division par zéro en virgule flottante."},
        {"Erreur JPEG #53", "Erreur JPEG #53."},
        {"abc.", "abc."},
        {"abc ", "abc "},
        {"abc-", "abc-"},                    // "-" is below "."
        {"abc\n", "abc\n"},
        {"abc/", "abc/."},                   // "/" is above "."
        {"Impossible d'ouvrir le fichier \"/a b\". No such file or directory",
         "Impossible d'ouvrir le fichier \"/a b\". No such file or directory."},
        {"prêt à l'échelle é", "prêt à l'échelle é."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(errorReportText(c.message), c.shown) << c.message;
}

// The title takes the last path part and cuts it at its first dot; dots in directory names do not
// count. The first character stays as written and the rest is lowercased. A name starting with a
// dot, or a path ending in "/", gives an empty title. "É" is kept whole as the first character,
// and a later "É" is lowercased to "é".
TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotInLowerCaseAfterTheFirstCharacter) {
    struct Case {
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"/usr/bin/TOLVARA.exe", "Tolvara"},
        {"tolvara", "tolvara"},
        {"/opt/Tol.Vara/TolVARA", "Tolvara"},
        {"build/c/src/tOLVARA.debug.bin", "tolvara"},
        {"./TOLVARA", "Tolvara"},
        {"/usr/bin/.hidden", ""},
        {"/usr/bin/", ""},
        {"", ""},
        {"/x/ÉCHELLE.exe", "Échelle"},
        {"/x/MESURÉ", "Mesuré"},
    };
    for (const Case& c : cases) EXPECT_EQ(applicationTitle(c.path), c.title) << c.path;
}

}  // namespace
}  // namespace tolvara
