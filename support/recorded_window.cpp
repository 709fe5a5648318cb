/*
 * Builds a test window around TForm1 on a fake desktop. The constructor binds the recording canvas
 * to the paint box's pen, collects error reports and scripts the open dialog before activating the
 * form. paint restarts the recording, repaints through the RepaintRecorder hook, and prints the
 * shapes drawn. expectSameWindow compares two windows field by field, including the printed paint
 * of each. Because paint resets each canvas's recording, both windows are changed by the
 * comparison.
 */
#include "support/recorded_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <utility>

namespace tolvara::testing {

RecordedWindow::RecordedWindow() {
    canvas.keepPenIn(f.PaintBox1.pen());
    // The handlers capture this, which is why the window is neither copyable nor assignable.
    desktop.report = [this](const std::string& m) { errors.push_back(m); };
    desktop.answer(f.OpenPictureDialog1, [this](const std::string& initial) -> std::optional<std::string> {
        dialogStart = initial;
        // The file is removed before its path is returned. This way the form receives a chosen
        // path that no longer exists.
        if (chosen && deleteOnChoosing) ::unlink(chosen->c_str());
        return chosen;
    });
    // Activation comes last, so any report or dialog it triggers is already recorded.
    f.userActivate();
}

std::vector<std::string> RecordedWindow::paint() {
    // beginPaint drops earlier calls, so only this paint's calls are listed.
    canvas.beginPaint();
    f.PaintBox1.repaint();
    std::vector<std::string> lines;
    for (const CanvasCall& c : canvas.drawn()) {
        std::ostringstream line;
        // Each shape becomes one line, with the op as its integer value. For example, "2 10,20
        // 30,40 pen 255/0/0 x2" is followed by the picture's size or the row count when present.
        line << static_cast<int>(c.op) << " " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " pen "
             << int(c.pen.color.r) << "/" << int(c.pen.color.g) << "/" << int(c.pen.color.b) << " x" << c.pen.width;
        if (c.bitmap) line << " picture " << c.bitmap->width() << "x" << c.bitmap->height();
        if (c.rows >= 0) line << " rows " << c.rows;
        lines.push_back(line.str());
    }
    return lines;
}

void expectSameWindow(RecordedWindow& actual, RecordedWindow& expected, const std::string& what) {
    EXPECT_TRUE(actual.session.state() == expected.session.state()) << what << ": measurement state";
    EXPECT_EQ(actual.session.state().echelle, expected.session.state().echelle) << what;
    EXPECT_EQ(actual.session.state().segments.size(), expected.session.state().segments.size()) << what;
    EXPECT_TRUE(actual.f.session.scale() == expected.f.session.scale()) << what << ": scale in force";
    for (auto [a, e] : {std::pair{&actual.f.SpinEdit1, &expected.f.SpinEdit1}, {&actual.f.SpinEdit2, &expected.f.SpinEdit2},
                        {&actual.f.SpinEdit3, &expected.f.SpinEdit3}})
        EXPECT_EQ(a->text(), e->text()) << what << ": " << a->name();
    for (auto [a, e] : {std::pair{&actual.f.Label1, &expected.f.Label1}, {&actual.f.Label3, &expected.f.Label3},
                        {&actual.f.Label4, &expected.f.Label4}})
        EXPECT_EQ(a->caption(), e->caption()) << what << ": " << a->name();
    EXPECT_EQ(actual.f.RadioButton1.checked(), expected.f.RadioButton1.checked()) << what;
    EXPECT_EQ(actual.f.RadioButton2.checked(), expected.f.RadioButton2.checked()) << what;
    EXPECT_EQ(actual.f.RadioGroup1.itemIndex(), expected.f.RadioGroup1.itemIndex()) << what;
    EXPECT_EQ(actual.f.TrackBar1.position(), expected.f.TrackBar1.position()) << what;
    EXPECT_EQ(actual.f.PaintBox1.width(), expected.f.PaintBox1.width()) << what;
    EXPECT_EQ(actual.f.PaintBox1.height(), expected.f.PaintBox1.height()) << what;
    const Bitmap& a = actual.session.bitmap();
    const Bitmap& e = expected.session.bitmap();
    EXPECT_EQ(a.width(), e.width()) << what;
    EXPECT_EQ(a.height(), e.height()) << what;
    // Pixels are compared only when the sizes match, so pixel never reads outside the smaller
    // bitmap. A size mismatch has already failed above.
    if (a.width() == e.width() && a.height() == e.height()) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != e.pixel(x, y);
        EXPECT_EQ(differing, 0) << what << ": pixels of the picture";
    }
    // Paints both windows now. This is why the parameters are not const.
    EXPECT_EQ(actual.paint(), expected.paint()) << what << ": the drawing";
    EXPECT_EQ(actual.f.ResultsTable.cells(), expected.f.ResultsTable.cells()) << what << ": results shown";
    EXPECT_TRUE(actual.f.session.results() == expected.f.session.results()) << what << ": results kept";
}

}  // namespace tolvara::testing
