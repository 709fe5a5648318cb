// Moving through the folder in the real window: the arrow buttons and their
// tips, PageDown and PageUp whichever widget has the keyboard, and the toggle
// that keeps the scale.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>
#include <string>

#include "common/file_name.h"
#include "support/jpeg_writer.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "tests/qt/test_window.h"
#include "ui/qt/radio_group_widget.h"

namespace tolvara {
namespace {

class FolderWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TestWindow>(session);
        window->answer(form().OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
        window->report = [this](const std::string& message) { errors.push_back(message); };
        window->show();
        // Activation, not just exposure, is waited for: the PageDown test sets the keyboard focus
        // and checks hasFocus, which holds only inside the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The pictures are written after the window is up and before any test opens one; the
        // expectations below take p1, p2 and p3 as the folder's order.
        for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) {
            testing::JpegRecipe recipe;
            recipe.width = 200;
            recipe.height = 150;
            testing::writeFile(dir.file(name), testing::makeJpeg(recipe));
        }
    }

    template <typename W = QWidget>
    W* child(const char* name) {
        // A missing widget is recorded as a failure naming it, and null is still returned to the
        // caller.
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Lets the events queued so far run, and a picture being opened finish decoding.
    void settle() {
        QTest::qWait(0);
        // Polls up to 2000 × 5 ms, the 10 s the failure message gives.
        for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
        ASSERT_FALSE(form().openingInProgress()) << "the picture decodes in 10 s";
    }
    void open(const std::string& path) {
        // The dialog answer installed in SetUp returns chosenFile, so Button1's click opens this
        // path without a real dialog.
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        settle();
    }
    void chooseLanguage(int item) {
        QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(item), Qt::LeftButton);
    }
    // Only the file name, so the expectations do not depend on the temporary folder's path.
    std::string shown() const { return fileNameOf(session.picturePath()); }

    TForm1& form() { return window->form(); }

    testing::TempDir dir;
    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    std::optional<std::string> chosenFile;
    std::vector<std::string> errors;
};

TEST_F(FolderWindowTest, TheArrowsSayWhatTheyDoInTheWindowsLanguage) {
    auto* previous = child<QToolButton>("PreviousPictureButton");
    auto* next = child<QToolButton>("NextPictureButton");
    auto* keep = child<QPushButton>("KeepScaleButton");
    // Asserted here because the loop below dereferences all three.
    ASSERT_TRUE(previous && next && keep);
    EXPECT_EQ(previous->arrowType(), Qt::LeftArrow);
    EXPECT_EQ(next->arrowType(), Qt::RightArrow);
    EXPECT_TRUE(keep->isCheckable());
    const struct {
        int item;
        const char *previousTip, *nextTip, *keepCaption;
    } languages[] = {{0, "Image précédente", "Image suivante", "Garder l'échelle"},
                     {1, "Previous picture", "Next picture", "Keep scale"}};
    // Item 0 of RadioGroup2 gives the French texts and item 1 the English ones, so the second pass
    // also shows the texts changing back.
    for (const auto& l : languages) {
        chooseLanguage(l.item);
        EXPECT_EQ(previous->toolTip(), QString::fromUtf8(l.previousTip));
        EXPECT_EQ(next->toolTip(), QString::fromUtf8(l.nextTip));
        EXPECT_EQ(keep->text(), QString::fromUtf8(l.keepCaption));
        // The casts give the initializer list a single element type.
        for (QWidget* w : {static_cast<QWidget*>(previous), static_cast<QWidget*>(next), static_cast<QWidget*>(keep)})
            EXPECT_EQ(w->parentWidget()->objectName(), "Panel1");
    }
}

TEST_F(FolderWindowTest, TheArrowsOpenTheNeighbours) {
    open(dir.file("p2.jpg"));
    // From p2: Next shows p3, a second Next stays on p3, and Previous then goes to p2, p1 and
    // stays on p1.
    QTest::mouseClick(child<QToolButton>("NextPictureButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown(), "p3.jpg");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("p3.jpg — Tolvara"));
    QTest::mouseClick(child<QToolButton>("NextPictureButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(shown(), "p3.jpg") << "the last";
    for (const char* expected : {"p2.jpg", "p1.jpg", "p1.jpg"}) {
        QTest::mouseClick(child<QToolButton>("PreviousPictureButton"), Qt::LeftButton);
        settle();
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_TRUE(errors.empty());
}

// The keys are the window's: a spin edit does not step, the zoom bar does
// not page, the results table does not scroll.
TEST_F(FolderWindowTest, PageDownAndPageUpMoveWhicheverWidgetHasTheKeyboard) {
    open(dir.file("p1.jpg"));
    // The results table is shown here so that ResultsTable can take the focus in the loop below.
    QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
    QTest::mouseClick(child("PaintBox1"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    for (const char* name : {"SpinEdit1", "SpinEdit2", "SpinEdit3", "TrackBar1", "ResultsTable", "Button1",
                             "KeepScaleButton", "PaintBox1"}) {
        QWidget* focus = child(name);
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus()) << name;
        const int zoom = child<QSlider>("TrackBar1")->value();
        // Zoom and the three spin texts are recorded before the keys and must be unchanged after
        // PageDown and PageUp; a focused spin box stepping or the slider paging would change them.
        const std::string spins = form().SpinEdit1.text() + form().SpinEdit2.text() + form().SpinEdit3.text();
        QTest::keyClick(focus, Qt::Key_PageDown);
        settle();
        EXPECT_EQ(shown(), "p2.jpg") << name;
        QTest::keyClick(focus, Qt::Key_PageUp);
        settle();
        EXPECT_EQ(shown(), "p1.jpg") << name;
        EXPECT_EQ(form().SpinEdit1.text() + form().SpinEdit2.text() + form().SpinEdit3.text(), spins) << name;
        EXPECT_EQ(child<QSlider>("TrackBar1")->value(), zoom) << name;
    }
    EXPECT_TRUE(errors.empty());
}

// Left alone, the window reads the next picture ahead: PageDown then shows
// it as the key is handled, with no decoding left to wait for.
TEST_F(FolderWindowTest, TheNextPictureIsReadAheadWhileTheWindowIsLeftAlone) {
    open(dir.file("p1.jpg"));
    // Waits up to 10 s for the read-ahead to name a file and for its read to settle.
    for (int i = 0; i < 2000 && !(form().readingAhead() && form().readAheadSettled()); ++i) QTest::qWait(5);
    ASSERT_EQ(form().readingAhead(), dir.file("p2.jpg"));
    ASSERT_TRUE(form().readAheadSettled());
    // No settle after the key: the read-ahead picture must be on display at once, so
    // openingInProgress is checked straight away.
    QTest::keyClick(child("Button1"), Qt::Key_PageDown);
    EXPECT_FALSE(form().openingInProgress());
    EXPECT_EQ(shown(), "p2.jpg");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("p2.jpg — Tolvara"));
    EXPECT_EQ(form().readingAhead(), std::nullopt) << "taken by the opening";
    EXPECT_TRUE(errors.empty());
}

// As from the command line: no input came before the picture, long after
// the window was built.
TEST_F(FolderWindowTest, APictureOpenedWithoutAnyInputIsFollowedByItsNextToo) {
    // Twice the idle delay passes with no input before the picture is opened through
    // userOpenPicture, with no click or dialog.
    QTest::qWait(2 * TForm1::kReadAheadIdleMs);
    form().userOpenPicture(dir.file("p2.jpg"));
    settle();
    // Polls up to 10 s for the read-ahead to start; p3 is the neighbour after p2.
    for (int i = 0; i < 2000 && !form().readingAhead(); ++i) QTest::qWait(5);
    EXPECT_EQ(form().readingAhead(), dir.file("p3.jpg"));
}

TEST_F(FolderWindowTest, TheToggleKeepsAScaleTypedAcrossAMove) {
    open(dir.file("p1.jpg"));
    QWidget* dpi = child("SpinEdit1");
    // Ctrl+A selects the field's text, so the typed 150 replaces it.
    QTest::keyClick(dpi, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dpi, QStringLiteral("150"));
    auto* keep = child<QPushButton>("KeepScaleButton");
    QTest::mouseClick(keep, Qt::LeftButton);
    EXPECT_TRUE(keep->isChecked());
    EXPECT_TRUE(form().KeepScaleButton.down());
    QTest::keyClick(dpi, Qt::Key_PageDown);
    settle();
    EXPECT_EQ(shown(), "p2.jpg");
    EXPECT_EQ(child<QAbstractSpinBox>("SpinEdit1")->text(), "150");
    // With the toggle down, the typed density survives the move to p2 and remains the scale's
    // source.
    EXPECT_EQ(session.scale().source, Scale::Source::TypedDensity);
    QTest::mouseClick(keep, Qt::LeftButton);
    EXPECT_FALSE(form().KeepScaleButton.down());
    QTest::keyClick(dpi, Qt::Key_PageDown);
    settle();
    // With the toggle up, the move to p3 takes the density from the file again instead of the 150
    // typed before.
    EXPECT_EQ(child<QAbstractSpinBox>("SpinEdit1")->text(), "72") << "the file's density";
    EXPECT_TRUE(child<QRadioButton>("RadioButton1")->isChecked());
}

}  // namespace
}  // namespace tolvara
