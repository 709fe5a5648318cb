#pragma once
// A window of plain controls on a fake desktop, activated, whose paints,
// error reports and open dialog are recorded; and the comparison of two such windows, for the tests
// of what an action must leave as if it had never happened.
#include <optional>
#include <string>
#include <vector>

#include "support/fake_desktop.h"
#include "support/recording_canvas.h"
#include "ui/form/unit1.h"

namespace tolvara::testing {

struct RecordedWindow {
    RecordedWindow();
    RecordedWindow(const RecordedWindow&) = delete;
    RecordedWindow& operator=(const RecordedWindow&) = delete;

    // A press on the view, at view pixels.
    void press(int x, int y) { f.PaintBox1.userMouseDown(x, y); }
    // What one paint of the view draws, one line per shape, its pen colour
    // and width included, and the size of a picture drawn.
    std::vector<std::string> paint();

    MeasureSession session;
    FakeDesktop desktop;
    TForm1 f{session, desktop};
    RecordingCanvas canvas;
    RepaintRecorder repaints{f.PaintBox1, canvas};
    std::vector<std::string> errors;
    // The open dialog's answer (none: cancelled); the file is removed as it
    // is chosen when deleteOnChoosing; where the dialog last started.
    std::optional<std::string> chosen;
    bool deleteOnChoosing = false;
    std::optional<std::string> dialogStart;
};

// Expects the two windows to show the same, and to measure alike: the
// measurement state and the scale's source, the fields' texts, the labels the
// handlers write, the scale buttons, the mode, the zoom, the view's size,
// picture and drawing, and the results table.
void expectSameWindow(RecordedWindow& actual, RecordedWindow& expected, const std::string& what);

}  // namespace tolvara::testing
