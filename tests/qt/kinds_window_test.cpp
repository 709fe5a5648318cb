// Area, Count and Circle through the Qt window with real events: presses, a
// double-click, Enter and the first corner closing an outline, Ctrl+Z; the
// table, the copy and the CSV's last field; the drawings' pixels on the view,
// on the picture and in an exported picture. Run under C and comma locales.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal_separator.h"
#include "measure/results.h"
#include "support/jpeg_writer.h"
#include "ui/form/unit1.h"
#include "tests/qt/test_window.h"
#include "ui/qt/radio_group_widget.h"

namespace tolvara {
namespace {

using testing::JpegRecipe;
using testing::TempDir;

// Dark and blue-free, so that the marks' red and blue stand out.
std::uint32_t patternOf(int x, int y) {
    // Red comes from x/8 and green from y/4, each kept to 6 bits (0 to 63), and blue is always 0,
    // so every pixel stays dark; e.g. (100, 50) gives red 12, green 12, i.e. 0x0C0C00.
    return static_cast<std::uint32_t>((x / 8) & 0x3f) << 16 | static_cast<std::uint32_t>((y / 4) & 0x3f) << 8;
}

QRgb qrgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

bool near(QRgb a, QRgb b, int tolerance) {
    // Compares each channel within the tolerance and ignores alpha.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// `text` with the desktop's decimal separator in place of ".".
QString local(std::string text) {
    const std::string& separator = decimalSeparator();
    // The search resumes after the inserted separator, so it is never scanned again; "34.14" under
    // a comma separator becomes "34,14".
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
        text.replace(at, 1, separator);
    return QString::fromStdString(text);
}

// Like the other window fixtures, but the two save dialogs are also answered with saveAs, every
// test starts on a 600 x 500 picture at 254 DPI and zoom 100 (so a press at (x, y) is picture
// pixel (x, y)), and any message box fails the test in TearDown.
class KindsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TestWindow>(session);
        window->answer(form().OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
        window->answer(form().SavePictureDialog, [this](const std::string&) { return saveAs; });
        window->answer(form().SaveResultsDialog, [this](const std::string&) { return saveAs; });
        // Every 5 ms, any visible modal message box has its text kept and is closed with OK.
        QObject::connect(&boxTimer, &QTimer::timeout, &boxTimer, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            reports.push_back(box->text());
            box->button(QMessageBox::Ok)->click();
        });
        boxTimer.start(5);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The results table is shown before the picture opens, so rows() and cell() have a visible
        // table to read.
        QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
        // 254 DPI: a tenth of a millimetre per pixel.
        open(writePicture("photo.jpg", 600, 500, 254));
        form().TrackBar1.userMoveTo(100);
    }
    void TearDown() override {
        // Every test fails if any message box appeared while it ran.
        EXPECT_TRUE(reports.empty());
        window.reset();
    }

    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::string writePicture(const std::string& name, int width, int height, int dpi) {
        JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.quality = 95;
        recipe.xDensity = recipe.yDensity = dpi;
        const std::string path = dir.file(name);
        // The pixels come from patternOf, so drawn marks can be told from the picture by colour.
        testing::writeFile(path, testing::makeJpeg(recipe, patternOf));
        return path;
    }
    void open(const std::string& path) {
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
        ASSERT_FALSE(form().openingInProgress()) << "the picture decodes in 10 s";
    }
    QRadioButton* modeItem(int index) { return child<RadioGroupWidget>("RadioGroup1")->buttons().at(index); }
    void selectMode(int index) { QTest::mouseClick(modeItem(index), Qt::LeftButton); }
    QWidget* paintBox() { return child("PaintBox1"); }
    void press(int x, int y) { QTest::mouseClick(paintBox(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void doubleClick(int x, int y) { QTest::mouseDClick(paintBox(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(paintBox(), k, modifiers); }
    void undo() { QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); }
    QString label4() { return child<QLabel>("Label4")->text(); }
    QTableView* table() { return child<QTableView>("ResultsTable"); }
    int rows() { return table()->model()->rowCount(); }
    QString cell(int row, int column) { return table()->model()->index(row, column).data().toString(); }
    QImage view() { return paintBox()->grab().toImage(); }
    // Looks in the 3 × 3 neighbourhood and skips pixels outside the image, so a line landing one
    // pixel off still matches.
    static bool colourAround(const QImage& image, int x, int y, QRgb colour, int tolerance = 8) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(x + dx, y + dy) && near(image.pixel(x + dx, y + dy), colour, tolerance)) return true;
        return false;
    }

    // Column indexes of the results table; column 0 holds the row's number and column 4 the length
    // per pixel.
    static constexpr int kMode = 1, kValue = 2, kUnit = 3, kPoints = 7, kDetails = 8;

    TempDir dir;
    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
    std::optional<std::string> chosenFile;
    std::optional<std::string> saveAs;
    QTimer boxTimer;
    std::vector<QString> reports;
};

TEST_F(KindsWindowTest, TheModeGroupNamesTheNewKindsInBothLanguages) {
    const char* english[] = {"Area", "Count", "Circle"};
    const char* french[] = {"Surface", "Comptage", "Cercle"};
    // The new kinds are items 4 to 6, after the four existing modes.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(modeItem(4 + i)->text(), english[i]);
    EXPECT_EQ(modeItem(3)->text(), "Manual scale") << "the first four keep their places";
    QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(0), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(modeItem(4 + i)->text(), QString::fromUtf8(french[i]));
    selectMode(6);
    EXPECT_EQ(form().RadioGroup1.itemIndex(), kCircleMode);
    EXPECT_TRUE(modeItem(6)->isChecked());
}

TEST_F(KindsWindowTest, AnOutlineClosesOnItsFirstCornerByADoubleClickOrByEnter) {
    selectMode(4);
    const QRgb red = qrgb(kRed), blue = qrgb(kBlue);
    for (QPoint p : {QPoint(100, 50), QPoint(500, 50), QPoint(500, 350), QPoint(100, 350)}) press(p.x(), p.y());
    EXPECT_EQ(rows(), 0) << "no row before the outline closes";
    QImage shown = view();
    EXPECT_TRUE(colourAround(shown, 300, 50, blue)) << "a side";
    EXPECT_TRUE(colourAround(shown, 500, 200, blue)) << "a side";
    EXPECT_TRUE(colourAround(shown, 100, 50, red)) << "a corner";
    // The closing side, from (100, 350) back to (100, 50), is not drawn before the close.
    EXPECT_FALSE(colourAround(shown, 100, 200, blue)) << "not closed yet";

    // On the first corner's circle: the close.
    press(102, 51);
    // 400 × 300 px at 0.1 mm per pixel is 40 × 30 mm: 1200 mm² and a perimeter of 2 × (40 + 30) =
    // 140 mm.
    EXPECT_EQ(label4(), QString::fromUtf8("Metric : 1200 mm²; perimeter 140 mm"));
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, kMode), "Area");
    EXPECT_EQ(cell(0, kValue), "1200");
    EXPECT_EQ(cell(0, kUnit), QString::fromUtf8("mm²"));
    // Only the four corners are kept: the closing press at (102, 51) adds no fifth corner.
    EXPECT_EQ(cell(0, kPoints), "(100, 50) (500, 50) (500, 350) (100, 350)");
    EXPECT_EQ(cell(0, kDetails), "perimeter 140 mm");
    EXPECT_TRUE(colourAround(view(), 100, 200, blue)) << "the closing side";

    // A double-click: its point is the last corner.
    press(10, 10);
    press(110, 10);
    doubleClick(10, 110);
    // Right triangle of legs 100 px: 5000 px² is 50 mm², and 100 + 100 + 141.42 = 341.42 px is
    // 34.14 mm, written with the local separator.
    EXPECT_EQ(label4(), QString::fromUtf8("Metric : ") + local("50 mm²; perimeter 34.14 mm"));
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, kPoints), "(10, 10) (110, 10) (10, 110)");

    // Enter, and the keypad's: 100 x 80 / 2 px², 100 + 80 + 128.06 px round.
    press(200, 400);
    press(300, 400);
    press(300, 480);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(label4(), QString::fromUtf8("Metric : ") + local("40 mm²; perimeter 30.81 mm"));
    ASSERT_EQ(rows(), 3);
    // Ctrl+Z takes the close back, Return closes again, under the same number.
    undo();
    EXPECT_EQ(rows(), 2);
    key(Qt::Key_Return);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(cell(2, kValue), "40");

    // Switching to French retranslates the Mode and Details columns of the rows already made.
    QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(0), Qt::LeftButton);
    EXPECT_EQ(cell(0, kMode), "Surface");
    EXPECT_EQ(cell(0, kDetails), QString::fromUtf8("périmètre 140 mm"));
    EXPECT_EQ(cell(1, kDetails), QString::fromUtf8("périmètre ") + local("34.14 mm"));
}

TEST_F(KindsWindowTest, ACountFollowsEachPressEnterStartsAnotherAndTheCopyEndsWithItsDetails) {
    selectMode(5);
    press(50, 50);
    // A count has its row from the first press and updates that row on each later press.
    EXPECT_EQ(label4(), "Metric : 1 point");
    ASSERT_EQ(rows(), 1) << "the row from the first press";
    press(150, 50);
    press(250, 50);
    EXPECT_EQ(label4(), "Metric : 3 points");
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, kMode), "Count");
    EXPECT_EQ(cell(0, kValue), "3");
    EXPECT_EQ(cell(0, kUnit), "points");
    const QImage shown = view();
    EXPECT_TRUE(colourAround(shown, 150, 50, qrgb(kRed))) << "a counted point";
    // Its number in a dark box right of its circle.
    EXPECT_TRUE(colourAround(shown, 160, 50, qrgb(kLabelBackground))) << "the point's number";

    // Return ends the count, so the next press starts a second row with a count of 1.
    key(Qt::Key_Return);
    press(400, 400);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, kValue), "3");
    EXPECT_EQ(cell(1, kValue), "1");
    // Ctrl+Z takes back that press, and the second row goes with it.
    undo();
    EXPECT_EQ(rows(), 1);

    // A mode change ends the count too.
    press(400, 400);
    // Changing to mode 0 and back to Count ends the count begun by the press above, so the press
    // at (10, 400) makes a third row.
    selectMode(0);
    selectMode(5);
    press(10, 400);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(2, kValue), "1");

    // Cleared first, so the check reads only what Ctrl+C copies.
    QApplication::clipboard()->clear();
    table()->selectRow(0);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    // The first line is the header and the second the selected row, tab-separated; for a count the
    // details are empty, so the row ends with a tab after its points.
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("\tDetails")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("1\tCount\t3\tpoints\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("(50, 50) (150, 50) (250, 50)\t")) << "empty details last";
}

TEST_F(KindsWindowTest, ACircleFromThreePressesPointsInLineAndTheCsvsLastField) {
    selectMode(6);
    press(300, 150);
    press(400, 250);
    EXPECT_EQ(rows(), 0);
    press(300, 350);
    // (300, 150), (400, 250) and (300, 350) lie on the circle of centre (300, 250) and radius 100
    // px, i.e. 10 mm, so the diameter is 20 mm.
    EXPECT_EQ(label4(), "Metric : diameter 20 mm");
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, kMode), "Circle");
    EXPECT_EQ(cell(0, kValue), "20");
    EXPECT_EQ(cell(0, kUnit), "mm");
    EXPECT_EQ(cell(0, kDetails), "radius 10 mm; centre (300, 250)");
    const QImage shown = view();
    // The circle of radius 100 round (300, 250), left and up-left of its centre.
    EXPECT_TRUE(colourAround(shown, 200, 250, qrgb(kBlue)));
    // (229, 179) is about 100 px up-left of the centre: 100 × cos 45° ≈ 71 on each axis.
    EXPECT_TRUE(colourAround(shown, 229, 179, qrgb(kBlue)));
    EXPECT_FALSE(colourAround(shown, 300, 250, qrgb(kBlue))) << "only its line";
    EXPECT_TRUE(colourAround(shown, 400, 250, qrgb(kRed))) << "a point on it";

    // Three collinear points give no circle and no row, only the message.
    press(10, 10);
    press(20, 20);
    press(30, 30);
    EXPECT_EQ(label4(), "Metric : points in line");
    EXPECT_EQ(rows(), 1);
    // Pressed again: a new circle starts.
    press(100, 50);
    press(150, 100);
    press(100, 150);
    // (100, 50), (150, 100) and (100, 150) have centre (100, 100) and radius 50 px, i.e. 5 mm.
    EXPECT_EQ(label4(), "Metric : diameter 10 mm");
    ASSERT_EQ(rows(), 2);

    saveAs = dir.file("out.csv");
    QTest::mouseClick(child<QPushButton>("ExportResultsButton"), Qt::LeftButton);
    QFile file(QString::fromStdString(*saveAs));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList records = QString::fromUtf8(file.readAll()).split("\r\n");
    ASSERT_GE(records.size(), 3);
    // The CSV's field separator is derived from the decimal separator, so the test derives it the
    // same way instead of assuming one.
    const QString separator = QString::fromStdString(std::string(csvFieldSeparator(decimalSeparator())));
    EXPECT_TRUE(records[0].endsWith(separator + "Details"));
    // Quoted: it holds the field separator whichever it is, the centre's comma or the radius's semicolon.
    EXPECT_TRUE(records[1].endsWith(separator + "\"radius 10 mm; centre (300, 250)\"")) << records[1].toStdString();
}

TEST_F(KindsWindowTest, OnPictureAndTheExportedPictureDrawEveryKind) {
    selectMode(4);
    // The outline is 400 × 100 px, i.e. 40 × 10 mm = 400 mm²; then a count of two points and a
    // circle of radius 100 px round (300, 300), Ø 20 mm.
    for (QPoint p : {QPoint(100, 50), QPoint(500, 50), QPoint(500, 150), QPoint(100, 150)}) press(p.x(), p.y());
    key(Qt::Key_Return);
    selectMode(5);
    press(50, 450);
    press(550, 450);
    selectMode(6);
    press(300, 200);
    press(400, 300);
    press(300, 400);
    ASSERT_EQ(rows(), 3);
    // The same picture again: what is in progress goes, the rows stay.
    open(dir.file("photo.jpg"));
    // Reopening the picture sets the zoom again, which is why it is moved back to 100.
    form().TrackBar1.userMoveTo(100);
    QTest::mouseClick(child<QPushButton>("ShowResultsButton"), Qt::LeftButton);
    std::vector<std::string> labels;
    for (const ResultMark& mark : form().shownResultMarks()) labels.push_back(mark.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1: 400 mm²", "2: 2 points", "3: Ø 20 mm"}));

    // Once shown, the rows' marks are all checked in kResultColor, not the blue and red of a
    // drawing in progress.
    const QRgb result = qrgb(kResultColor);
    struct Probe {
        const char* what;
        int x, y;
    };
    const std::vector<Probe> probes{{"outline's top", 300, 50},     {"outline's closing side", 100, 100},
                                    {"a counted point", 550, 450}, {"circle's left", 200, 300},
                                    {"circle's bottom", 300, 400}};
    const QImage shown = view();
    for (const Probe& p : probes) EXPECT_TRUE(colourAround(shown, p.x, p.y, result)) << p.what;
    EXPECT_FALSE(colourAround(shown, 300, 300, result)) << "the circle's inside";

    saveAs = dir.file("out.png");
    QTest::mouseClick(child<QPushButton>("ExportPictureButton"), Qt::LeftButton);
    const QImage exported(QString::fromStdString(*saveAs));
    // The export has the picture's own size, so the view's probe coordinates at zoom 100 hold in
    // it too.
    ASSERT_EQ(exported.size(), QSize(600, 500));
    for (const Probe& p : probes) EXPECT_TRUE(colourAround(exported, p.x, p.y, result, 24)) << p.what << " exported";
    EXPECT_FALSE(colourAround(exported, 300, 300, result, 24)) << "the circle's inside, exported";
}

TEST_F(KindsWindowTest, TheUnitBoxWritesEveryLengthInItsUnitAndReadsTheKnownLengthInIt) {
    auto* box = child<QComboBox>("UnitBox");
    EXPECT_EQ(box->parentWidget(), child("GroupBox1")) << "beside the scale controls";
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{QString::fromUtf8("µm"), "mm", "cm", "m", "in"}));
    EXPECT_EQ(box->currentText(), "mm");

    selectMode(0);
    press(100, 100);
    press(400, 100);
    // 300 px at 0.1 mm per pixel is 30 mm.
    EXPECT_EQ(label4(), "Metric : 30 mm");
    selectMode(6);
    press(300, 150);
    press(400, 250);
    press(300, 350);

    // Down once: centimetres. The rows follow; the result label keeps its text.
    box->setFocus();
    // Down from mm gives cm; label4 keeps the text it got when the circle was measured, while the
    // table is rewritten: 30 mm is 3 cm and 0.1 mm per pixel is 0.01 cm per pixel.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "cm");
    EXPECT_EQ(session.unit(), LengthUnit::Centimetre);
    EXPECT_EQ(label4(), "Metric : diameter 20 mm");
    EXPECT_EQ(child<QLabel>("Label3")->text(), "cm") << "the known length's unit";
    EXPECT_EQ(table()->model()->headerData(4, Qt::Horizontal).toString(), "cm / pixel");
    EXPECT_EQ(cell(0, kValue), "3");
    EXPECT_EQ(cell(0, kUnit), "cm");
    EXPECT_EQ(cell(0, 4), local("0.01"));
    EXPECT_EQ(cell(1, kDetails), "radius 1 cm; centre (300, 250)");
    QTest::mouseClick(child<QPushButton>("ShowResultsButton"), Qt::LeftButton);
    std::vector<std::string> labels;
    for (const ResultMark& mark : form().shownResultMarks()) labels.push_back(mark.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"1: 3 cm", "2: Ø 2 cm"}));

    // A calibration typed in centimetres: 2 cm over 100 pixels.
    selectMode(3);
    QWidget* known = child("SpinEdit2");
    QTest::keyClick(known, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(known, "2");
    press(100, 300);
    press(200, 300);
    EXPECT_EQ(child<QLabel>("Label3")->text(), " cm / 100 = 50 pixels / cm");
    selectMode(0);
    press(100, 400);
    press(400, 400);
    // 300 px at 50 pixels per cm is 6 cm.
    EXPECT_EQ(label4(), "Metric : 6 cm");

    // Up twice: micrometres, every row again from its points.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Up);
    // Up twice from cm passes mm and reaches µm: 3 cm is 30000 µm and 6 cm is 60000 µm.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(session.unit(), LengthUnit::Micrometre);
    EXPECT_EQ(cell(0, kValue), "30000");
    EXPECT_EQ(cell(3, kValue), "60000");
    EXPECT_EQ(cell(3, kUnit), QString::fromUtf8("µm"));
    QApplication::clipboard()->clear();
    table()->selectRow(3);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8("\tµm / pixel\t"))) << lines[0].toStdString();
    // Row 4 is the segment measured after the calibration row; 2 cm over 100 pixels is 200 µm per
    // pixel.
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("4\tSegment\t60000\tµm\t200\tManual scale: 2 cm over 100 pixels")))
        << lines[1].toStdString();
}

}  // namespace
}  // namespace tolvara
