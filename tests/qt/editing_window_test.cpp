// Editing the results drawn on the picture through the Qt window, with the
// mouse and the keys as the desktop sends them: a drag of each kind of point
// seen in the table, the labels and the view's pixels; a calibration's end;
// the picture's edges, Shift, another picture; selection, keys and redo.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal_separator.h"
#include "support/jpeg_writer.h"
#include "tests/qt/test_window.h"
#include "ui/form/unit1.h"
#include "ui/qt/radio_group_widget.h"
#include "view/handles.h"

namespace tolvara {
namespace {

using testing::JpegRecipe;
using testing::TempDir;

QRgb qrgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The colour at (x, y) or a pixel next to it: a line 2 pixels wide lies on
// one side or the other of its centre.
bool colourAround(const QImage& image, QPoint p, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(p.x() + dx, p.y() + dy) && near(image.pixel(p.x() + dx, p.y() + dy), colour, 8))
                return true;
    return false;
}

// A number text as the window writes it: with the desktop's separator.
QString num(const char* text) {
    return QString::fromUtf8(text).replace(QLatin1Char('.'), QString::fromStdString(decimalSeparator()));
}

// A dark blue picture: the marks' orange, cyan and white stand out on it.
std::uint32_t darkBlue(int, int) { return 0x101040u; }

class EditingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TestWindow>(session);
        window->answer(form().OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
        open(writePicture("photo.jpg"));
        form().TrackBar1.userMoveTo(100);
    }
    void TearDown() override { window.reset(); }

    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // 400 x 300 pixels at 254 DPI: 0.1 mm per pixel.
    std::string writePicture(const std::string& name) {
        JpegRecipe recipe;
        recipe.width = 400;
        recipe.height = 300;
        recipe.quality = 95;
        recipe.xDensity = recipe.yDensity = 254;
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(recipe, darkBlue));
        return path;
    }
    void open(const std::string& path) {
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
        ASSERT_FALSE(form().openingInProgress()) << "the picture decodes in 10 s";
    }
    void selectMode(int index) {
        QTest::mouseClick(child<RadioGroupWidget>("RadioGroup1")->buttons().at(index), Qt::LeftButton);
    }
    QWidget* viewWidget() { return child("PaintBox1"); }
    void press(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(viewWidget(), Qt::LeftButton, modifiers, p);
    }
    void presses(const std::vector<QPoint>& points) {
        for (QPoint p : points) press(p);
    }
    void showOnPicture() { QTest::mouseClick(child<QPushButton>("ShowResultsButton"), Qt::LeftButton); }
    // The button pressed at `from`, moved through `steps` and released at the last.
    void dragStart(QPoint from) { QTest::mousePress(viewWidget(), Qt::LeftButton, Qt::NoModifier, from); }
    void dragOn(QPoint to) { QTest::mouseMove(viewWidget(), to); }
    void dragEnd(QPoint at) { QTest::mouseRelease(viewWidget(), Qt::LeftButton, Qt::NoModifier, at); }
    void drag(QPoint from, QPoint to) {
        dragStart(from);
        dragOn((from + to) / 2);
        dragOn(to);
        dragEnd(to);
    }
    QString cell(int row, int column) {
        return child<QTableView>("ResultsTable")->model()->index(row, column).data().toString();
    }
    int rowCount() { return child<QTableView>("ResultsTable")->model()->rowCount(); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    QImage view() { return viewWidget()->grab().toImage(); }
    std::vector<int> selectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& i : child<QTableView>("ResultsTable")->selectionModel()->selectedRows())
            rows.push_back(i.row());
        return rows;
    }

    TempDir dir;
    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
    std::optional<std::string> chosenFile;
};

struct DragCase {
    const char* name;
    int mode;
    std::vector<QPoint> presses;  // at 100 %: view pixels are picture pixels
    // The mode chosen next, so that the red marks of the measurement in
    // progress leave the row's own drawing in sight.
    int thenMode;
    QPoint from, to;
    QString points, value;
    const char* label;       // the label that reports the row
    QString labelText;
    QPoint onOldLine;        // a pixel of the drawing before, away from the one after
    QPoint onNewLine;
};

TEST_F(EditingWindowTest, EachKindOfPointDragsWithItsRowItsLabelsAndItsDrawing) {
    const DragCase cases[] = {
        {"a segment's end", kSegmentMode, {{10, 20}, {310, 20}}, kAngleMode, {310, 20}, {310, 120}, "(10, 20) (310, 120)",
         num("31.62"), "Label4", num("Metric : 31.62 mm"), {250, 20}, {160, 70}},
        {"an angle's vertex", kAngleMode, {{110, 150}, {10, 150}, {10, 250}}, kSegmentMode, {10, 150}, {10, 50},
         "(110, 150) (10, 50) (10, 250)", "45", "Label4", QString::fromUtf8("Metric : 45°"), {60, 150}, {60, 100}},
        {"a chain's middle point", kSegmentsMode, {{200, 100}, {380, 100}, {380, 200}}, kSegmentMode, {380, 100}, {380, 50},
         "(200, 100) (380, 50) (380, 200)", num("33.68"), "Label4", num("Metric : 33.68 mm"), {300, 100}, {290, 75}},
        {"a calibration's end", kManualScaleMode, {{200, 280}, {300, 280}}, kSegmentMode, {300, 280}, {250, 240},
         "(200, 280) (250, 240)", num("6.4"), "Label3", num(" mm / 64.03 = 6.4 pixels / mm"), {280, 280}, {225, 260}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        form().ClearResultsButton.userClick();
        selectMode(c.mode);
        presses(c.presses);
        // A chain is finished once the next one starts: Enter says so.
        if (c.mode == kSegmentsMode) QTest::keyClick(viewWidget(), Qt::Key_Return);
        selectMode(c.thenMode);
        if (!form().ShowResultsButton.down()) showOnPicture();
        ASSERT_EQ(rowCount(), 1);
        const QString valueBefore = cell(0, 2);
        const QString pointsBefore = cell(0, 7);
        const QRgb result = qrgb(kResultColor);
        ASSERT_TRUE(colourAround(view(), c.onOldLine, result));

        dragStart(c.from);
        dragOn((c.from + c.to) / 2);
        // On the way: the row and the drawing follow the pointer.
        EXPECT_NE(cell(0, 7), pointsBefore);
        EXPECT_NE(cell(0, 2), valueBefore);
        dragOn(c.to);
        EXPECT_EQ(cell(0, 7), c.points);
        EXPECT_EQ(cell(0, 2), c.value);
        dragEnd(c.to);
        EXPECT_EQ(cell(0, 7), c.points);
        EXPECT_EQ(cell(0, 2), c.value);
        EXPECT_EQ(label(c.label), c.labelText);
        EXPECT_EQ(rowCount(), 1) << "no point placed";
        const QImage shown = view();
        EXPECT_TRUE(colourAround(shown, c.onNewLine, result));
        EXPECT_FALSE(colourAround(shown, c.onOldLine, result));
        // The handle under the pointer: a white square.
        EXPECT_TRUE(near(shown.pixel(c.to), qRgb(255, 255, 255), 8));
        EXPECT_TRUE(near(shown.pixel(c.to + QPoint(2, 2)), qRgb(255, 255, 255), 8));
        // Its label on the picture reports the new value.
        const std::vector<ResultMark> marks = form().shownResultMarks();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NE(marks[0].label.find(c.value.toStdString()), std::string::npos) << marks[0].label;
        EXPECT_EQ(viewWidget()->cursor().shape(), Qt::SizeAllCursor);
    }
}

TEST_F(EditingWindowTest, ACalibrationsEndMovesTheRowsUnderItAsTheScaleInForceOrNot) {
    for (const bool inForce : {true, false}) {
        SCOPED_TRACE(inForce ? "in force" : "the DPI scale in force");
        form().ClearResultsButton.userClick();
        QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
        presses({{10, 10}, {10, 110}});  // 10 mm at the file's density
        selectMode(kManualScaleMode);
        presses({{100, 200}, {200, 200}});  // 10 mm over 100 pixels: the same 0.1 mm
        selectMode(kSegmentMode);
        presses({{300, 10}, {300, 60}});  // 5 mm
        ASSERT_EQ(rowCount(), 3);
        if (!inForce) QTest::mouseClick(child<QRadioButton>("RadioButton1"), Qt::LeftButton);
        const QString label3 = label("Label3");
        if (!form().ShowResultsButton.down()) showOnPicture();
        drag({200, 200}, {150, 200});  // 10 mm over 50 pixels: 0.2 mm per pixel
        EXPECT_EQ(cell(0, 2), "10") << "measured under the file's density";
        EXPECT_EQ(cell(1, 2), "5");
        EXPECT_EQ(cell(1, 5), "Manual scale: 10 mm over 50 pixels");
        EXPECT_EQ(cell(2, 2), "10");
        EXPECT_EQ(cell(2, 4), num("0.2"));
        // The DPI button wrote the result label afresh.
        EXPECT_EQ(label("Label4"), inForce ? QString("Metric : 10 mm") : QString());
        EXPECT_EQ(label("Label3"), inForce ? QString(" mm / 50 = 5 pixels / mm") : label3);
        presses({{50, 250}, {50, 290}});
        EXPECT_EQ(cell(3, 2), inForce ? "8" : "4");
    }
}

TEST_F(EditingWindowTest, ADragBeyondThePictureStopsOnItsEdge) {
    presses({{10, 20}, {310, 20}});
    showOnPicture();
    QTest::mouseClick(child<QPushButton>("LoupeButton"), Qt::LeftButton);
    dragStart({310, 20});
    // The loupe follows the pointer while it is over the picture.
    dragOn({350, 40});
    EXPECT_TRUE(form().Loupe.visible());
    EXPECT_EQ(form().Loupe.centre(), (TPoint{350, 40}));
    EXPECT_EQ(cell(0, 7), "(10, 20) (350, 40)");
    dragOn({450, 20});
    dragOn({600, -40});
    EXPECT_EQ(cell(0, 7), "(10, 20) (399, 0)");
    dragEnd({600, -40});
    EXPECT_EQ(cell(0, 7), "(10, 20) (399, 0)");
    // The copy and the drawing say the same.
    // The points, then the empty details of a segment.
    EXPECT_NE(form().ResultsTable.userCopy({}).find("\t(10, 20) (399, 0)\t\n"), std::string::npos);
    EXPECT_EQ(form().shownResultMarks().at(0).points, (std::vector<TPoint>{{10, 20}, {399, 0}}));
    // Back inside and undone: one step for the whole drag.
    QTest::keyClick(viewWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 7), "(10, 20) (310, 20)");
    EXPECT_EQ(label("Label4"), "Metric : 30 mm");
}

TEST_F(EditingWindowTest, WithShiftOrOverAnotherPicturesRowAPressIsOneOfTheMode) {
    presses({{10, 20}, {310, 20}});
    showOnPicture();
    press({310, 20}, Qt::ShiftModifier);
    EXPECT_EQ(session.state().debut, (TPoint{310, 20}));
    press({310, 220}, Qt::ShiftModifier);
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(cell(1, 7), "(310, 20) (310, 220)") << "a new segment from the first one's end";
    EXPECT_EQ(cell(0, 7), "(10, 20) (310, 20)");

    // The rows of photo.jpg have no handles over another picture.
    open(writePicture("other.jpg"));
    form().TrackBar1.userMoveTo(100);
    QTest::mouseMove(viewWidget(), {310, 20});
    EXPECT_NE(viewWidget()->cursor().shape(), Qt::SizeAllCursor);
    drag({310, 20}, {100, 100});
    EXPECT_EQ(cell(0, 7), "(10, 20) (310, 20)");
    EXPECT_EQ(cell(1, 7), "(310, 20) (310, 220)");
    EXPECT_EQ(session.state().debut, (TPoint{310, 20})) << "a segment started";
    press({100, 100});
    ASSERT_EQ(rowCount(), 3) << "a segment measured on other.jpg";
    EXPECT_EQ(cell(2, 7), "(310, 20) (100, 100)");
}

TEST_F(EditingWindowTest, TheMeasurementInProgressHasNoHandles) {
    selectMode(kSegmentsMode);
    presses({{10, 20}, {110, 20}});
    showOnPicture();
    QTest::mouseMove(viewWidget(), {110, 20});
    EXPECT_NE(viewWidget()->cursor().shape(), Qt::SizeAllCursor);
    press({110, 20});
    EXPECT_EQ(cell(0, 7), "(10, 20) (110, 20) (110, 20)") << "the chain goes on";
    // Another mode: the chain is finished, and its points are handles.
    selectMode(kSegmentMode);
    QTest::mouseMove(viewWidget(), {12, 22});
    EXPECT_EQ(viewWidget()->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(viewWidget(), {40, 40});
    EXPECT_NE(viewWidget()->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(EditingWindowTest, AClickSelectsAHandleThatTheKeysMoveDeleteAndRedo) {
    presses({{10, 20}, {310, 20}, {10, 120}, {310, 120}});
    showOnPicture();
    press({308, 118});
    EXPECT_EQ(rowCount(), 2) << "no point placed";
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_EQ(cell(1, 7), "(10, 120) (310, 120)");
    EXPECT_TRUE(near(view().pixel(310, 120), qrgb(kSelectedResultColor), 8)) << "the selected handle";

    QTest::keyClick(viewWidget(), Qt::Key_Right);
    EXPECT_EQ(cell(1, 7), "(10, 120) (311, 120)");
    QTest::keyClick(viewWidget(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(cell(1, 7), "(10, 120) (311, 110)");
    EXPECT_EQ(selectedRows(), std::vector<int>{1}) << "the row stays selected";
    // Whichever control has the keyboard, but a text field.
    child("TrackBar1")->setFocus();
    QTest::keyClick(child("TrackBar1"), Qt::Key_Left);
    EXPECT_EQ(cell(1, 7), "(10, 120) (310, 110)");
    EXPECT_EQ(form().TrackBar1.position(), 100);
    QWidget* spin = child("SpinEdit3");
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(cell(1, 7), "(10, 120) (310, 110)");
    EXPECT_EQ(form().SpinEdit3.value(), 4) << "the spin edit's own Up";
    viewWidget()->setFocus();

    // Each key a step: undone one at a time, redone by either key.
    QTest::keyClick(viewWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 7), "(10, 120) (311, 110)");
    QTest::keyClick(viewWidget(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(viewWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 7), "(10, 120) (310, 120)");
    EXPECT_EQ(label("Label4"), "Metric : 30 mm");
    QTest::keyClick(viewWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(1, 7), "(10, 120) (311, 120)");
    EXPECT_EQ(label("Label4"), num("Metric : 30.1 mm"));
    QTest::keyClick(viewWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cell(1, 7), "(10, 120) (311, 110)");
    EXPECT_EQ(label("Label4"), num("Metric : 30.12 mm"));

    // Escape drops the selection: the arrows are the controls' own again.
    QTest::keyClick(viewWidget(), Qt::Key_Escape);
    EXPECT_TRUE(selectedRows().empty());
    QTest::keyClick(viewWidget(), Qt::Key_Right);
    EXPECT_EQ(cell(1, 7), "(10, 120) (311, 110)");

    // Delete on the view removes the selected measurement.
    press({10, 20});
    ASSERT_EQ(selectedRows(), std::vector<int>{0});
    QTest::keyClick(viewWidget(), Qt::Key_Delete);
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "2");
    QTest::keyClick(viewWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rowCount(), 2);
}

// The table follows a drag row by row: its columns widen for longer texts,
// and its selection stays the control's.
TEST_F(EditingWindowTest, TheTableWidensItsColumnsForTheRowDragged) {
    selectMode(kSegmentsMode);
    presses({{10, 20}, {19, 20}, {28, 20}});
    selectMode(kSegmentMode);
    presses({{10, 220}, {19, 220}});
    showOnPicture();
    auto* table = child<QTableView>("ResultsTable");
    const int valueWidth = table->columnWidth(2), pointsWidth = table->columnWidth(7);
    drag({19, 20}, {390, 290});
    EXPECT_EQ(cell(0, 7), "(10, 20) (390, 290) (28, 20)");
    EXPECT_GT(table->columnWidth(7), pointsWidth);
    auto wanted = [&](int column) { return table->sizeHintForIndex(table->model()->index(0, column)).width(); };
    EXPECT_GE(table->columnWidth(7), wanted(7));
    EXPECT_GE(table->columnWidth(2), std::max(valueWidth, wanted(2)));
    EXPECT_TRUE(selectedRows().empty()) << "a drag selects nothing";
    press({10, 220});
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    drag({10, 220}, {10, 200});
    EXPECT_EQ(selectedRows(), std::vector<int>{1}) << "the selected handle's row";
}

}  // namespace
}  // namespace tolvara
