// Moving about the picture in the real window: Ctrl+wheel, the sideways
// wheel, the zoom keys and the fit button, the loupe following the pointer,
// and the window on a laptop's screen.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <string>

#include "measure/press.h"
#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "tests/qt/test_window.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "ui/qt/radio_group_widget.h"
#include "window_geometry.h"

namespace tolvara {
namespace {

using testing::PngRecipe;
using testing::TempDir;
using testing::makePng;
using testing::writeFile;

// Every pixel tells its place: R = x mod 256, G = y mod 256, B = (x / 256) * 16 + y / 256.
QRgb numbered(int x, int y) { return qRgb(x % 256, y % 256, ((x / 256) * 16 + y / 256) % 256); }

class NavigationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TestWindow>(session);
        window->answer(form().OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QWidget* view() { return child("PaintBox1"); }
    QScrollArea* scroll() { return child<QScrollArea>("ScrollBox1"); }
    QWidget* lens() { return child("Loupe"); }
    int zoom() { return child<QSlider>("TrackBar1")->value(); }

    // A PNG picture of exact colours, opened through Button1.
    void openNumbered(int width, int height) {
        PngRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        const std::string path = dir.file("numbered" + std::to_string(++pictures) + ".png");
        writeFile(path, makePng(recipe, [width](int y, std::vector<std::uint16_t>& samples) {
                      for (int x = 0; x < width; ++x) {
                          const QRgb c = numbered(x, y);
                          samples[3 * static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(qRed(c));
                          samples[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint16_t>(qGreen(c));
                          samples[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint16_t>(qBlue(c));
                      }
                  }));
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        // The picture decodes on its own thread; the window takes it once done.
        for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
        ASSERT_FALSE(form().openingInProgress()) << "the picture decodes in 10 s";
    }
    void zoomTo(int position) {
        form().TrackBar1.setPosition(position);
        QApplication::processEvents();
    }
    // A wheel event over the view at `at` (viewport pixels), as the window system sends it.
    void wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = scroll()->viewport();
        QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    QPoint scrolled() { return {scroll()->horizontalScrollBar()->value(), scroll()->verticalScrollBar()->value()}; }
    // The pointer over the view at `at`, in the view's (the paint box's)
    // pixels; not (0, 0), which QTest takes for the widget's centre.
    void pointAt(QPoint at) { QTest::mouseMove(view(), at); }

    TempDir dir;
    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
    std::optional<std::string> chosenFile;
    int pictures = 0;
};

TEST_F(NavigationWindowTest, CtrlWheelZoomsAtThePointerKeepingItsPicturePixel) {
    openNumbered(4000, 3000);
    zoomTo(50);
    scroll()->horizontalScrollBar()->setValue(300);
    scroll()->verticalScrollBar()->setValue(200);
    const QPoint pointer(400, 150);
    struct Step { QPoint angle; int expectedZoom; };
    for (const Step& step : {Step{{0, 120}, 55}, Step{{0, 120}, 60}, Step{{0, -120}, 55}, Step{{0, -240}, 45}}) {
        const int before = zoom();
        const QPointF picture = QPointF(scrolled() + pointer) * 100.0 / before;
        wheel(pointer, step.angle, Qt::ControlModifier);
        ASSERT_EQ(zoom(), step.expectedZoom);
        EXPECT_EQ(form().TrackBar1.position(), step.expectedZoom);
        EXPECT_EQ(child<QLabel>("Label1")->text(), QString("Zoom : %1 %").arg(step.expectedZoom));
        EXPECT_EQ(view()->size(), QSize(4000 * step.expectedZoom / 100, 3000 * step.expectedZoom / 100));
        // The same picture point under the pointer, within one view pixel.
        const QPointF now = picture * step.expectedZoom / 100.0 - QPointF(scrolled() + pointer);
        EXPECT_LE(std::abs(now.x()), 1.0) << step.expectedZoom;
        EXPECT_LE(std::abs(now.y()), 1.0) << step.expectedZoom;
        EXPECT_EQ(scrolled(), QPoint(form().ScrollBox1.horzPosition(), form().ScrollBox1.vertPosition()));
    }
    // Fine wheels: deltas add up to a notch.
    wheel(pointer, {0, 60}, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 45);
    wheel(pointer, {0, 60}, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 50);
    // Never beyond 100, never to 0.
    for (int i = 0; i < 12; ++i) wheel(pointer, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 100);
    for (int i = 0; i < 25; ++i) wheel(pointer, {0, -120}, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 1);
    EXPECT_EQ(view()->size(), QSize(40, 30));
}

TEST_F(NavigationWindowTest, ShiftWheelAndHorizontalWheelScrollSideways) {
    openNumbered(2000, 1500);
    zoomTo(100);
    QScrollBar* sideways = scroll()->horizontalScrollBar();
    QScrollBar* down = scroll()->verticalScrollBar();
    const int lines = QApplication::wheelScrollLines();
    ASSERT_GE(lines, 1);
    wheel({100, 100}, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(sideways->value(), 8 * lines) << "right, as a negative delta scrolls down";
    EXPECT_EQ(down->value(), 0);
    wheel({100, 100}, {-120, 0});  // a tilt to the right
    EXPECT_EQ(sideways->value(), 16 * lines);
    wheel({100, 100}, {120, 0});
    EXPECT_EQ(sideways->value(), 8 * lines);
    wheel({100, 100}, {0, 1}, Qt::ShiftModifier);  // only the sign counts
    EXPECT_EQ(sideways->value(), 0);
    wheel({100, 100}, {0, 120}, Qt::ShiftModifier);
    EXPECT_EQ(sideways->value(), 0) << "at the left edge";
    EXPECT_EQ(form().ScrollBox1.horzPosition(), 0);
    // The plain wheel still scrolls down, and neither zooms.
    wheel({100, 100}, {0, -120});
    EXPECT_EQ(down->value(), 8 * lines);
    EXPECT_EQ(sideways->value(), 0);
    EXPECT_EQ(zoom(), 100);
}

TEST_F(NavigationWindowTest, KeysAndFitButtonSetTheZoomWhicheverControlHasTheKeys) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* spin = child("SpinEdit2");
    spin->setFocus();
    const QString spinText = child<QAbstractSpinBox>("SpinEdit2")->text();

    // No picture: nothing moves.
    QTest::keyClick(spin, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_0, Qt::ControlModifier);
    QTest::mouseClick(child<QPushButton>("FitButton"), Qt::LeftButton);
    wheel({100, 100}, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 30);
    EXPECT_EQ(child<QLabel>("Label1")->text(), "Zoom :") << "TrackBar1Change has not run";

    openNumbered(4000, 3000);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 100);
    QTest::keyClick(spin, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 90);
    QTest::keyClick(child("TrackBar1"), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 100);
    QTest::keyClick(spin, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 100);
    EXPECT_EQ(child<QAbstractSpinBox>("SpinEdit2")->text(), spinText) << "no key reached the field as text";

    // Fit: the largest zoom with no scroll bar, the next one needing one.
    QTest::keyClick(spin, Qt::Key_0, Qt::ControlModifier);
    const int fit = zoom();
    QApplication::processEvents();
    EXPECT_FALSE(scroll()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll()->verticalScrollBar()->isVisible());
    const QSize area = scroll()->maximumViewportSize();
    EXPECT_LE(view()->width(), area.width());
    EXPECT_LE(view()->height(), area.height());
    EXPECT_TRUE(std::lround(40.0 * (fit + 1)) > area.width() || std::lround(30.0 * (fit + 1)) > area.height());
    EXPECT_EQ(child<QLabel>("Label1")->text(), QString("Zoom : %1 %").arg(fit));
    for (int i = 0; i < 12; ++i) QTest::keyClick(spin, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 1);
    QTest::mouseClick(child<QPushButton>("FitButton"), Qt::LeftButton);
    EXPECT_EQ(zoom(), fit);
}

TEST_F(NavigationWindowTest, ButtonsTakeTheFreeSpaceFollowTheLanguageAndEndTheTabOrder) {
    for (const ControlPlacement& p : kNavigationLayout) {
        QWidget* button = child(std::string(p.name).c_str());
        EXPECT_EQ(button->parentWidget()->objectName(), "Panel1");
        EXPECT_EQ(button->geometry(), QRect(p.left, p.top, p.width, p.height));
        // Clear of every other control of the panel.
        for (const ControlPlacement& other : kLayout) {
            if (other.parent != "Panel1") continue;
            EXPECT_FALSE(button->geometry().intersects(QRect(other.left, other.top, other.width, other.height)))
                << p.name << " over " << other.name;
        }
    }
    EXPECT_EQ(child<QPushButton>("FitButton")->text(), "Fit") << "English after activation";
    EXPECT_TRUE(child<QPushButton>("LoupeButton")->isCheckable());
    QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(0), Qt::LeftButton);
    EXPECT_EQ(child<QPushButton>("FitButton")->text(), "Ajuster");
    EXPECT_EQ(child<QPushButton>("LoupeButton")->text(), "Loupe");
    EXPECT_EQ(child("ResultsButton")->nextInFocusChain(), child("FitButton"));
    EXPECT_EQ(child("FitButton")->nextInFocusChain(), child("LoupeButton"));
}

TEST_F(NavigationWindowTest, LoupeShowsThePixelsAroundThePressedOneBesideThePointer) {
    QTest::mouseClick(child<QPushButton>("LoupeButton"), Qt::LeftButton);
    pointAt({50, 50});
    EXPECT_FALSE(lens()->isVisible()) << "no picture";

    openNumbered(700, 500);
    zoomTo(30);  // the view is 210 x 150: a view pixel is several picture pixels
    for (const QPoint at : {QPoint(100, 70), QPoint(17, 133), QPoint(0, 1), QPoint(209, 149)}) {
        pointAt(at);
        ASSERT_TRUE(lens()->isVisible()) << at.x() << "," << at.y();
        EXPECT_EQ(lens()->size(), QSize(176, 176));
        const TPoint centre = pictureOfViewPoint(at.x(), at.y(), 30);
        EXPECT_EQ(form().Loupe.centre(), centre);
        // Below right of the pointer, by the gap.
        const QPoint pointerInWindow = view()->mapTo(window.get(), at);
        EXPECT_EQ(lens()->pos(), pointerInWindow + QPoint(16, 16));
        // Each block is the exact colour of its picture pixel (the caption's
        // plate and the frame sit on the outer blocks; the marks are none).
        const QImage shown = lens()->grab().toImage();
        for (int row = 1; row < 10; ++row)
            for (int column = 1; column < 10; ++column) {
                const int x = centre.X - 5 + column, y = centre.Y - 5 + row;
                const QRgb expected = (x < 0 || y < 0 || x >= 700 || y >= 500) ? qRgb(240, 240, 240) : numbered(x, y);
                EXPECT_EQ(shown.pixel(column * 16 + 8, row * 16 + 3), expected) << column << "," << row;
            }
        EXPECT_NE(shown.pixel(80, 80), shown.pixel(88, 88)) << "the middle block is outlined";
    }
    // The press takes the middle pixel.
    pointAt({100, 70});
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 70));
    EXPECT_EQ(session.state().debut, form().Loupe.centre()) << "the press reached the view and took the lens's pixel";
    // Its mark shows in the lens, at the middle block's centre, in red.
    EXPECT_EQ(lens()->grab().toImage().pixel(88, 88), qRgb(255, 0, 0));
}

TEST_F(NavigationWindowTest, LoupeFlipsAtTheEdgesAndHidesWhenThePointerLeavesOrTheButtonRises) {
    openNumbered(3000, 2000);
    zoomTo(100);
    QTest::mouseClick(child<QPushButton>("LoupeButton"), Qt::LeftButton);
    QWidget* viewport = scroll()->viewport();
    const QPoint corner(viewport->width() - 20, viewport->height() - 20);
    pointAt(corner);
    ASSERT_TRUE(lens()->isVisible());
    const QPoint pointerInWindow = viewport->mapTo(window.get(), corner);
    EXPECT_EQ(lens()->pos(), pointerInWindow - QPoint(16 + 176, 16 + 176)) << "above left near the far corner";
    EXPECT_TRUE(window->rect().contains(lens()->geometry()));

    // Scrolled under the still pointer: the pixel under it now.
    scroll()->horizontalScrollBar()->setValue(500);
    EXPECT_EQ(form().Loupe.centre(), (TPoint{corner.x() + 500, corner.y()}));

    // Leaving the view and coming back, fast.
    QTest::mouseMove(child("Button1"), QPoint(5, 5));
    EXPECT_FALSE(lens()->isVisible());
    pointAt({600, 40});
    EXPECT_TRUE(lens()->isVisible());
    QTest::mouseMove(child("Panel1"), QPoint(700, 5));
    pointAt({601, 41});
    EXPECT_TRUE(lens()->isVisible());

    // The language switched while it shows: it stays and keeps its pixel.
    const TPoint centre = form().Loupe.centre();
    QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(0), Qt::LeftButton);
    pointAt({601, 41});
    EXPECT_TRUE(lens()->isVisible());
    EXPECT_EQ(form().Loupe.centre(), centre);

    // A new picture while it shows: it follows the new one.
    openNumbered(300, 200);
    EXPECT_EQ(zoom(), 100);
    pointAt({150, 100});
    ASSERT_TRUE(lens()->isVisible());
    EXPECT_EQ(form().Loupe.centre(), (TPoint{150, 100}));
    EXPECT_EQ(lens()->grab().toImage().pixel(5 * 16 + 8, 4 * 16 + 8), numbered(150, 99));

    // Off the picture (the view is smaller than the scroll box): hidden.
    QTest::mouseMove(viewport, QPoint(400, 300));
    EXPECT_FALSE(lens()->isVisible());

    pointAt({150, 100});
    ASSERT_TRUE(lens()->isVisible());
    QTest::mouseClick(child<QPushButton>("LoupeButton"), Qt::LeftButton);
    EXPECT_FALSE(lens()->isVisible()) << "the button raised";
    pointAt({151, 100});
    EXPECT_FALSE(lens()->isVisible());
}

TEST_F(NavigationWindowTest, TinyAndThinPicturesAtTheSmallestZoomKeepTheLensInTheWindow) {
    QTest::mouseClick(child<QPushButton>("LoupeButton"), Qt::LeftButton);
    for (const QSize picture : {QSize(1, 1), QSize(65500, 1)}) {
        openNumbered(picture.width(), picture.height());
        for (const int position : {1, 50, 100}) {
            zoomTo(position);
            QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
            EXPECT_GE(zoom(), 1);
            zoomTo(position);
            if (view()->width() == 0 || view()->height() == 0) {
                EXPECT_FALSE(lens()->isVisible());
                continue;
            }
            pointAt({view()->width() - 1, 0});
            if (!lens()->isVisible()) continue;  // beyond the visible part of a long view
            EXPECT_TRUE(window->rect().contains(lens()->geometry())) << picture.width() << " at " << position;
            EXPECT_EQ(form().Loupe.centre(), pictureOfViewPoint(view()->width() - 1, 0, position));
        }
    }
}

// Once a picture opens, the view takes the keyboard from the button that
// opened it, so that Space held pans at once (on the button it would press
// it and open the dialog again); a field being typed into keeps it.
TEST_F(NavigationWindowTest, AnOpenedPictureTakesTheKeyboardFromAButtonNotFromAField) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    child("Button1")->setFocus();
    openNumbered(400, 300);
    ASSERT_EQ(QApplication::focusWidget(), view()) << "the view has the keys after the open button";
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(view()->cursor().shape(), Qt::OpenHandCursor) << "Space reaches the view";
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);

    QWidget* spin = child("SpinEdit2");
    spin->setFocus();
    chosenFile = dir.file("numbered1.png");
    QTest::keyClick(spin, Qt::Key_O, Qt::ControlModifier);
    for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
    EXPECT_EQ(QApplication::focusWidget(), spin) << "a field keeps the keys";
}

// Space held on the view and a drag move the picture with the pointer, as a
// hand would; no press places a point meanwhile. Real key and mouse events,
// the pointer's path given in the viewport's pixels (the view moves under it).
TEST_F(NavigationWindowTest, SpaceAndADragMoveThePictureAndPlaceNoPoint) {
    openNumbered(4000, 3000);
    zoomTo(50);  // a view of 2000 x 1500
    form().RadioGroup1.userSelect(kSegmentsMode);
    QWidget* viewport = scroll()->viewport();
    auto onView = [&](QPoint inViewport) { return view()->mapFrom(viewport, inViewport); };
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, onView({100, 100}));
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, onView({200, 100}));
    ASSERT_TRUE(view()->hasFocus()) << "the presses gave the view the keyboard";
    scroll()->horizontalScrollBar()->setValue(300);
    scroll()->verticalScrollBar()->setValue(200);
    const MeasureState measured = session.state();
    const MeasureResults rows = form().session.results();
    ASSERT_EQ(rows.rows.size(), 1u);

    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    QTest::keyPress(view(), Qt::Key_Space);
    EXPECT_EQ(view()->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, onView({400, 300}));
    EXPECT_EQ(view()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(view(), onView({350, 260}));
    EXPECT_EQ(scrolled(), QPoint(350, 240));
    QTest::mouseMove(view(), onView({250, 200}));
    EXPECT_EQ(scrolled(), QPoint(450, 300));
    // A release elsewhere than the last move (moves the desktop merged into
    // it) scrolls there too.
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, onView({240, 190}));
    EXPECT_EQ(scrolled(), QPoint(460, 310));
    EXPECT_EQ(form().ScrollBox1.horzPosition(), 460) << "the scroll box knows where it is";
    EXPECT_EQ(form().ScrollBox1.vertPosition(), 310);
    EXPECT_EQ(view()->cursor().shape(), Qt::OpenHandCursor);

    // The keyboard's repeats while Space stays down: still held. A drag past
    // the picture's edge stops at it; a double click places nothing either.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(view(), &repeatUp);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(view(), &repeatDown);
    EXPECT_EQ(view()->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, onView({100, 100}));
    QTest::mouseMove(view(), onView({900, 700}));
    EXPECT_EQ(scrolled(), QPoint(0, 0));
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, onView({900, 700}));
    QTest::mouseDClick(view(), Qt::LeftButton, Qt::NoModifier, onView({300, 300}));
    EXPECT_EQ(session.state(), measured) << "no point placed while Space is held";
    EXPECT_TRUE(form().session.results() == rows);

    // Space up: the pointer is the arrow again and presses place points.
    QTest::keyRelease(view(), Qt::Key_Space);
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, onView({200, 200}));
    EXPECT_EQ(session.state().segments.size(), measured.segments.size() + 1);

    // Space held when the keyboard goes elsewhere ends the hand, whose key
    // comes up there; Space in a field is the field's key.
    QTest::keyPress(view(), Qt::Key_Space);
    child("SpinEdit2")->setFocus();
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    QTest::keyClick(child("SpinEdit2"), Qt::Key_Space);
    EXPECT_EQ(view()->cursor().shape(), Qt::ArrowCursor);
    const std::size_t before = session.state().segments.size();
    QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, onView({250, 250}));
    EXPECT_EQ(session.state().segments.size(), before + 1);
}

// The window on a laptop's screen (the ctest runs give it a 1366 x 768 one,
// at a scale factor of 1 and of 2).
class SmallScreenWindowTest : public NavigationWindowTest {};

TEST_F(SmallScreenWindowTest, TheWindowOpensWithinTheScreenPanelKeptTheViewTakingTheRest) {
    const QRect area = window->screen()->availableGeometry();
    if (area.width() >= kClientWidth + 20 && area.height() >= kClientHeight + 60)
        GTEST_SKIP() << "a screen that holds the whole window";
    EXPECT_TRUE(area.contains(window->frameGeometry())) << "frame within the available area";
    EXPECT_GE(window->geometry().top(), area.top()) << "the title bar on screen";
    EXPECT_LE(window->width(), kClientWidth);
    EXPECT_LE(window->height(), kClientHeight);
    EXPECT_GT(window->height(), area.height() - 60) << "as large as the area allows";
    EXPECT_EQ(child("Panel1")->height(), kPanelHeight);
    EXPECT_EQ(QRect(scroll()->mapTo(window.get(), QPoint(0, 0)), scroll()->size()),
              QRect(0, kPanelHeight, window->width(), window->height() - kPanelHeight));
    // The panel keeps its height: the groups make room by giving up width
    // (the measure group narrows), the language group keeps its place.
    EXPECT_EQ(child("RadioGroup2")->geometry(), QRect(1080, 140, 241, 77));
    // Fit uses the view as it is now.
    openNumbered(2000, 1500);
    QTest::mouseClick(child<QPushButton>("FitButton"), Qt::LeftButton);
    EXPECT_LE(view()->height(), scroll()->maximumViewportSize().height());
}

TEST_F(SmallScreenWindowTest, NothingIsCutOrOverlappingInEitherLanguageWithOrWithoutTheResults) {
    openNumbered(400, 300);
    for (int language : {0, 1}) {
        QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(language), Qt::LeftButton);
        for (bool results : {true, false}) {
            if (form().ResultsButton.down() != results) QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
            QApplication::processEvents();
            const auto faults = testing::geometryFaults(*window);
            EXPECT_TRUE(faults.empty()) << (language == 0 ? "French" : "English") << (results ? " with" : " without")
                                        << " the results at " << window->width() << " x " << window->height()
                                        << testing::joinedFaults(faults);
        }
    }
}

}  // namespace
}  // namespace tolvara
