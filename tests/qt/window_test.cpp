// The Qt window driven through real Qt events: widgets found by their names,
// clicks, keys and wheel events sent to them, and the texts and pixels read
// back. Each test builds its own unit, form and window.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QHeaderView>
#include <QTableView>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "measure/number_text.h"
#include "picture/decode_abandoned.h"
#include "picture/decode_progress.h"
#include "support/bad_files.h"
#include "support/bad_pictures.h"
#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"
#include "tests/qt/test_window.h"
#include "ui/form/layout.h"
#include "ui/qt/error_report.h"
#include "ui/qt/main_window.h"
#include "ui/qt/picture_file_dialog.h"
#include "ui/qt/radio_group_widget.h"
#include "ui/form/unit1.h"

// Readable QStrings in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tolvara {
namespace {

using testing::JpegRecipe;
using testing::TempDir;
using testing::makeJpeg;
using testing::writeFile;

// Within the few levels of a JPEG's rounding.
bool nearColour(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 && std::abs(qBlue(a) - qBlue(b)) <= 4;
}

QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// What one error report showed.
struct Report {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttonCount = 0;
    bool okButton = false;
};

// Answers every modal message box as soon as it shows: records it and presses
// OK. Polls from the box's own event loop, as a user's click would come.
class ReportCatcher {
public:
    ReportCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            Report r{box->windowTitle(), box->text(), box->icon(), box->buttons().size(),
                     box->button(QMessageBox::Ok) != nullptr};
            reports.push_back(r);
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        timer_.start();
    }
    std::vector<Report> reports;

private:
    QTimer timer_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { makeWindow(); }
    // A new window; pictures are chosen by the test, not in a dialog.
    void makeWindow() {
        window.reset();  // a session has one window at a time
        window = std::make_unique<TestWindow>(session);
        window->answer(form().OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
    }
    void TearDown() override { window.reset(); }

    void showWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Shown and holding the keyboard, for tests of the focus.
    void showActiveWindow() {
        showWindow();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* labelName) { return child<QLabel>(labelName)->text(); }
    // Where a widget is in the window, whatever holds it.
    QRect inWindow(const char* name) {
        QWidget* w = child(name);
        return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    }
    QWidget* paintBox() { return child("PaintBox1"); }
    QRadioButton* item(const char* group, int i) { return child<RadioGroupWidget>(group)->buttons().at(i); }

    // Opens `path` through Button1, the dialog answered with it.
    void open(const std::string& path) {
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        settle();
    }
    // Lets the events queued so far run, and a picture being opened finish
    // decoding (its error box, if any, answered).
    void settle() {
        QTest::qWait(0);
        for (int i = 0; i < 2000 && form().openingInProgress(); ++i) QTest::qWait(5);
        EXPECT_FALSE(form().openingInProgress()) << "the picture decodes in 10 s";
    }
    std::string writePicture(const std::string& name, int width, int height, int dpi) {
        JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.xDensity = recipe.yDensity = dpi;
        const std::string path = dir.file(name);
        writeFile(path, makeJpeg(recipe, [](int, int) { return 0x30a050u; }));
        return path;
    }
    void press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(paintBox(), button, Qt::NoModifier, QPoint(x, y));
    }
    void selectMode(int index) { QTest::mouseClick(item("RadioGroup1", index), Qt::LeftButton); }
    void zoomTo100() { QTest::keyClick(child("TrackBar1"), Qt::Key_End); }
    // Replaces a spin edit's text by typing, as a user selecting all and typing.
    void typeInto(const char* spinName, const char* keys) {
        QWidget* spin = child(spinName);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::fromLatin1(keys));
    }
    QString spinText(const char* spinName) { return child<QAbstractSpinBox>(spinName)->text(); }
    QRgb viewPixel(int x, int y) { return paintBox()->grab().toImage().pixel(x, y); }

    TempDir dir;
    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
    std::optional<std::string> chosenFile;
    ReportCatcher catcher;
};

TEST_F(WindowTest, EveryControlIsAWidgetOfItsKindNamedAfterIt) {
    const struct {
        const char* name;
        const char* qtClass;
    } kinds[] = {
        {"Panel1", "QFrame"},         {"Button1", "QPushButton"},       {"Button2", "QPushButton"},
        {"Label1", "QLabel"},         {"Label2", "QLabel"},             {"Label3", "QLabel"},
        {"Label4", "QLabel"},         {"Label5", "QLabel"},             {"TrackBar1", "QSlider"},
        {"GroupBox1", "QGroupBox"},   {"RadioButton1", "QRadioButton"}, {"RadioButton2", "QRadioButton"},
        {"SpinEdit1", "QAbstractSpinBox"}, {"SpinEdit2", "QAbstractSpinBox"}, {"SpinEdit3", "QAbstractSpinBox"},
        {"RadioGroup1", "QGroupBox"}, {"RadioGroup2", "QGroupBox"},     {"ScrollBox1", "QScrollArea"},
        {"PaintBox1", "QWidget"},
    };
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Tolvara");
    EXPECT_EQ(window->size(), QSize(1454, 843));
    for (const auto& kind : kinds) {
        QWidget* w = child(kind.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(kind.qtClass)) << kind.name << " is a " << w->metaObject()->className();
    }
    // The picture view is a plain widget, not a label or a frame that would draw itself.
    EXPECT_FALSE(paintBox()->inherits("QFrame"));
    EXPECT_FALSE(child("SpinEdit1")->inherits("QSpinBox")) << "a QSpinBox would clamp what is typed";
}

TEST_F(WindowTest, ControlsSitWhereTheLayoutPutsThemAndInTheirParents) {
    showWindow();
    for (const ControlPlacement& p : kLayout) {
        const QString name = qstr(p.name);
        if (name == "Panel1" || name == "ScrollBox1" || name == "PaintBox1") continue;
        QWidget* w = window->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->parentWidget()->objectName(), qstr(p.parent)) << p.name;
        // Labels size themselves to their caption from their top-left corner.
        if (w->inherits("QLabel"))
            EXPECT_EQ(w->pos(), QPoint(p.left, p.top)) << p.name;
        else
            EXPECT_EQ(w->geometry(), QRect(p.left, p.top, p.width, p.height)) << p.name;
    }
    auto* scroll = child<QScrollArea>("ScrollBox1");
    EXPECT_EQ(scroll->widget(), paintBox());
    EXPECT_EQ(paintBox()->size(), QSize(105, 105));

    auto* slider = child<QSlider>("TrackBar1");
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(slider->tickInterval(), 1);
    EXPECT_NE(slider->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(slider->singleStep(), 1);
    EXPECT_EQ(slider->pageStep(), 2);

    // The radio groups: their items in order, down their columns (the
    // modes' first four in the first), each column right of the one before.
    for (const char* group : {"RadioGroup1", "RadioGroup2"}) {
        const auto& buttons = child<RadioGroupWidget>(group)->buttons();
        const TRadioGroup& control = std::string_view(group) == "RadioGroup1" ? form().RadioGroup1 : form().RadioGroup2;
        const auto& items = control.items();
        ASSERT_EQ(buttons.size(), static_cast<qsizetype>(items.size()));
        const qsizetype rows = (buttons.size() + control.columns() - 1) / control.columns();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->text(), QString::fromStdString(items[static_cast<std::size_t>(i)]));
            EXPECT_EQ(buttons[i]->parentWidget()->objectName(), group);
            const qsizetype top = i - i % rows;  // the first item of its column
            if (i != top) {
                EXPECT_EQ(buttons[i]->x(), buttons[top]->x()) << group << " item " << i;
                EXPECT_GT(buttons[i]->y(), buttons[i - 1]->y()) << group << " item " << i;
            } else if (i > 0) {
                EXPECT_EQ(buttons[i]->y(), buttons[0]->y()) << group << " item " << i;
                EXPECT_GT(buttons[i]->x(), buttons[i - rows]->geometry().right()) << group << " item " << i;
            }
        }
    }
    EXPECT_EQ(form().RadioGroup1.columns(), 2);
    EXPECT_EQ(form().RadioGroup1.items().size(), 7u);
}

TEST_F(WindowTest, PanelKeepsItsHeightAndTheScrollBoxTakesTheRest) {
    showWindow();
    window->resize(1600, 1000);
    settle();
    EXPECT_EQ(child("Panel1")->geometry(), QRect(0, 0, 1600, 233));
    EXPECT_EQ(inWindow("ScrollBox1"), QRect(0, 233, 1600, 767));
    // The control knows its client area: the viewport.
    auto* scroll = child<QScrollArea>("ScrollBox1");
    EXPECT_EQ(form().ScrollBox1.clientWidth(), scroll->viewport()->width());
    EXPECT_EQ(form().ScrollBox1.clientHeight(), scroll->viewport()->height());
}

TEST_F(WindowTest, TabOrderFollowsTheLayoutAndSkipsTheView) {
    std::vector<QWidget*> expected;
    for (const char* name : {"Button1", "TrackBar1", "SpinEdit1", "RadioButton2", "RadioButton1", "SpinEdit2", "SpinEdit3"})
        expected.push_back(child(name));
    for (QRadioButton* b : child<RadioGroupWidget>("RadioGroup1")->buttons()) expected.push_back(b);
    expected.push_back(child("Button2"));
    for (QRadioButton* b : child<RadioGroupWidget>("RadioGroup2")->buttons()) expected.push_back(b);

    // The focus chain, read from Button1, keeping the widgets that take the
    // focus by Tab (a spin box's inner line edit is its own business).
    std::vector<QWidget*> chain;
    QWidget* w = child("Button1");
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->parentWidget() && !w->parentWidget()->inherits("QAbstractSpinBox") &&
            std::find(expected.begin(), expected.end(), w) != expected.end())
            chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != child("Button1") && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);

    for (const char* name : {"ScrollBox1", "PaintBox1"}) EXPECT_EQ(child(name)->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_EQ(child<QScrollArea>("ScrollBox1")->viewport()->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowTest, FirstShowActivatesOnceIntoEnglish) {
    // Built from the layout: no handler has run, the captions are French.
    EXPECT_EQ(child<QPushButton>("Button1")->text(), "Ouvrir une image");
    EXPECT_EQ(child<QGroupBox>("GroupBox1")->title(), "Echelle");
    EXPECT_FALSE(form().activated());

    showWindow();
    EXPECT_TRUE(form().activated());
    EXPECT_EQ(child<QPushButton>("Button1")->text(), "Open an image");
    EXPECT_EQ(child<QPushButton>("Button2")->text(), "Reset scale");
    EXPECT_EQ(child<QGroupBox>("GroupBox1")->title(), "Scale");
    EXPECT_EQ(child<QRadioButton>("RadioButton1")->text(), "Scale in DPI");
    EXPECT_EQ(child<QGroupBox>("RadioGroup1")->title(), "Metric");
    EXPECT_EQ(item("RadioGroup1", 3)->text(), "Manual scale");
    EXPECT_EQ(item("RadioGroup2", 0)->text(), "French");
    EXPECT_TRUE(item("RadioGroup2", 1)->isChecked());
    EXPECT_EQ(text("Label4"), "Metric : ");
    EXPECT_EQ(text("Label5"), "Radius of drawing circles :");
    // The zoom is not applied at start-up.
    EXPECT_EQ(text("Label1"), "Zoom :");
    EXPECT_EQ(paintBox()->size(), QSize(105, 105));
    EXPECT_EQ(window->focusWidget(), child("Button1"));

    // Back in French, then hidden and shown again: no second activation.
    QTest::mouseClick(item("RadioGroup2", 0), Qt::LeftButton);
    window->hide();
    showWindow();
    EXPECT_EQ(child<QPushButton>("Button1")->text(), "Ouvrir une image");
    EXPECT_TRUE(catcher.reports.empty());
}

TEST_F(WindowTest, LanguageGroupSwitchesTheCaptionsBothWays) {
    showWindow();
    QTest::mouseClick(item("RadioGroup2", 0), Qt::LeftButton);
    EXPECT_EQ(form().RadioGroup2.itemIndex(), 0);
    EXPECT_TRUE(item("RadioGroup2", 0)->isChecked());
    EXPECT_FALSE(item("RadioGroup2", 1)->isChecked());
    EXPECT_EQ(child<QPushButton>("Button1")->text(), "Ouvrir une image");
    EXPECT_EQ(child<QPushButton>("Button2")->text(), QString::fromUtf8("Réinitialiser l'échelle"));
    EXPECT_EQ(child<QRadioButton>("RadioButton2")->text(), "Echelle manuelle");
    EXPECT_EQ(child<QGroupBox>("RadioGroup2")->title(), "Langue");
    EXPECT_EQ(item("RadioGroup2", 0)->text(), QString::fromUtf8("Français"));
    EXPECT_EQ(text("Label4"), "Mesure : ");

    QTest::mouseClick(item("RadioGroup2", 1), Qt::LeftButton);
    EXPECT_EQ(child<QPushButton>("Button1")->text(), "Open an image");
    EXPECT_EQ(item("RadioGroup2", 1)->text(), "English");
}

TEST_F(WindowTest, OpeningAPictureSetsTheDensityAndSizesTheView) {
    showWindow();
    open(writePicture("p.jpg", 1000, 600, 72));
    EXPECT_TRUE(catcher.reports.empty());
    EXPECT_EQ(spinText("SpinEdit1"), "72");
    EXPECT_EQ(text("Label1"), "Zoom : 30 %");
    EXPECT_EQ(paintBox()->size(), QSize(300, 180));
    // The picture is painted, its last column and row left to the background.
    EXPECT_TRUE(nearColour(viewPixel(150, 90), qRgb(0x30, 0xa0, 0x50))) << std::hex << viewPixel(150, 90);
    EXPECT_EQ(viewPixel(299, 90), qRgb(kViewBackground.r, kViewBackground.g, kViewBackground.b));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer must go once the picture is in";
    // As the screen shows it: the view painted in place, below the panel, down
    // to its last picture row.
    {
        const QImage screen = window->grab().toImage();
        const QPoint origin = paintBox()->mapTo(window.get(), QPoint(0, 0));
        for (const QPoint p : {QPoint(1, 1), QPoint(150, 90), QPoint(298, 178), QPoint(1, 178)})
            EXPECT_TRUE(nearColour(screen.pixel(origin + p), qRgb(0x30, 0xa0, 0x50)))
                << p.x() << "," << p.y() << ": " << std::hex << screen.pixel(origin + p);
    }

    zoomTo100();
    EXPECT_EQ(text("Label1"), "Zoom : 100 %");
    EXPECT_EQ(paintBox()->size(), QSize(1000, 600));
}

TEST_F(WindowTest, TrackBarReportsEveryMovementAndTheEndOfTheAction) {
    showWindow();
    int changes = 0;
    const auto original = form().TrackBar1.OnChange;
    form().TrackBar1.OnChange = [&] {
        ++changes;
        original();
    };
    auto* slider = child<QSlider>("TrackBar1");
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(form().TrackBar1.position(), 31);
    EXPECT_EQ(text("Label1"), "Zoom : 31 %");
    EXPECT_EQ(changes, 2) << "one movement, then the end of the action on the key's release";

    // PageUp moves through the folder, whichever control has the keyboard:
    // the slider does not page.
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(form().TrackBar1.position(), 31);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(form().TrackBar1.position(), 32);
    // Before any picture the view has no size to zoom: 0 x 0.
    EXPECT_EQ(paintBox()->size(), QSize(0, 0));

    // At the end of the range the key still moves the slider, to where it is.
    QTest::keyClick(slider, Qt::Key_End);
    changes = 0;
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(changes, 2);
}

TEST_F(WindowTest, PressesMeasureInEveryMode) {
    showWindow();
    open(writePicture("p.jpg", 400, 300, 72));
    zoomTo100();

    // Segment: any button presses; a double click is a second press.
    press(10, 20, Qt::RightButton);
    EXPECT_EQ(viewPixel(10, 20), qRgb(255, 0, 0)) << "the start point's red circle";
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(310, 20), paintBox()->mapToGlobal(QPointF(310, 20)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(paintBox(), &doubleClick);
    EXPECT_EQ(text("Label4"), "Metric : 105.83 mm");
    EXPECT_EQ(viewPixel(160, 20), qRgb(255, 0, 0)) << "the red segment";
    EXPECT_NE(viewPixel(160, 40), qRgb(255, 0, 0));

    selectMode(1);  // Angle: A, vertex, B
    press(110, 20);
    press(10, 20);
    EXPECT_EQ(viewPixel(10, 22), qRgb(0, 0, 255)) << "the vertex is blue (the red arm crosses its middle)";
    press(10, 120);
    EXPECT_EQ(text("Label4"), QString::fromUtf8("Metric : 90°"));

    selectMode(2);  // Segments: 300 + 150 pixels
    press(10, 10);
    press(310, 10);
    press(310, 160);
    EXPECT_EQ(text("Label4"), "Metric : 158.75 mm");

    selectMode(3);  // Manual scale: 100 pixels for the known 10 mm
    EXPECT_TRUE(child<QRadioButton>("RadioButton2")->isChecked()) << "manual mode checks the manual-scale button";
    EXPECT_FALSE(child<QRadioButton>("RadioButton1")->isChecked());
    press(10, 10);
    press(110, 10);
    EXPECT_EQ(text("Label3"), " mm / 100 = 10 pixels / mm");
    selectMode(0);
    press(10, 10);
    press(210, 10);
    EXPECT_EQ(text("Label4"), "Metric : 20 mm");
    EXPECT_TRUE(catcher.reports.empty());
}

// The same measurements under the process locale the test runs in (ctest
// runs this under C.UTF-8, fr_FR.UTF-8 and de_DE.UTF-8): the toolkit sets the
// C library's locale from the environment, and every text must carry the
// regional separator alone, with no digit grouping.
class RegionalLocaleWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        separator = QLocale::system().decimalPoint().toStdString();
        // The C library agrees with the toolkit: a locale missing from the
        // system would leave it in "C" and hide the fault this guards against.
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), separator);
    }
    // `text` with each "." replaced by the regional separator.
    QString regional(const char* text) const {
        return QString::fromStdString(std::string(text)).replace('.', QString::fromStdString(separator));
    }
    std::string separator;
};

TEST_F(RegionalLocaleWindowTest, ResultTextsCarryTheRegionalSeparatorInBothLanguages) {
    showWindow();
    open(writePicture("p.jpg", 400, 300, 72));
    zoomTo100();
    struct Language {
        int item;
        const char* prefix;
    };
    for (const Language language : {Language{0, "Mesure : "}, Language{1, "Metric : "}}) {
        SCOPED_TRACE(language.prefix);
        QTest::mouseClick(item("RadioGroup2", language.item), Qt::LeftButton);
        typeInto("SpinEdit1", "72");  // back on the density scale after a calibration
        const QString prefix = QString::fromUtf8(language.prefix);

        selectMode(0);  // Segment of 300 pixels at 72 dpi
        press(10, 20);
        press(310, 20);
        EXPECT_EQ(text("Label4"), prefix + regional("105.83 mm"));

        selectMode(1);  // Angle of atan(2) = 63.4349 degrees
        press(110, 20);
        press(10, 20);
        press(60, 120);
        EXPECT_EQ(text("Label4"), prefix + regional("63.43") + QString::fromUtf8("°"));

        selectMode(2);  // Chain of 300 + 150 pixels
        press(10, 10);
        press(310, 10);
        press(310, 160);
        EXPECT_EQ(text("Label4"), prefix + regional("158.75 mm"));

        selectMode(3);  // Calibration: 47 pixels for the known 10 mm
        press(10, 10);
        press(57, 10);
        EXPECT_EQ(text("Label3"), regional(" mm / 47 = 4.7 pixels / mm"));
        selectMode(0);  // 100 pixels at 10/47 mm each
        press(10, 10);
        press(110, 10);
        EXPECT_EQ(text("Label4"), prefix + regional("21.28 mm"));
    }
    EXPECT_TRUE(catcher.reports.empty());
}

TEST_F(RegionalLocaleWindowTest, FieldsAndZoomTakeAndShowNumbersWithoutGrouping) {
    showActiveWindow();
    open(writePicture("dense.jpg", 400, 300, 1200));
    EXPECT_EQ(spinText("SpinEdit1"), "1200");
    zoomTo100();
    EXPECT_EQ(text("Label1"), "Zoom : 100 %");

    // Out of range: clamped when the field loses the focus, written without grouping.
    child("SpinEdit1")->setFocus();
    typeInto("SpinEdit1", "2500000");
    child("SpinEdit2")->setFocus();
    EXPECT_EQ(spinText("SpinEdit1"), "1000000");
    EXPECT_EQ(form().SpinEdit1.value(), 1000000);

    // The regional separator is typed; the other one is not. A decimal reads
    // as no number, hence the field's minimum.
    const std::string other = separator == "," ? "." : ",";
    typeInto("SpinEdit2", ("2" + other + separator + "5").c_str());
    EXPECT_EQ(form().SpinEdit2.text(), "2" + separator + "5");
    EXPECT_EQ(spinText("SpinEdit2"), QString::fromStdString("2" + separator + "5"));
    EXPECT_EQ(form().SpinEdit2.value(), 1);
    typeInto("SpinEdit2", "1234");
    EXPECT_EQ(form().SpinEdit2.value(), 1234);
}

TEST_F(WindowTest, TypedDensityChangesTheScale) {
    showWindow();
    open(writePicture("p.jpg", 400, 300, 72));
    zoomTo100();
    typeInto("SpinEdit1", "144");
    EXPECT_EQ(spinText("SpinEdit1"), "144");
    EXPECT_EQ(form().SpinEdit1.text(), "144");
    press(1, 1);  // QTest takes (0, 0) for the widget's centre
    press(289, 1);
    EXPECT_EQ(text("Label4"), "Metric : 50.8 mm");

    // Back on the density scale from the manual one: typing checks the DPI button.
    QTest::mouseClick(child<QRadioButton>("RadioButton2"), Qt::LeftButton);
    EXPECT_TRUE(form().RadioButton2.checked());
    EXPECT_FALSE(child<QRadioButton>("RadioButton1")->isChecked());
    typeInto("SpinEdit1", "72");
    EXPECT_TRUE(form().RadioButton1.checked());
    EXPECT_TRUE(child<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("RadioButton2")->isChecked());
    press(1, 1);
    press(301, 1);
    EXPECT_EQ(text("Label4"), "Metric : 105.83 mm");
}

TEST_F(WindowTest, SpinEditTakesNumberKeysArrowsAndPastesAsTheyAre) {
    showWindow();
    typeInto("SpinEdit2", "2x0 y");
    EXPECT_EQ(spinText("SpinEdit2"), "20") << "letters and blanks are not typed";
    EXPECT_EQ(form().SpinEdit2.text(), "20");
    QTest::keyClicks(child("SpinEdit2"), "-+");
    EXPECT_EQ(form().SpinEdit2.text(), "20-+");

    typeInto("SpinEdit3", "7");
    QTest::keyClick(child("SpinEdit3"), Qt::Key_Up);
    EXPECT_EQ(spinText("SpinEdit3"), "8");
    QTest::keyClick(child("SpinEdit3"), Qt::Key_Down);
    QTest::keyClick(child("SpinEdit3"), Qt::Key_Down);
    EXPECT_EQ(form().SpinEdit3.text(), "6");
    // Page keys and the wheel leave the number alone.
    QTest::keyClick(child("SpinEdit3"), Qt::Key_PageUp);
    QWheelEvent notch(QPointF(5, 5), child("SpinEdit3")->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child("SpinEdit3"), &notch);
    EXPECT_EQ(form().SpinEdit3.text(), "6");
    // Beyond the range by arrow: clamped.
    typeInto("SpinEdit3", "50");
    QTest::keyClick(child("SpinEdit3"), Qt::Key_Up);
    EXPECT_EQ(spinText("SpinEdit3"), "50");

    QApplication::clipboard()->setText(QStringLiteral("7a"));
    QWidget* spin = child("SpinEdit2");
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(), "7a");
    EXPECT_EQ(form().SpinEdit2.text(), "7a") << "a paste is not filtered";
}

TEST_F(WindowTest, TypedNumbersStayAsTypedUntilTheFieldLosesTheFocus) {
    showActiveWindow();
    open(writePicture("p.jpg", 400, 300, 72));
    QWidget* radius = child("SpinEdit3");
    radius->setFocus();
    typeInto("SpinEdit3", "0");
    // A press on the view takes the keyboard once it is handled, but the
    // field is not left for another control: it still reads 0, at the next
    // press too.
    press(50, 50);
    EXPECT_TRUE(paintBox()->hasFocus());
    EXPECT_FALSE(radius->hasFocus());
    EXPECT_EQ(spinText("SpinEdit3"), "0");
    EXPECT_EQ(form().SpinEdit3.text(), "0");
    EXPECT_EQ(form().SpinEdit3.value(), 0);
    press(60, 50);
    EXPECT_EQ(form().SpinEdit3.text(), "0");

    // Leaving the field for another control clamps it into 2 ... 50.
    radius->setFocus();
    child("Button1")->setFocus();
    EXPECT_FALSE(radius->hasFocus());
    EXPECT_EQ(spinText("SpinEdit3"), "2");
    EXPECT_EQ(form().SpinEdit3.text(), "2");
}

// With the keyboard on the view, which a press gives it, Enter or the
// keypad's Enter ends the chain of Segments: the next presses make a new
// chain in a new row. Ctrl+Z brings the ended chain back.
TEST_F(WindowTest, EnterOnTheViewEndsTheChain) {
    showActiveWindow();
    open(writePicture("p.jpg", 400, 300, 72));
    selectMode(2);
    child("SpinEdit2")->setFocus();
    press(3, 3);
    EXPECT_TRUE(paintBox()->hasFocus()) << "the press gave the view the keyboard";
    press(33, 3);
    press(33, 33);
    ASSERT_EQ(form().session.results().rows.size(), 1u);
    const QString total = text("Label4");
    EXPECT_EQ(viewPixel(18, 3), qRgb(255, 0, 0)) << "the chain drawn";

    QTest::keyClick(paintBox(), Qt::Key_Return);
    EXPECT_EQ(text("Label4"), total) << "the ended chain's total stays";
    EXPECT_NE(viewPixel(18, 3), qRgb(255, 0, 0)) << "the ended chain leaves the view";
    press(63, 63);
    press(93, 63);
    ASSERT_EQ(form().session.results().rows.size(), 2u);
    EXPECT_EQ(form().session.results().rows[1].points, (std::vector<TPoint>{{210, 210}, {310, 210}}));
    EXPECT_EQ(form().session.results().rows[0].points, (std::vector<TPoint>{{10, 10}, {110, 10}, {110, 110}}));

    QTest::keyClick(paintBox(), Qt::Key_Enter, Qt::KeypadModifier);
    press(3, 84);
    EXPECT_TRUE(session.state().segments.empty()) << "the keypad's Enter ended it too";
    EXPECT_EQ(session.state().debut, (TPoint{10, 280}));

    // Back before that Enter: the second chain goes on, in its row.
    QTest::keyClick(paintBox(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(paintBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.state().segments.size(), 1u);
    press(93, 84);
    ASSERT_EQ(form().session.results().rows.size(), 2u);
    EXPECT_EQ(form().session.results().rows[1].points, (std::vector<TPoint>{{210, 210}, {310, 210}, {310, 280}}));

    // Shift+Enter is not Enter; Enter in a field does not reach the view.
    QTest::keyClick(paintBox(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(session.state().segments.size(), 2u);
    child("SpinEdit2")->setFocus();
    QTest::keyClick(child("SpinEdit2"), Qt::Key_Return);
    EXPECT_EQ(session.state().segments.size(), 2u);
    EXPECT_TRUE(catcher.reports.empty());
}

TEST_F(WindowTest, ZeroKnownLengthReportsTheDivisionInAMessageBox) {
    showActiveWindow();
    open(writePicture("p.jpg", 400, 300, 72));
    selectMode(3);
    child("SpinEdit2")->setFocus();
    typeInto("SpinEdit2", "0");
    press(10, 10);
    press(110, 10);
    ASSERT_EQ(catcher.reports.size(), 1u);
    const Report& r = catcher.reports[0];
    EXPECT_EQ(r.title, "tolvara_qt_tests") << "the executable's name";
    EXPECT_EQ(r.text, QString::fromUtf8("Division par zéro en virgule flottante."));
    EXPECT_EQ(r.icon, QMessageBox::Critical);
    EXPECT_EQ(r.buttonCount, 1);
    EXPECT_TRUE(r.okButton);
    // The box took the keyboard from the window, not from the field within
    // it: the field is not left, its 0 stays unclamped.
    EXPECT_EQ(spinText("SpinEdit2"), "0");
    EXPECT_EQ(form().SpinEdit2.text(), "0");
    // The program carries on: the window still measures.
    selectMode(0);
    press(1, 1);
    press(301, 1);
    EXPECT_EQ(text("Label4"), "Metric : 0 mm") << "the scale of 0 stays behind the error";
    EXPECT_EQ(catcher.reports.size(), 1u);
}

// PNG and TIFF open as JPEG does, whatever their names: the density in the
// DPI field (and back there on Reset scale), the view sized and painted, and
// a damaged file reported with the library's message, the picture kept.
TEST_F(WindowTest, PngAndTiffOpenLikeJpegWhateverTheirNames) {
    showWindow();
    constexpr std::uint32_t kColour = 0x30a050;
    testing::PngRecipe png;
    png.width = 1000;
    png.height = 600;
    png.phys = true;
    png.xPixelsPerUnit = png.yPixelsPerUnit = 3780;  // 96 dpi
    testing::TiffRecipe tiff;
    tiff.width = 1000;
    tiff.height = 600;
    tiff.compression = 5;  // LZW
    tiff.resolution = true;
    tiff.resolutionUnit = 3;  // centimetre
    tiff.xResolution = 59;    // 149.86 dpi
    auto flat = [](int, std::vector<std::uint16_t>& s) {
        for (std::size_t i = 0; i < s.size(); i += 3) {
            s[i] = kColour >> 16;
            s[i + 1] = kColour >> 8 & 0xff;
            s[i + 2] = kColour & 0xff;
        }
    };
    const struct { const char* name; std::vector<std::uint8_t> bytes; const char* dpi; } cases[] = {
        {"scan.png", testing::makePng(png, flat), "96"},
        {"scan.tif", testing::makeTiff(tiff, [&](int, int y, std::vector<std::uint16_t>& s) { flat(y, s); }), "150"},
        {"png-named.jpg", testing::makePng(png, flat), "96"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeFile(path, c.bytes);
        open(path);
        EXPECT_TRUE(catcher.reports.empty());
        EXPECT_EQ(spinText("SpinEdit1"), c.dpi);
        EXPECT_EQ(paintBox()->size(), QSize(300, 180));
        EXPECT_TRUE(nearColour(viewPixel(150, 90), qRgb(0x30, 0xa0, 0x50))) << std::hex << viewPixel(150, 90);

        typeInto("SpinEdit1", "200");
        QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
        EXPECT_EQ(spinText("SpinEdit1"), c.dpi) << "Reset scale reads the density of the file opened last";
    }

    std::vector<std::uint8_t> cut = testing::makePng(png, flat);
    cut.resize(cut.size() / 2);
    const std::string damaged = dir.file("damaged.png");
    writeFile(damaged, cut);
    open(damaged);
    ASSERT_EQ(catcher.reports.size(), 1u);
    EXPECT_EQ(catcher.reports[0].text, "Erreur PNG : read beyond end of data.");
    EXPECT_EQ(paintBox()->size(), QSize(300, 180));
    EXPECT_TRUE(nearColour(viewPixel(150, 90), qRgb(0x30, 0xa0, 0x50))) << "the previous picture stays";
}

TEST_F(WindowTest, OpeningAFileThatIsNotJpegReportsTheDecoderError) {
    showWindow();
    open(writePicture("good.jpg", 200, 100, 96));
    const std::string bad = dir.file("bad.jpg");
    writeFile(bad, {'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'});
    open(bad);
    ASSERT_EQ(catcher.reports.size(), 1u);
    EXPECT_EQ(catcher.reports[0].text, "Erreur JPEG #53.");
    EXPECT_EQ(catcher.reports[0].icon, QMessageBox::Critical);
    // Nothing of the failed file reached the window; the busy pointer went.
    EXPECT_EQ(spinText("SpinEdit1"), "96");
    EXPECT_EQ(paintBox()->size(), QSize(60, 30));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form().OpenPictureDialog1.fileName(), bad);
}

// What a drag carries, as the desktop hands it over.
struct DropCase {
    const char* name;
    std::vector<QString> urls;  // "FILE:name" for a file of the test's folder
    QString text;               // plain text besides, or none
    bool taken;
    const char* opened;  // the file opened, or null
};

TEST_F(WindowTest, DropsOfLocalFilesOpenTheFirstAnywhereOnTheWindowAndOthersAreRefused) {
    const DropCase cases[] = {
        {"a JPEG file", {"FILE:first.jpg"}, "", true, "first.jpg"},
        {"two files", {"FILE:first.jpg", "FILE:second.jpg"}, "", true, "first.jpg"},
        {"a web address", {"https://example.com/first.jpg"}, "", false, nullptr},
        {"a web address, then a file", {"https://example.com/a.jpg", "FILE:second.jpg"}, "", true, "second.jpg"},
        {"text", {}, "/tmp/first.jpg", false, nullptr},
    };
    const std::string first = writePicture("first.jpg", 1000, 600, 72);
    const std::string second = writePicture("second.jpg", 500, 500, 144);
    showWindow();
    // Over a spin edit, whose editor would take a file's name as text, and
    // over the picture view.
    const QPoint spinEdit = child("SpinEdit1")->mapTo(window.get(), QPoint(10, 10));
    const QPoint view = paintBox()->mapTo(window.get(), QPoint(5, 5));
    for (const DropCase& c : cases) {
        for (const QPoint at : {spinEdit, view}) {
            form().OpenPictureDialog1.setFileName("");
            typeInto("SpinEdit1", "300");
            QMimeData data;
            QList<QUrl> urls;
            for (const QString& u : c.urls)
                urls << (u.startsWith("FILE:") ? QUrl::fromLocalFile(qstr(dir.file(u.mid(5).toStdString()))) : QUrl(u));
            if (!urls.isEmpty()) data.setUrls(urls);
            if (!c.text.isEmpty()) data.setText(c.text);
            // Through the window system's side of the window, which finds the
            // widget under the pointer that takes drops.
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &enter);
            EXPECT_EQ(enter.isAccepted(), c.taken) << c.name << " entering";
            QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &move);
            EXPECT_EQ(move.isAccepted(), c.taken) << c.name << " moving: the pointer shows it";
            QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &drop);
            EXPECT_EQ(drop.isAccepted(), c.taken) << c.name;
            if (c.taken) {
                EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "never a move: the file stays where it is";
            }
            settle();  // the file opens once the drop is over

            EXPECT_EQ(form().SpinEdit1.text(), !c.opened ? "300" : std::string(c.opened) == "first.jpg" ? "72" : "144")
                << c.name;
            EXPECT_EQ(form().OpenPictureDialog1.fileName(), c.opened ? dir.file(c.opened) : "") << c.name;
        }
    }
    EXPECT_EQ(paintBox()->size(), QSize(150, 150)) << "the last file dropped is shown";
    EXPECT_TRUE(catcher.reports.empty());
}

TEST_F(WindowTest, CtrlOOpensAndCtrlZTakesThePressBackWhicheverControlHasTheKeys) {
    showActiveWindow();
    QWidget* knownLength = child("SpinEdit2");
    knownLength->setFocus();
    typeInto("SpinEdit2", "25");
    chosenFile = writePicture("p.jpg", 400, 300, 72);
    QTest::keyClick(knownLength, Qt::Key_O, Qt::ControlModifier);
    settle();
    EXPECT_EQ(spinText("SpinEdit1"), "72") << "Ctrl+O opened the picture";
    ASSERT_TRUE(knownLength->hasFocus());

    zoomTo100();
    selectMode(2);
    knownLength->setFocus();
    press(10, 10);
    press(110, 10);
    press(110, 110);
    EXPECT_EQ(text("Label4"), "Metric : 70.56 mm");
    QTest::keyClick(knownLength, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("Label4"), "Metric : 35.28 mm") << "the last segment taken back";
    EXPECT_EQ(spinText("SpinEdit2"), "25") << "the field's own text undo did not run";
    EXPECT_EQ(form().SpinEdit2.text(), "25");
    QTest::keyClick(child("TrackBar1"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.state().segments.size(), 0u);
    EXPECT_EQ(session.state().debut, (TPoint{10, 10}));
    EXPECT_EQ(viewPixel(10, 10), qRgb(255, 0, 0)) << "the view shows the start point again";
    EXPECT_NE(viewPixel(60, 10), qRgb(255, 0, 0)) << "and no segment";
    EXPECT_EQ(form().TrackBar1.position(), 100);
    EXPECT_TRUE(catcher.reports.empty());
}

TEST_F(WindowTest, AFileToOpenWhenShownOpensAfterTheFirstShowAndReportsOverTheWindow) {
    const std::string bad = dir.file("bad.jpg");
    writeFile(bad, {'n', 'o'});
    bool shownAtReport = false;
    window->report = [this, &shownAtReport](const std::string& message) {
        shownAtReport = window->isVisible() && form().activated();
        showErrorReport(window.get(), message);
    };
    window->openWhenShown(bad);
    settle();
    EXPECT_TRUE(catcher.reports.empty()) << "nothing before the window shows";
    showWindow();
    settle();
    ASSERT_EQ(catcher.reports.size(), 1u);
    EXPECT_TRUE(shownAtReport);
    EXPECT_EQ(catcher.reports[0].text, "Erreur JPEG #53.");
    EXPECT_EQ(form().OpenPictureDialog1.fileName(), bad);
    // No picture: the view keeps its start-up size, and the window carries on.
    EXPECT_EQ(paintBox()->size(), QSize(105, 105));
    EXPECT_EQ(text("Label4"), "Metric : ");
    window->hide();
    showWindow();
    settle();
    EXPECT_EQ(catcher.reports.size(), 1u) << "opened once";
}

// What the window shows, read back from its widgets.
struct Shown {
    QString dpi, label1, label3, label4;
    bool dpiChecked = false, manualChecked = false;
    QSize view;
    QImage pixels;
};

// A file that fails at any step of opening, by the button, Ctrl+O or a drop,
// leaves every widget as it was: the DPI typed, the manual calibration, the
// chain, the view and its drawing.
TEST_F(WindowTest, AFailedOpeningByAnyWayLeavesTheWindowAsItWas) {
    std::vector<testing::BadFileCase> cases;
    for (const testing::BadFileCase& c : testing::badFileCases())
        if (c.name == "empty.jpg" || c.name == "text.jpg") cases.push_back(c);
    for (const testing::BadFileCase& c : testing::badPngTiffCases())
        if (c.name == "no-iend.png" || c.name == "strip-past-end.tif") cases.push_back(c);
    ASSERT_EQ(cases.size(), 4u);

    showActiveWindow();
    open(writePicture("good.jpg", 200, 100, 96));
    typeInto("SpinEdit1", "200");
    selectMode(3);
    typeInto("SpinEdit2", "25");
    press(0, 0);
    press(30, 0);  // 100 picture pixels at 30 %
    selectMode(2);
    press(3, 3);
    press(30, 3);
    press(30, 20);
    ASSERT_TRUE(catcher.reports.empty());
    auto shown = [this] {
        return Shown{spinText("SpinEdit1"), text("Label1"), text("Label3"), text("Label4"),
                     child<QRadioButton>("RadioButton1")->isChecked(), child<QRadioButton>("RadioButton2")->isChecked(),
                     paintBox()->size(), paintBox()->grab().toImage()};
    };
    const Shown before = shown();
    ASSERT_TRUE(before.manualChecked);

    const std::function<void(const std::string&)> ways[] = {
        [this](const std::string& path) { open(path); },
        [this](const std::string& path) {
            chosenFile = path;
            // The keys where the user left them, once the last error box is gone.
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            child("SpinEdit2")->setFocus();
            QTest::keyClick(child("SpinEdit2"), Qt::Key_O, Qt::ControlModifier);
            settle();
        },
        [this](const std::string& path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(qstr(path))});
            const QPoint at = paintBox()->mapTo(window.get(), QPoint(5, 5));
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window->windowHandle(), &drop);
            settle();  // the file opens once the drop is over
        },
    };
    const char* wayNames[] = {"Button1", "Ctrl+O", "drop"};
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        for (const testing::BadFileCase& c : cases) {
            const std::string what = std::string(wayNames[way]) + ", " + c.name;
            const std::string path = dir.file(c.name);
            testing::createBadFile(c, path);
            catcher.reports.clear();
            ways[way](path);
            ASSERT_EQ(catcher.reports.size(), 1u) << what;
            EXPECT_EQ(catcher.reports[0].text, qstr(c.message + ".")) << what;
            const Shown after = shown();
            EXPECT_EQ(after.dpi, before.dpi) << what;
            EXPECT_EQ(after.label1, before.label1) << what;
            EXPECT_EQ(after.label3, before.label3) << what;
            EXPECT_EQ(after.label4, before.label4) << what;
            EXPECT_EQ(after.dpiChecked, before.dpiChecked) << what;
            EXPECT_EQ(after.manualChecked, before.manualChecked) << what;
            EXPECT_EQ(after.view, before.view) << what;
            EXPECT_TRUE(after.pixels == before.pixels) << what << ": the view's drawing";
        }
    }
    // Reset scale goes back to the density of the picture shown.
    QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_EQ(spinText("SpinEdit1"), "96");
    EXPECT_TRUE(child<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_EQ(catcher.reports.size(), 1u);
}

// The command line's file too: one that fails to decode leaves the window as
// it starts, its density unread.
TEST_F(WindowTest, AFileToOpenWhenShownThatFailsToDecodeLeavesTheStartingWindow) {
    std::optional<testing::BadFileCase> noEnd;
    for (const testing::BadFileCase& c : testing::badPngTiffCases())
        if (c.name == "no-iend.png") noEnd = c;
    ASSERT_TRUE(noEnd);
    const std::string path = dir.file(noEnd->name);
    testing::createBadFile(*noEnd, path);
    window->openWhenShown(path);
    showWindow();
    settle();
    ASSERT_EQ(catcher.reports.size(), 1u);
    EXPECT_EQ(catcher.reports[0].text, "Erreur PNG : read beyond end of data.");
    EXPECT_EQ(spinText("SpinEdit1"), "300");
    EXPECT_EQ(session.state().echelle, 127.0 / 1500.0);
    EXPECT_EQ(paintBox()->size(), QSize(105, 105));
    EXPECT_EQ(form().OpenPictureDialog1.fileName(), path);
}

// The title names the picture on display, from the moment it shows while
// decoding; a failed opening leaves the old one, a decoding that fails after
// the picture showed puts the old one back.
TEST_F(WindowTest, TheTitleNamesThePictureOnDisplay) {
    showWindow();
    EXPECT_EQ(window->windowTitle(), "Tolvara") << "no picture yet";
    std::filesystem::create_directories(dir.file("scans"));
    open(writePicture("scans/scan10.jpg", 200, 100, 96));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("scan10.jpg — Tolvara")) << "the name without its folder";

    const std::string text = dir.file("text.jpg");
    writeFile(text, {'n', 'o'});
    open(text);
    open(dir.file("missing.jpg"));
    ASSERT_EQ(catcher.reports.size(), 2u);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("scan10.jpg — Tolvara")) << "after failed openings";

    // A decoding held after its rows are all in, then failing.
    std::atomic<bool> release{false}, shown{false};
    window->decoder = [&](const Picture& picture, const RowTarget& target, DecodeProgress& progress) {
        const Bitmap whole = picture.decode();
        const std::size_t line = static_cast<std::size_t>(whole.width()) * static_cast<std::size_t>(Bitmap::bytesPerPixel(whole.format()));
        for (int y = 0; y < whole.height(); ++y)
            std::memcpy(target.pixels + target.bytesPerLine * static_cast<std::size_t>(y), whole.scanLine(y), line);
        progress.publishRows(whole.height());
        while (!release.load()) {
            if (progress.abandoned()) throw DecodeAbandoned();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        throw EJpegError(36);
    };
    chosenFile = writePicture("fails late.jpg", 300, 150, 72);
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    for (int i = 0; i < 2000 && !shown; ++i) {
        QTest::qWait(5);
        shown = spinText("SpinEdit1") == "72";
    }
    ASSERT_TRUE(shown) << "the picture shows while it decodes";
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("fails late.jpg — Tolvara"));
    release = true;
    settle();
    ASSERT_EQ(catcher.reports.size(), 3u);
    EXPECT_EQ(catcher.reports[2].text, "Erreur JPEG #36.");
    EXPECT_EQ(spinText("SpinEdit1"), "96") << "the old picture is back";
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("scan10.jpg — Tolvara"));
}

TEST_F(WindowTest, AnErrorWhilePaintingGoesToTheReport) {
    showWindow();
    form().PaintBox1.OnPaint = [](Canvas&) { throw EOverflow(); };
    form().PaintBox1.repaint();
    ASSERT_EQ(catcher.reports.size(), 1u);
    EXPECT_EQ(catcher.reports[0].text, QString::fromUtf8("Débordement en virgule flottante."));
}

TEST_F(WindowTest, WheelScrollsTheViewByTheDesktopsLines) {
    const int savedLines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(2);
    makeWindow();
    QApplication::setWheelScrollLines(savedLines);
    EXPECT_EQ(window->wheelScrollLines(), 2);

    showWindow();
    open(writePicture("tall.jpg", 200, 3000, 72));
    zoomTo100();
    auto* scroll = child<QScrollArea>("ScrollBox1");
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // The view leaves the wheel to its parent, the scroll area's viewport,
    // where a wheel event from the window system lands in the end.
    auto wheelEvent = [&](QPoint angle) {
        const QPointF at(50, 50);
        return QWheelEvent(at, paintBox()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
    };
    QWheelEvent onView = wheelEvent(QPoint(0, -120));
    QApplication::sendEvent(paintBox(), &onView);
    EXPECT_FALSE(onView.isAccepted());
    EXPECT_EQ(bar->value(), 0);
    auto wheel = [&](QPoint angle) {
        QWheelEvent event = wheelEvent(angle);
        QApplication::sendEvent(scroll->viewport(), &event);
    };
    wheel(QPoint(0, -120));
    EXPECT_EQ(bar->value(), 16) << "two lines of 8 pixels";
    EXPECT_EQ(form().ScrollBox1.vertPosition(), 16);
    wheel(QPoint(0, -1));  // only the sign counts
    EXPECT_EQ(bar->value(), 32);
    wheel(QPoint(0, 120));
    EXPECT_EQ(bar->value(), 16);
    wheel(QPoint(-120, 0));  // sideways: the picture is narrower than the view
    EXPECT_EQ(bar->value(), 16);
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(text("Label1"), "Zoom : 100 %") << "no zoom by wheel";

    // The bar moved by the user moves the control; a smaller view pulls both back.
    bar->setValue(400);
    EXPECT_EQ(form().ScrollBox1.vertPosition(), 400);
    QTest::keyClick(child("TrackBar1"), Qt::Key_Home);
    EXPECT_EQ(paintBox()->size(), QSize(0, 0));
    EXPECT_EQ(form().ScrollBox1.vertPosition(), 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(WindowTest, BusyPointerAndDecimalSeparatorComeFromTheDesktop) {
    window->showBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    window->showBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A segment measured under another separator keeps its text when the
    // desktop's settings change: only new numbers take the new separator.
    showWindow();
    open(writePicture("p.jpg", 400, 300, 72));
    zoomTo100();
    const std::string system = QLocale::system().decimalPoint().toStdString();
    const std::string other = system == "," ? "." : ",";
    setDecimalSeparator(other);
    press(10, 20);
    press(310, 20);
    const QString shown = QString::fromStdString("Metric : 105" + other + "83 mm");
    EXPECT_EQ(text("Label4"), shown);
    QEvent localeChange(QEvent::LocaleChange);
    QApplication::sendEvent(window.get(), &localeChange);
    EXPECT_EQ(decimalSeparator(), system);
    EXPECT_EQ(text("Label4"), shown);
    press(10, 20);
    press(310, 20);
    EXPECT_EQ(text("Label4"), QString::fromStdString("Metric : 105" + system + "83 mm"));
}

TEST_F(WindowTest, TheWindowsOwnDialogOpensOnTheLastFileWithAPreviewAndCanBeCancelled) {
    // Back to the window's own chooser: a file dialog, answered here.
    window->showAgain(form().OpenPictureDialog1);
    const std::string picture = writePicture("wide.jpg", 1000, 500, 72);
    form().OpenPictureDialog1.setFileName(picture);

    QStringList selected;
    QSize previewSize;
    QStringList filters;
    bool accept = true;
    QElapsedTimer sinceShown;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* dialog = qobject_cast<PictureFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // The preview is decoded on another thread: given time to arrive (a hang guard).
        if (!sinceShown.isValid()) sinceShown.start();
        if (dialog->findChild<QLabel*>(QStringLiteral("preview"))->pixmap().isNull() && sinceShown.elapsed() < 10000) return;
        sinceShown.invalidate();
        selected = dialog->selectedFiles();
        filters = dialog->nameFilters();
        if (const QPixmap p = dialog->findChild<QLabel*>(QStringLiteral("preview"))->pixmap(); !p.isNull()) previewSize = p.size();
        QDialog* asDialog = dialog;
        accept ? asDialog->accept() : asDialog->reject();
    });
    answer.start();

    ASSERT_TRUE(form().OpenPictureDialog1.execute());
    EXPECT_EQ(selected, QStringList{QString::fromStdString(picture)});
    EXPECT_EQ(filters, (QStringList{"Images (*.jpg *.jpeg *.png *.tif *.tiff *.JPG *.JPEG *.PNG *.TIF *.TIFF)",
                                    "Image JPEG (*.jpg *.jpeg *.JPG *.JPEG)", "Image PNG (*.png *.PNG)",
                                    "Image TIFF (*.tif *.tiff *.TIF *.TIFF)"}));
    EXPECT_EQ(previewSize, QSize(200, 100)) << "a reduced preview of the selected picture";
    EXPECT_EQ(form().OpenPictureDialog1.fileName(), picture);

    accept = false;
    selected.clear();
    EXPECT_FALSE(form().OpenPictureDialog1.execute());
    EXPECT_EQ(selected, QStringList{QString::fromStdString(picture)});
    EXPECT_EQ(form().OpenPictureDialog1.fileName(), picture);
}

// Makes `path` the dialog's current file, as a click in its list does.
void pointAt(QFileDialog* dialog, const QString& path) {
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    list->setCurrentIndex(model->index(path));
}

TEST_F(WindowTest, TheDialogKeepsAnsweringWhilePreviewsDecodeAndShowsTheLastSelected) {
    window->showAgain(form().OpenPictureDialog1);
    const std::string flood = dir.file("scan-flood.jpg");
    for (const testing::BadFileCase& c : testing::badFileCases())
        if (c.name == "scan-flood.jpg") testing::createBadFile(c, flood);
    const std::string good = writePicture("good.jpg", 1000, 500, 72);
    form().OpenPictureDialog1.setFileName(good);

    // Each round selects the scan flood, then the good file, as fast as a
    // user's keys go, and starts a 10 ms timer. A decoding on the interface
    // thread would hold up every round; a busy machine, only some.
    constexpr int kRounds = 3;
    std::vector<qint64> timerFiredAfterMs;
    bool timerPending = false;
    bool emptyRightAfterSelecting = true;
    QStringList previewsAsked;
    QElapsedTimer clock;
    QImage shown;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* dialog = qobject_cast<PictureFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || timerPending) return;
        if (timerFiredAfterMs.size() < kRounds) {
            if (timerFiredAfterMs.empty() && previewsAsked.isEmpty())
                QObject::connect(dialog, &QFileDialog::currentChanged, dialog, [&](const QString& path) { previewsAsked << path; });
            timerPending = true;
            clock.start();
            QTimer::singleShot(10, dialog, [&] {
                timerFiredAfterMs.push_back(clock.elapsed());
                timerPending = false;
            });
            pointAt(dialog, qstr(flood));
            pointAt(dialog, qstr(good));
            // Decoded elsewhere: nothing can arrive before the event loop runs again.
            emptyRightAfterSelecting &= dialog->findChild<QLabel*>(QStringLiteral("preview"))->pixmap().isNull();
            return;
        }
        const QPixmap preview = dialog->findChild<QLabel*>(QStringLiteral("preview"))->pixmap();
        if (preview.isNull() && clock.elapsed() < 10000) return;  // a hang guard, not a speed limit
        shown = preview.toImage();
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start();

    ASSERT_TRUE(form().OpenPictureDialog1.execute());
    QStringList expectedAsked;
    for (int i = 0; i < kRounds; ++i) expectedAsked << qstr(flood) << qstr(good);
    EXPECT_EQ(previewsAsked, expectedAsked);
    EXPECT_TRUE(emptyRightAfterSelecting) << "the preview was decoded on the interface thread";
    ASSERT_EQ(timerFiredAfterMs.size(), static_cast<std::size_t>(kRounds));
    EXPECT_LT(*std::min_element(timerFiredAfterMs.begin(), timerFiredAfterMs.end()), 100)
        << "the dialog stopped handling its events in every round";
    ASSERT_EQ(shown.size(), QSize(200, 100)) << "the good file's preview";
    EXPECT_TRUE(nearColour(shown.pixel(100, 50), 0x30a050));
    EXPECT_EQ(form().OpenPictureDialog1.fileName(), good);
}

TEST(PicturePreview, DecodesAtAReducedScaleAndNothingForBrokenFiles) {
    TempDir dir;
    auto picture = [&](const std::string& name, int width, int height) {
        JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        writeFile(dir.file(name), makeJpeg(recipe));
        return QString::fromStdString(dir.file(name));
    };
    EXPECT_EQ(decodePreview(picture("wide.jpg", 1000, 500)).size(), QSize(200, 100));
    EXPECT_EQ(decodePreview(picture("tall.jpg", 300, 1200)).size(), QSize(50, 200));
    EXPECT_EQ(decodePreview(picture("small.jpg", 50, 40)).size(), QSize(50, 40)) << "never enlarged";

    writeFile(dir.file("text.jpg"), {'h', 'e', 'l', 'l', 'o'});
    writeFile(dir.file("empty.jpg"), {});
    EXPECT_TRUE(decodePreview(QString::fromStdString(dir.file("text.jpg"))).isNull());
    EXPECT_TRUE(decodePreview(QString::fromStdString(dir.file("empty.jpg"))).isNull());
    EXPECT_TRUE(decodePreview(QString::fromStdString(dir.file("missing.jpg"))).isNull());
    EXPECT_TRUE(decodePreview(QString::fromStdString(dir.path())).isNull()) << "a folder";

    // Cut in the middle of its data: whatever the decoder makes of it, never
    // the full size.
    JpegRecipe recipe;
    recipe.width = 800;
    recipe.height = 800;
    std::vector<std::uint8_t> cut = makeJpeg(recipe);
    cut.resize(cut.size() / 2);
    writeFile(dir.file("cut.jpg"), cut);
    const QImage partial = decodePreview(QString::fromStdString(dir.file("cut.jpg")));
    EXPECT_TRUE(partial.isNull() || partial.size() == QSize(200, 200));
}

// The results panel, driven as a user does: the button, presses on the
// view, keys in the table and the Export button.
class ResultsWindowTest : public WindowTest {
protected:
    QTableView* table() { return child<QTableView>("ResultsTable"); }
    QString cell(int row, int column) { return table()->model()->index(row, column).data().toString(); }
    QStringList headers() {
        QStringList h;
        for (int c = 0; c < table()->model()->columnCount(); ++c)
            h << table()->model()->headerData(c, Qt::Horizontal).toString();
        return h;
    }
    QString exportTo(const std::optional<std::string>& path) {
        window->answer(form().SaveResultsDialog, [path](const std::string&) { return path; });
        QTest::mouseClick(child<QPushButton>("ExportResultsButton"), Qt::LeftButton);
        if (!path) return {};
        QFile file(QString::fromStdString(*path));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(ResultsWindowTest, TheButtonShowsThePanelBesideTheViewAndNothingElseMoves) {
    showWindow();
    auto* button = child<QPushButton>("ResultsButton");
    EXPECT_EQ(button->parentWidget(), child("Panel1"));
    EXPECT_TRUE(button->isCheckable());
    EXPECT_EQ(button->text(), "Results");
    QWidget* panel = child("ResultsPanel");
    EXPECT_FALSE(panel->isVisible()) << "the window starts as it always did";
    EXPECT_EQ(inWindow("ScrollBox1"), QRect(0, 233, 1454, 610));
    std::vector<QRect> before;
    for (const ControlPlacement& p : kLayout) before.push_back(child(std::string(p.name).c_str())->geometry());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(form().ResultsButton.down());
    ASSERT_TRUE(panel->isVisible());
    // The splitter's handle between them.
    const int handle = child<QSplitter>("ResultsSplitter")->handle(1)->width();
    EXPECT_EQ(inWindow("ScrollBox1"), QRect(0, 233, 1454 - kResultsPanelWidth - handle, 610));
    EXPECT_EQ(inWindow("ResultsPanel"), QRect(1454 - kResultsPanelWidth, 233, kResultsPanelWidth, 610));
    EXPECT_EQ(form().ScrollBox1.clientWidth(), child<QScrollArea>("ScrollBox1")->viewport()->width());
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        if (kLayout[i].name == "ScrollBox1") continue;
        EXPECT_EQ(child(std::string(kLayout[i].name).c_str())->geometry(), before[i]) << kLayout[i].name;
    }
    EXPECT_EQ(headers(), (QStringList{"#", "Mode", "Value", "Unit", "mm / pixel", "Scale from", "Picture",
                                      "Points (pixels)", "Details"}));
    EXPECT_EQ(child<QPushButton>("ClearResultsButton")->text(), "Clear");
    EXPECT_EQ(child<QPushButton>("ExportResultsButton")->text(), QString::fromUtf8("Export…"));

    QTest::mouseClick(item("RadioGroup2", 0), Qt::LeftButton);
    EXPECT_EQ(button->text(), QString::fromUtf8("Résultats"));
    EXPECT_EQ(headers().at(2), "Valeur");
    EXPECT_EQ(headers().at(5), QString::fromUtf8("Origine de l'échelle"));
    EXPECT_EQ(child<QPushButton>("ExportResultsButton")->text(), QString::fromUtf8("Exporter…"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(inWindow("ScrollBox1"), QRect(0, 233, 1454, 610));
}

TEST_F(ResultsWindowTest, MeasuresFillTheTableWhichCopiesDeletesAndExports) {
    showWindow();
    QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
    open(writePicture("photo.jpg", 400, 300, 72));
    zoomTo100();
    press(10, 20);
    press(310, 20);
    selectMode(1);
    press(110, 20);
    press(10, 20);
    press(10, 120);
    selectMode(2);
    press(10, 10);
    press(310, 10);
    press(310, 160);
    selectMode(3);
    press(10, 10);
    press(110, 10);
    ASSERT_EQ(table()->model()->rowCount(), 4);
    const QString header = "#\tMode\tValue\tUnit\tmm / pixel\tScale from\tPicture\tPoints (pixels)\tDetails\n";
    const QStringList lines{
        "1\tSegment\t105.83\tmm\t0.352777777777778\tFile density: 72 DPI\tphoto.jpg\t(10, 20) (310, 20)\t\n",
        QString::fromUtf8("2\tAngle\t90\t°\t0.352777777777778\tFile density: 72 DPI\tphoto.jpg\t(110, 20) (10, 20) (10, 120)\t\n"),
        "3\tSegments\t158.75\tmm\t0.352777777777778\tFile density: 72 DPI\tphoto.jpg\t(10, 10) (310, 10) (310, 160)\t\n",
        "4\tManual scale\t10\tpixels / mm\t0.1\tManual scale: 10 mm over 100 pixels\tphoto.jpg\t(10, 10) (110, 10)\t\n"};
    EXPECT_EQ(cell(2, 2), "158.75");
    EXPECT_EQ(cell(3, 5), "Manual scale: 10 mm over 100 pixels");
    // The scale with six digits in the table; the copy below keeps all fifteen.
    EXPECT_EQ(cell(0, 4), "0.352778");
    EXPECT_EQ(cell(3, 4), "0.1");
    // Numbers to the right, words to the left; every column as wide as its contents.
    auto alignment = [this](int row, int column) {
        return Qt::Alignment(table()->model()->index(row, column).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    for (int row = 0; row < 4; ++row) {
        for (int column : {0, 2, 4}) EXPECT_EQ(alignment(row, column), Qt::AlignRight) << row << ", " << column;
        for (int column : {1, 3, 5, 6, 7}) EXPECT_EQ(alignment(row, column), Qt::AlignLeft) << row << ", " << column;
    }
    const QFontMetrics cellFont = table()->fontMetrics();
    const QFontMetrics headerFont = table()->horizontalHeader()->fontMetrics();
    for (int column = 0; column < table()->model()->columnCount(); ++column) {
        const int width = table()->columnWidth(column);
        EXPECT_GT(width, headerFont.horizontalAdvance(headers().at(column))) << headers().at(column).toStdString();
        for (int row = 0; row < 4; ++row)
            EXPECT_GT(width, cellFont.horizontalAdvance(cell(row, column))) << cell(row, column).toStdString();
    }

    // Ctrl+C: every row when none is selected, else the selected ones.
    QApplication::clipboard()->clear();
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), header + lines.join(QString()));
    table()->selectRow(1);
    table()->selectionModel()->select(table()->model()->index(3, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), header + lines[1] + lines[3]);

    // Delete removes them; the others keep their numbers.
    QTest::keyClick(table(), Qt::Key_Delete);
    ASSERT_EQ(table()->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(1, 0), "3");

    // Exported and read back: the same rows as CSV.
    const QString csv = exportTo(dir.file("out.csv"));
    EXPECT_EQ(csv, QString::fromUtf8("\uFEFF#,Mode,Value,Unit,mm / pixel,Scale from,Picture,Points (pixels),Details\r\n"
                                     "1,Segment,105.83,mm,0.352777777777778,File density: 72 DPI,photo.jpg,"
                                     "\"(10, 20) (310, 20)\",\r\n"
                                     "3,Segments,158.75,mm,0.352777777777778,File density: 72 DPI,photo.jpg,"
                                     "\"(10, 10) (310, 10) (310, 160)\",\r\n"));
    EXPECT_TRUE(catcher.reports.empty());

    QTest::mouseClick(child<QPushButton>("ClearResultsButton"), Qt::LeftButton);
    EXPECT_EQ(table()->model()->rowCount(), 0);
}

TEST_F(ResultsWindowTest, UnderACommaLocaleTheCsvSeparatesFieldsBySemicolons) {
    showWindow();
    open(writePicture("photo.jpg", 400, 300, 72));
    zoomTo100();
    setDecimalSeparator(",");
    QTest::mouseClick(item("RadioGroup2", 0), Qt::LeftButton);
    press(10, 20);
    press(310, 20);
    EXPECT_EQ(text("Label4"), "Mesure : 105,83 mm");
    EXPECT_EQ(cell(0, 2), "105,83");
    EXPECT_EQ(cell(0, 4), "0,352778") << "six digits shown, all fifteen exported";
    const QString csv = exportTo(dir.file("out.csv"));
    setDecimalSeparator(".");
    EXPECT_EQ(csv, QString::fromUtf8("\uFEFF#;Mode;Valeur;Unité;mm / pixel;Origine de l'échelle;Image;Points (pixels);"
                                     "Détails\r\n"
                                     "1;Segment;105,83;mm;0,352777777777778;Densité du fichier : 72 DPI;photo.jpg;"
                                     "(10, 20) (310, 20);\r\n"));
}

TEST_F(ResultsWindowTest, AFailedExportIsReportedAndLeavesNoFile) {
    showWindow();
    open(writePicture("photo.jpg", 400, 300, 72));
    press(1, 1);
    press(31, 1);
    const std::string target = dir.file("missing/out.csv");
    exportTo(target);
    ASSERT_EQ(catcher.reports.size(), 1u);
    EXPECT_EQ(catcher.reports[0].text,
              QString::fromUtf8("Impossible de créer le fichier \"") + qstr(target) + "\". No such file or directory.");
    EXPECT_EQ(catcher.reports[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(QFile::exists(qstr(target)));
    // Cancelled: nothing written, nothing reported.
    exportTo(std::nullopt);
    EXPECT_EQ(catcher.reports.size(), 1u);
}

}  // namespace
}  // namespace tolvara
