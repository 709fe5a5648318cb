// What the picture's file says about itself, through the Qt window: the
// density of an EXIF block in the DPI field, the "default" mark beside it
// while the density is the default, and the camera-rotation toggle turning
// a phone photo upright (its size, its corners, a press, the export).
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_desktop.h"
#include "support/exif_writer.h"
#include "support/jpeg_writer.h"
#include "support/phone_photo.h"
#include "tests/qt/test_window.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "ui/qt/radio_group_widget.h"

namespace tolvara {
namespace {

using testing::ExifRecipe;
using testing::JpegRecipe;
using Bytes = std::vector<std::uint8_t>;

class FileFactsWindowTest : public ::testing::Test {
protected:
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
    }
    void TearDown() override { window.reset(); }

    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.file(name);
        testing::writeFile(path, bytes);
        return path;
    }
    void open(const std::string& path) {
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        settle();
    }
    // The picture decodes on its own thread; the window takes it once done.
    void settle() {
        QTest::qWait(0);
        for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
        ASSERT_FALSE(form().openingInProgress()) << "the picture decodes in 10 s";
    }
    void clickRotation() {
        QTest::mouseClick(child<QPushButton>("OrientationButton"), Qt::LeftButton);
        settle();
    }
    QString dpiField() { return child<QAbstractSpinBox>("SpinEdit1")->text(); }
    QLabel* defaultMark() { return child<QLabel>("DefaultDensityLabel"); }
    QRadioButton* item(const char* group, int i) { return child<RadioGroupWidget>(group)->buttons().at(i); }
    void press(int x, int y) { QTest::mouseClick(child("PaintBox1"), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void typeInto(const char* spinName, const char* keys) {
        QWidget* spin = child(spinName);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::fromLatin1(keys));
    }
    // The view's pixel at (x, y) of the paint box, as 0xRRGGBB.
    std::uint32_t viewPixel(int x, int y) { return child("PaintBox1")->grab().toImage().pixel(x, y) & 0xffffff; }

    testing::TempDir dir;
    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
    std::optional<std::string> chosenFile;
    std::optional<std::string> saveAs;
    QTimer boxTimer;
    std::vector<QString> reports;
};

Bytes jpegWith(bool jfif, int jfifUnit, int jfifDensity, const Bytes& app1) {
    JpegRecipe recipe;
    recipe.jfif = jfif;
    recipe.densityUnit = jfifUnit;
    recipe.xDensity = recipe.yDensity = jfifDensity;
    recipe.app1 = app1;
    return testing::makeJpeg(recipe);
}

Bytes exifApp1(std::uint32_t numerator, std::uint32_t denominator, std::optional<std::uint16_t> unit) {
    ExifRecipe exif;
    exif.xNumerator = numerator;
    exif.xDenominator = denominator;
    exif.resolutionUnit = unit;
    return testing::makeExifApp1(exif);
}

TEST_F(FileFactsWindowTest, TheDpiFieldTakesTheExifDensityWhereJfifSaysNone) {
    Bytes damaged = exifApp1(500, 1, 2);
    damaged[6 + 4] = damaged[6 + 5] = 0xF0;  // IFD0 beyond the block
    const struct { const char* name; Bytes bytes; const char* dpi; bool defaultMark; } cases[] = {
        {"EXIF 500 per inch", jpegWith(false, 0, 0, exifApp1(500, 1, 2)), "500", false},
        {"EXIF 196.85 per centimetre", jpegWith(false, 0, 0, exifApp1(19685, 100, 3)), "500", false},
        {"EXIF without a unit", jpegWith(false, 0, 0, exifApp1(500, 1, std::nullopt)), "500", false},
        {"EXIF unit 1", jpegWith(false, 0, 0, exifApp1(500, 1, 1)), "300", true},
        {"JFIF 72 and EXIF 500", jpegWith(true, 1, 72, exifApp1(500, 1, 2)), "72", false},
        {"JFIF unit 0 and EXIF 500", jpegWith(true, 0, 72, exifApp1(500, 1, 2)), "500", false},
        {"damaged EXIF", jpegWith(false, 0, 0, damaged), "300", true},
        {"nothing said", jpegWith(false, 0, 0, {}), "300", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Not "p" + std::to_string(n): GCC 12 warns falsely (-Wrestrict) on it.
        char name[32];
        std::snprintf(name, sizeof name, "p%d.jpg", n++);
        open(write(name, c.bytes));
        EXPECT_EQ(dpiField(), c.dpi);
        EXPECT_EQ(defaultMark()->isVisible(), c.defaultMark);
        EXPECT_EQ(session.bitmap().width(), 16) << "the picture opened";
    }
    EXPECT_TRUE(reports.empty());
}

// Shown while the density in force is the 300 DPI default for want of one in
// the file (at start too: no file says anything), hidden while the scale
// comes from anything else, back when it returns to the default.
TEST_F(FileFactsWindowTest, TheDefaultMarkShowsWhileTheDensityIsTheDefaultInBothLanguages) {
    const QRect mark = defaultMark()->geometry();
    EXPECT_EQ(defaultMark()->parentWidget()->objectName(), "GroupBox1");
    EXPECT_EQ(mark.topLeft(), QPoint(310, 25));
    EXPECT_TRUE(defaultMark()->isVisible()) << "at start";
    EXPECT_EQ(defaultMark()->text(), "default");
    QTest::mouseClick(item("RadioGroup2", 0), Qt::LeftButton);
    EXPECT_EQ(defaultMark()->text(), QString::fromUtf8("par défaut"));
    // In free space: right of "DPI", left of the radius caption, in either language.
    for (int language : {0, 1}) {
        QTest::mouseClick(item("RadioGroup2", language), Qt::LeftButton);
        EXPECT_GT(defaultMark()->x(), child("Label2")->geometry().right()) << language;
        EXPECT_LT(defaultMark()->geometry().right(), child("Label5")->x()) << language;
    }

    typeInto("SpinEdit1", "250");
    EXPECT_FALSE(defaultMark()->isVisible()) << "a DPI typed";
    open(write("plain.jpg", jpegWith(false, 0, 0, {})));
    EXPECT_TRUE(defaultMark()->isVisible()) << "a file that says nothing";

    // A manual calibration: hidden; taken back, or reset: shown again.
    QTest::mouseClick(item("RadioGroup1", 3), Qt::LeftButton);
    EXPECT_FALSE(defaultMark()->isVisible()) << "the manual scale button, no calibration yet";
    form().TrackBar1.userMoveTo(100);
    press(2, 2);
    press(12, 2);
    EXPECT_EQ(form().session.scale().source, Scale::Source::Calibration);
    EXPECT_FALSE(defaultMark()->isVisible()) << "calibrated";
    form().userUndoPress();
    EXPECT_FALSE(defaultMark()->isVisible()) << "taken back to the manual scale button's want of a scale";
    press(12, 2);
    EXPECT_FALSE(defaultMark()->isVisible());
    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_TRUE(defaultMark()->isVisible()) << "the scale reset to the file's, the default";

    // 0 gives no scale, so the default's stays in force; but the field no
    // longer shows the default.
    typeInto("SpinEdit1", "0");
    EXPECT_EQ(form().session.scale().source, Scale::Source::DefaultDensity);
    EXPECT_FALSE(defaultMark()->isVisible()) << "0 typed";

    open(write("stated.jpg", jpegWith(true, 1, 72, {})));
    EXPECT_FALSE(defaultMark()->isVisible()) << "a file stating 72";
    EXPECT_TRUE(reports.empty());
}

// The stored 40 x 20 photo with orientation 6 stands 20 x 40 once turned:
// its stored bottom-left corner (blue) at the top-left.
TEST_F(FileFactsWindowTest, CameraRotationTurnsAPhonePhotoWhileDown) {
    using namespace testing;
    EXPECT_FALSE(child<QPushButton>("OrientationButton")->isChecked()) << "up at the start";
    EXPECT_EQ(child<QPushButton>("OrientationButton")->text(), "Camera rotation");
    QTest::mouseClick(item("RadioGroup2", 0), Qt::LeftButton);
    EXPECT_EQ(child<QPushButton>("OrientationButton")->text(), "Rotation de l'appareil");
    EXPECT_EQ(child("OrientationButton")->geometry(), QRect(304, 156, 160, 25));
    const std::string photo = write("phone.jpg", makePhoneJpeg(6));
    form().TrackBar1.userMoveTo(100);
    open(photo);
    EXPECT_EQ(session.bitmap().width(), kPhoneWidth) << "up: as stored";
    EXPECT_EQ(child("PaintBox1")->size(), QSize(kPhoneWidth, kPhoneHeight));
    EXPECT_TRUE(nearColour(viewPixel(0, 0), kPhoneTopLeft));

    // Pressed with the photo on display: it is opened again, turned.
    clickRotation();
    EXPECT_TRUE(form().OrientationButton.down());
    EXPECT_EQ(session.bitmap().width(), kPhoneHeight);
    EXPECT_EQ(session.bitmap().height(), kPhoneWidth);
    EXPECT_EQ(child("PaintBox1")->size(), QSize(kPhoneHeight, kPhoneWidth));
    EXPECT_TRUE(nearColour(viewPixel(0, 0), kPhoneBottomLeft)) << std::hex << viewPixel(0, 0);
    // The view's last row and column show the background, as the stretch
    // into the view leaves them.
    EXPECT_TRUE(nearColour(viewPixel(kPhoneHeight - 2, kPhoneWidth - 2), kPhoneTopRight));
    EXPECT_EQ(dpiField(), "500");

    // A press maps into the turned picture's pixels: at zoom 50, view (8, 18)
    // is picture (16, 36), below the stored picture's last row.
    form().TrackBar1.userMoveTo(50);
    press(8, 18);
    EXPECT_EQ(session.state().debut, (TPoint{16, 36}));

    // Up again: the same file as stored.
    clickRotation();
    EXPECT_EQ(session.bitmap().width(), kPhoneWidth);
    EXPECT_EQ(session.state().debut, kUnsetPoint) << "opened afresh";
    form().TrackBar1.userMoveTo(100);
    EXPECT_TRUE(nearColour(viewPixel(0, 0), kPhoneTopLeft));

    // Down, then opened: turned from the start.
    clickRotation();
    open(write("phone2.jpg", makePhoneJpeg(8)));
    EXPECT_EQ(session.bitmap().width(), kPhoneHeight);
    EXPECT_TRUE(nearColour(viewPixel(0, 0), kPhoneTopRight)) << "a quarter turn anticlockwise";
    EXPECT_TRUE(reports.empty());
}

// Toggling leaves a picture its file does not turn as it is, the points of a
// measurement in progress included.
TEST_F(FileFactsWindowTest, CameraRotationLeavesAnUprightPictureAlone) {
    open(write("upright.jpg", testing::makePhoneJpeg(1)));
    form().TrackBar1.userMoveTo(100);
    press(5, 5);
    ASSERT_EQ(session.state().debut, (TPoint{5, 5}));
    clickRotation();
    EXPECT_EQ(session.state().debut, (TPoint{5, 5}));
    EXPECT_EQ(session.bitmap().width(), testing::kPhoneWidth);
}

TEST_F(FileFactsWindowTest, CameraRotationTurnsTiffToo) {
    using namespace testing;
    clickRotation();
    form().TrackBar1.userMoveTo(100);
    const struct { int orientation; int width; std::uint32_t topLeft; } cases[] = {
        {1, kPhoneWidth, kPhoneTopLeft},
        {3, kPhoneWidth, kPhoneBottomRight},
        {5, kPhoneHeight, kPhoneTopLeft},
        {6, kPhoneHeight, kPhoneBottomLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        open(write("phone" + std::to_string(c.orientation) + ".tif", makePhoneTiff(c.orientation)));
        EXPECT_EQ(session.bitmap().width(), c.width);
        EXPECT_EQ(viewPixel(0, 0), c.topLeft);
    }
    EXPECT_TRUE(reports.empty());
}

// Rows measured on the photo as stored are not drawn on it turned, where
// their pixels lie elsewhere, and the other way round.
TEST_F(FileFactsWindowTest, RowsAreDrawnOnThePictureTurnedAsTheyWereMeasured) {
    open(write("phone.jpg", testing::makePhoneJpeg(6)));
    form().TrackBar1.userMoveTo(100);
    QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
    form().ShowResultsButton.userClick();
    press(2, 2);
    press(30, 15);  // outside the turned picture's width
    ASSERT_EQ(form().session.results().rows.size(), 1u);
    EXPECT_EQ(form().shownResultMarks().size(), 1u);

    clickRotation();
    EXPECT_TRUE(form().shownResultMarks().empty()) << "turned";
    press(2, 2);
    press(15, 30);
    ASSERT_EQ(form().session.results().rows.size(), 2u);
    ASSERT_EQ(form().shownResultMarks().size(), 1u);
    EXPECT_EQ(form().shownResultMarks()[0].rowIndex, 1);

    clickRotation();
    ASSERT_EQ(form().shownResultMarks().size(), 1u);
    EXPECT_EQ(form().shownResultMarks()[0].rowIndex, 0) << "as stored again";
}

// The exported picture is drawn from the picture on display: turned.
TEST_F(FileFactsWindowTest, TheExportOfATurnedPhotoIsTurned) {
    using namespace testing;
    clickRotation();
    open(write("phone.jpg", makePhoneJpeg(6)));
    saveAs = dir.file("out.png");
    form().ExportPictureButton.userClick();
    ASSERT_TRUE(reports.empty());

    MeasureSession otherSession;
    testing::FakeDesktop otherDesktop;
    TForm1 other(otherSession, otherDesktop);
    otherDesktop.answer(other.OpenPictureDialog1, [&](const std::string&) { return dir.file("out.png"); });
    other.userActivate();
    other.Button1.userClick();
    ASSERT_EQ(otherSession.bitmap().width(), kPhoneHeight);
    ASSERT_EQ(otherSession.bitmap().height(), kPhoneWidth);
    EXPECT_TRUE(nearColour(otherSession.bitmap().pixel(kPhoneHeight - 1, 0) & 0xffffff, kPhoneTopLeft));
    EXPECT_EQ(other.SpinEdit1.text(), "500");
}

}  // namespace
}  // namespace tolvara
