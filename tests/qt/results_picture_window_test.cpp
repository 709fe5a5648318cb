// The results drawn on the picture and the picture exported with them,
// through the Qt window: the view's pixels at two zooms, the highlight and a
// press on a label, and the exported files' pixels reopened in the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRadioButton>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "measure/number_text.h"
#include "support/fake_desktop.h"
#include "support/jpeg_writer.h"
#include "tests/qt/test_window.h"
#include "ui/form/unit1.h"
#include "ui/qt/band_canvas.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/radio_group_widget.h"

namespace tolvara {
namespace {

using testing::JpegRecipe;
using testing::TempDir;

// The colour depends on x / 8 in red and y / 4 in green, with blue fixed at 0x40. So each 8 × 4
// block is one flat colour, which keeps JPEG loss small. For example, (17, 9) gives 0x020240.
std::uint32_t patternOf(int x, int y) {
    return static_cast<std::uint32_t>((x / 8) & 0xff) << 16 | static_cast<std::uint32_t>((y / 4) & 0xff) << 8 | 0x40u;
}

QRgb qrgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

// Compares the red, green and blue channels separately, each within `tolerance`, and ignores
// alpha.
bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class ResultsPictureWindowTest : public ::testing::Test {
protected:
    // Every test starts with the window shown, both file dialogs hooked to `chosenFile` and
    // `saveAs`, message boxes answered OK with their text kept in `reports`, and ResultsButton
    // clicked once.
    void SetUp() override {
        window = std::make_unique<TestWindow>(session);
        window->answer(form().OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
        window->answer(form().SavePictureDialog, [this](const std::string&) { return saveAs; });
        // Every message box answered at once, its text kept.
        QObject::connect(&boxTimer, &QTimer::timeout, &boxTimer, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            reports.push_back(box->text());
            box->button(QMessageBox::Ok)->click();
        });
        boxTimer.start(5);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
    }
    // Destroys the window while the fixture's timer, hooks' targets and `reports` still exist.
    void TearDown() override { window.reset(); }

    // Finds a child widget by object name and type. A missing one is a non-fatal failure that
    // returns null.
    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Quality 95 and an equal density on both axes. The tests read physical lengths from the
    // density: 72 dpi here, and 100 dpi in the export test.
    std::string writePicture(const std::string& name, int width, int height, int dpi) {
        JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.quality = 95;
        recipe.xDensity = recipe.yDensity = dpi;
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(recipe, patternOf));
        return path;
    }
    void open(const std::string& path) {
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        // The picture decodes on its own thread; the window takes it once done.
        for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
        ASSERT_FALSE(form().openingInProgress()) << "the picture decodes in 10 s";
    }
    // userMoveTo goes through the form's own handler, as a user dragging the slider would.
    void zoomTo(int percent) { form().TrackBar1.userMoveTo(percent); }
    // The index picks a measuring mode. The tests use 1 for an angle, 2 for a chain and 3 for a
    // calibration, as the probe names below show.
    void selectMode(int index) {
        QTest::mouseClick(child<RadioGroupWidget>("RadioGroup1")->buttons().at(index), Qt::LeftButton);
    }
    void press(int x, int y) { QTest::mouseClick(child("PaintBox1"), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void showOnPicture() { QTest::mouseClick(child<QPushButton>("ShowResultsButton"), Qt::LeftButton); }
    // Grabs what PaintBox1 paints now, so the view pixels can be compared across zooms.
    QImage view() { return child("PaintBox1")->grab().toImage(); }
    // The colour at (x, y) or at a pixel next to it: lines 2 pixels wide lie
    // on one side or the other of their centre.
    static bool colourAround(const QImage& image, int x, int y, QRgb colour) {
        // Checks the 3 × 3 neighbourhood within 8 per channel. valid() skips neighbours that fall
        // outside the image.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(x + dx, y + dy) && near(image.pixel(x + dx, y + dy), colour, 8)) return true;
        return false;
    }
    // `reports` is cleared first, so true means this export raised no message box at all.
    bool exportTo(const std::string& path) {
        saveAs = path;
        reports.clear();
        QTest::mouseClick(child<QPushButton>("ExportPictureButton"), Qt::LeftButton);
        return reports.empty();
    }

    TempDir dir;
    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
    std::optional<std::string> chosenFile;
    std::optional<std::string> saveAs;
    QTimer boxTimer;
    std::vector<QString> reports;
};

// The labels start in English. RadioGroup2's first button switches them to French. The button
// toggles, and the form's own button follows it.
TEST_F(ResultsPictureWindowTest, TheButtonsSitInTheResultsPanelInBothLanguages) {
    auto* show = child<QPushButton>("ShowResultsButton");
    auto* exportButton = child<QPushButton>("ExportPictureButton");
    EXPECT_TRUE(child("ResultsPanel")->isAncestorOf(show));
    EXPECT_TRUE(child("ResultsPanel")->isAncestorOf(exportButton));
    EXPECT_TRUE(show->isCheckable());
    EXPECT_FALSE(show->isChecked());
    EXPECT_EQ(show->text(), "On picture");
    EXPECT_EQ(exportButton->text(), QString::fromUtf8("Export picture…"));
    QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(0), Qt::LeftButton);
    EXPECT_EQ(show->text(), "Sur l'image");
    EXPECT_EQ(exportButton->text(), QString::fromUtf8("Exporter l'image…"));
    showOnPicture();
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(form().ShowResultsButton.down());
}

// At zoom 100, view pixels are picture pixels. The presses make a segment (10,20)-(310,20), an
// angle with its vertex at (10,150), a chain through (200,100), (380,100) and (380,200), and a
// calibration (200,280)-(300,280).
TEST_F(ResultsPictureWindowTest, EachKindOfRowIsDrawnAtZoom100And30) {
    const std::string photo = writePicture("photo.jpg", 400, 300, 72);
    open(photo);
    zoomTo(100);
    press(10, 20);
    press(310, 20);
    selectMode(1);
    press(110, 150);
    press(10, 150);
    press(10, 250);
    selectMode(2);
    press(200, 100);
    press(380, 100);
    press(380, 200);
    selectMode(3);
    press(200, 280);
    press(300, 280);
    ASSERT_EQ(form().ResultsTable.cells().size(), 4u);
    // The same picture again: the measurement in progress is gone, the rows stay.
    open(photo);
    zoomTo(100);
    const QRgb result = qrgb(kResultColor);
    const QImage plain = view();
    // Before the results are shown on the picture, the segment's middle has no result colour.
    EXPECT_FALSE(colourAround(plain, 100, 20, result));
    showOnPicture();

    struct Probe {
        const char* what;
        int x, y;
    };
    const std::vector<Probe> at100{{"segment", 100, 20},     {"angle's first arm", 60, 150},
                                   {"angle's second arm", 10, 200}, {"chain's first segment", 290, 100},
                                   {"chain's second segment", 380, 150}, {"calibration", 230, 280},
                                   {"calibration's tick", 200, 275}};
    QImage shown = view();
    for (const Probe& p : at100) EXPECT_TRUE(colourAround(shown, p.x, p.y, result)) << p.what;
    // Labels: light letters on a dark box beside each drawing.
    EXPECT_TRUE(colourAround(shown, 165, 25, qrgb(kLabelBackground))) << "the segment's label";

    // At 30 %, each probe is its zoom-100 point times 0.3: (100, 20) becomes (30, 6), and (290,
    // 100) becomes (87, 30).
    zoomTo(30);
    const std::vector<Probe> at30{{"segment", 30, 6},       {"angle's first arm", 18, 45},
                                  {"angle's second arm", 3, 60}, {"chain's first segment", 87, 30},
                                  {"chain's second segment", 114, 45}, {"calibration", 69, 84},
                                  {"calibration's tick", 60, 80}};
    shown = view();
    for (const Probe& p : at30) EXPECT_TRUE(colourAround(shown, p.x, p.y, result)) << p.what << " at 30 %";

    // Up again, the picture shows as before.
    showOnPicture();
    zoomTo(100);
    // With the drawing turned off again, the view matches the plain grab pixel for pixel.
    EXPECT_EQ(view(), plain);
    EXPECT_TRUE(reports.empty());
}

// Two horizontal segments, rows 0 and 1, at y 20 and 120, each 300 pixels long.
TEST_F(ResultsPictureWindowTest, TheSelectedRowIsHighlightedAndAPressOnALabelSelectsIt) {
    open(writePicture("photo.jpg", 400, 300, 72));
    zoomTo(100);
    press(10, 20);
    press(310, 20);
    press(10, 120);
    press(310, 120);
    open(dir.file("photo.jpg"));
    zoomTo(100);
    showOnPicture();
    auto* table = child<QTableView>("ResultsTable");
    // The labels carry the value as the table shows it, with the desktop's separator.
    const std::vector<ResultMark> marks = form().shownResultMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(QString::fromStdString(marks[0].label),
              "1: " + table->model()->index(0, 2).data().toString() + " mm");
    // 300 px at 72 dpi is 300 / 72 × 25.4 = 105.83 mm, written with the desktop's decimal
    // separator.
    EXPECT_EQ(marks[0].label, "1: 105" + decimalSeparator() + "83 mm");
    EXPECT_EQ(QLocale::system().decimalPoint().toStdString(), decimalSeparator());
    const QRgb result = qrgb(kResultColor), selected = qrgb(kSelectedResultColor);
    EXPECT_TRUE(colourAround(view(), 100, 20, result));

    // The second row's label lies right under the middle of its line.
    press(165, 126);
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->selectionModel()->selectedRows().at(0).row(), 1);
    // The press selected row 1 and added no row.
    EXPECT_EQ(form().ResultsTable.cells().size(), 2u) << "a press on a label measures nothing";
    QImage shown = view();
    EXPECT_TRUE(colourAround(shown, 100, 120, selected));
    EXPECT_TRUE(colourAround(shown, 100, 20, result));

    // Chosen in the table, the first row is highlighted instead.
    table->selectRow(0);
    shown = view();
    EXPECT_TRUE(colourAround(shown, 100, 20, selected));
    EXPECT_FALSE(colourAround(shown, 100, 120, selected));
    // Deleted, it leaves the view.
    QTest::keyClick(table, Qt::Key_Delete);
    shown = view();
    EXPECT_FALSE(colourAround(shown, 100, 20, selected));
    EXPECT_FALSE(colourAround(shown, 100, 20, result));
    EXPECT_TRUE(colourAround(shown, 100, 120, result));
}

// A 3000 × 1000 picture at 100 dpi with one vertical line at x 1500, from y 100 to 900. Each
// exported file is reopened in a second form with its own desktop.
TEST_F(ResultsPictureWindowTest, ExportedPngAndJpegReopenWithTheDrawingsTheBarAndTheDensity) {
    // Two bands of rows: the drawings must join across them.
    const int width = 3000, height = 1000;
    open(writePicture("photo.jpg", width, height, 100));
    std::vector<QRgb> original(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) original[static_cast<std::size_t>(y) * width + x] = session.bitmap().pixel(x, y);
    zoomTo(100);
    press(1500, 100);
    press(1500, 900);
    // The picture must be taller than one export band, so the export writes at least two bands and
    // the line crosses a seam.
    ASSERT_GT(height, bandRows(width, kExportBandBytes));

    struct Case {
        const char* name;
        int tolerance;
    };
    // PNG must keep the picture's pixels exactly; JPEG may move each channel by up to 12.
    for (const Case& c : {Case{"out.png", 0}, Case{"out.jpg", 12}}) {
        ASSERT_TRUE(exportTo(dir.file(c.name))) << c.name;
        MeasureSession otherSession;
        testing::FakeDesktop otherDesktop;
        TForm1 other(otherSession, otherDesktop);
        otherDesktop.answer(other.OpenPictureDialog1, [&](const std::string&) { return dir.file(c.name); });
        other.userActivate();
        other.Button1.userClick();
        const Bitmap& b = otherSession.bitmap();
        ASSERT_EQ(b.width(), width) << c.name;
        ASSERT_EQ(b.height(), height);
        // The reopened file carries the density: the form shows 100.
        EXPECT_EQ(other.SpinEdit1.text(), "100") << c.name;

        // Away from the line, its label and the bar: the picture's own pixels.
        int differing = 0;
        // Samples every 3rd row and every 7th column. It skips x 1481 to 1799 (the line and its
        // label) and the bottom 80 rows (the bar).
        for (int y = 0; y < height - 80; y += 3)
            for (int x = 0; x < width; x += 7) {
                if (x > 1480 && x < 1800) continue;
                if (!near(b.pixel(x, y), original[static_cast<std::size_t>(y) * width + x], c.tolerance)) ++differing;
            }
        EXPECT_EQ(differing, 0) << c.name;

        // The line, whole across the bands' seam.
        int missing = 0;
        // The 2-pixel line may lie on either side of x 1500, so one of columns 1499 and 1500 must
        // show the result colour on each row.
        for (int y = 110; y < 890; ++y)
            if (!near(b.pixel(1499, y), qrgb(kResultColor), 24) && !near(b.pixel(1500, y), qrgb(kResultColor), 24))
                ++missing;
        EXPECT_EQ(missing, 0) << c.name;

        // The scale bar, white near the bottom-left corner: as long as its
        // label, 100 mm, at the density the file gives.
        int barRow = -1, barLength = 0;
        // Scans up from the bottom row. The first row with more than 50 near-white pixels in the
        // left half is taken as the bar.
        for (int y = height - 1; y > height - 80 && barRow < 0; --y) {
            int run = 0;
            for (int x = 0; x < width / 2; ++x) {
                const QRgb p = b.pixel(x, y);
                if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) ++run;
            }
            if (run > 50) {
                barRow = y;
                barLength = run;
            }
        }
        ASSERT_GE(barRow, 0) << c.name;
        // 100 mm at 100 dpi is 100 × 100 / 25.4 ≈ 393.7 pixels.
        const double expected = 100 * std::stoi(other.SpinEdit1.text()) / 25.4;
        EXPECT_NEAR(barLength, expected, 2.0) << c.name;
    }
    EXPECT_TRUE(reports.empty());
}

// The target's folder does not exist. The single report holds the path and the system's text for
// ENOENT, and no file is left behind.
TEST_F(ResultsPictureWindowTest, AFailedWriteIsReportedAndCancelLeavesNoFile) {
    open(writePicture("photo.jpg", 400, 300, 72));
    const std::string target = dir.file("missing/out.png");
    EXPECT_FALSE(exportTo(target));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], QString::fromUtf8("Impossible de créer le fichier \"") + QString::fromStdString(target) +
                              "\". " + QString::fromLocal8Bit(std::strerror(ENOENT)) + ".");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));

    // The window's own progress dialog, cancelled as its button does.
    window->exportProgress = [this](const std::string& text) {
        ExportProgress inner = startExportProgressDialog(window.get(), text);
        return [this, inner](int done, int total) {
            if (auto* dialog = window->findChild<QProgressDialog*>()) dialog->cancel();
            return inner(done, total);
        };
    };
    EXPECT_TRUE(exportTo(dir.file("cancelled.png")));
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files), QStringList{"photo.jpg"});
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr) << "the dialog goes with the export";
}

// The texts the labels of a progress dialog showed when they were painted.
class ProgressLabelPaints : public QObject {
public:
    // Records a label's text when it is painted, but only for labels whose parent is a progress
    // dialog. The base call is returned, so every event still goes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() == QEvent::Paint && label && qobject_cast<QProgressDialog*>(label->parent()))
            texts.push_back(label->text());
        return QObject::eventFilter(watched, event);
    }
    QStringList texts;
};

// At the first band's progress call, the dialog must already be visible with its bar and its label
// in the chosen language, and that label must already have been painted.
TEST_F(ResultsPictureWindowTest, TheProgressWindowIsPaintedWithItsTextBeforeTheFirstBand) {
    open(writePicture("photo.jpg", 400, 300, 72));
    ProgressLabelPaints paints;
    qApp->installEventFilter(&paints);
    // The qualified call reaches MainWindow's own startExportProgress, not any override in
    // TestWindow.
    const auto own = [this](const std::string& text) { return window->MainWindow::startExportProgress(text); };
    struct AtFirstBand {
        bool told = false, visible = false, barVisible = false;
        QString label;
        QStringList painted;
    };
    struct Case {
        int language;
        const char* text;
    };
    for (const Case& c : {Case{0, "Exportation de l'image…"}, Case{1, "Exporting the picture…"}}) {
        QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(c.language), Qt::LeftButton);
        paints.texts.clear();
        AtFirstBand first;
        // The window's own dialog, looked at once the first band is written
        // and before the window gets a chance to paint again.
        window->exportProgress = [&](const std::string& text) {
            ExportProgress inner = own(text);
            return [&, inner](int done, int total) {
                if (!first.told) {
                    first.told = true;
                    const auto* dialog = window->findChild<QProgressDialog*>();
                    first.visible = dialog && dialog->isVisible();
                    const auto* bar = dialog ? dialog->findChild<QProgressBar*>() : nullptr;
                    first.barVisible = bar && bar->isVisible();
                    first.label = dialog ? dialog->labelText() : QString();
                    first.painted = paints.texts;
                }
                return inner(done, total);
            };
        };
        EXPECT_TRUE(exportTo(dir.file("out.png"))) << c.text;
        ASSERT_TRUE(first.told) << c.text;
        EXPECT_TRUE(first.visible) << c.text;
        EXPECT_TRUE(first.barVisible) << c.text;
        EXPECT_EQ(first.label, QString::fromUtf8(c.text));
        EXPECT_TRUE(first.painted.contains(QString::fromUtf8(c.text))) << c.text << " painted: "
                                                                      << first.painted.join('|').toStdString();
        EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr) << "the dialog goes with the export";
    }
    // Removed before `paints` goes out of scope, so the application does not keep a filter to a
    // destroyed object.
    qApp->removeEventFilter(&paints);
}

// The view keeps the drawn rows between paints: the same drawing, not drawn again.
TEST(QtCanvasLayer, KeptWhileTheKeyAndTheVisiblePartStayAndDrawnAsDirectly) {
    ResultMark segment;
    segment.mode = kSegmentMode;
    segment.points = {{10, 10}, {150, 60}};
    segment.label = "1: 12.5 mm";
    const std::vector<ResultMark> marks{segment};
    int drawn = 0;
    // Fills the target, clips when asked, and draws the one segment either through drawLayer with
    // `key` or straight on the canvas. `drawn` counts how often the marks are really drawn.
    auto paint = [&](QImage& target, std::uint64_t key, std::optional<QRect> clip, bool layered) {
        target.fill(QColor(40, 90, 160));
        QPainter painter(&target);
        if (clip) painter.setClipRect(*clip);
        CanvasPen pen;
        QtCanvas canvas(painter, pen, QColor(240, 240, 240));
        auto draw = [&](Canvas& c) {
            ++drawn;
            drawResultMarks(c, marks, ResultMarksStyle{});
        };
        if (layered)
            canvas.drawLayer(key, draw);
        else
            draw(canvas);
    };
    QImage direct(200, 100, QImage::Format_RGB32), layered(200, 100, QImage::Format_RGB32);
    paint(direct, 0, std::nullopt, false);
    drawn = 0;
    paint(layered, 7, std::nullopt, true);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(layered, direct);
    // Same key and same visible part: the kept drawing is put back and `draw` is not called.
    paint(layered, 7, std::nullopt, true);
    EXPECT_EQ(drawn, 1) << "put back";
    EXPECT_EQ(layered, direct);
    paint(layered, 8, std::nullopt, true);
    EXPECT_EQ(drawn, 2) << "another key";
    // The same key with a new clip still draws again.
    paint(layered, 8, QRect(0, 0, 100, 100), true);
    EXPECT_EQ(drawn, 3) << "another visible part";
    QImage directHalf(200, 100, QImage::Format_RGB32);
    paint(directHalf, 0, QRect(0, 0, 100, 100), false);
    // The layered result under the clip equals a direct draw under the same clip.
    EXPECT_EQ(layered, directHalf);
}

}  // namespace
}  // namespace tolvara
