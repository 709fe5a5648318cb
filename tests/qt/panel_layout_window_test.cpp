// The window's panel at the sizes a user gives it, in both languages: from
// the designed size down to the smallest the window allows, nothing is cut,
// hidden or overlapping and every caption has its room, measured with the
// window's own fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "window_geometry.h"
#include "tests/qt/test_window.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "ui/qt/radio_group_widget.h"

namespace tolvara {
namespace {

using testing::geometryFaults;
using testing::joinedFaults;

class PanelLayoutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TestWindow>(session);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void chooseLanguage(int item) {
        QTest::mouseClick(child<RadioGroupWidget>("RadioGroup2")->buttons().at(item), Qt::LeftButton);
    }
    void resizeTo(QSize size) {
        window->resize(size);
        QTest::qWait(0);
        QApplication::processEvents();
    }

    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
};

const struct Language {
    const char* name;
    int item;
} kLanguages[] = {{"French", 0}, {"English", 1}};

TEST_F(PanelLayoutWindowTest, NothingIsCutOrOverlappingFromTheDesignedSizeToTheSmallest) {
    const QSize smallest = window->minimumSize();
    // A laptop's screen holds the smallest window, its title bar and the desktop's bar.
    EXPECT_LE(smallest.width(), 1000);
    EXPECT_LE(smallest.height(), 768 - 80);
    EXPECT_GT(smallest.width(), 304) << "the panel's left column and a group side by side";
    for (const Language& language : kLanguages) {
        chooseLanguage(language.item);
        // The smallest size is the language's own: the other's may be larger.
        for (QSize size : {QSize(kClientWidth, kClientHeight), QSize(1366, 700), QSize(1000, 700), QSize(800, 650),
                           window->minimumSize()}) {
            resizeTo(size.expandedTo(window->minimumSize()));
            const std::string where = std::string(language.name) + " at " + std::to_string(window->width()) + " x " +
                                      std::to_string(window->height());
            EXPECT_EQ(window->size(), size.expandedTo(window->minimumSize())) << where;
            const auto faults = geometryFaults(*window);
            EXPECT_TRUE(faults.empty()) << where << joinedFaults(faults);
            // The picture view keeps the rest of the window under the panel.
            QWidget* panel = child("Panel1");
            EXPECT_GE(panel->height(), kPanelHeight) << where;
            EXPECT_EQ(panel->width(), window->width()) << where;
            EXPECT_GT(child("ScrollBox1")->height(), 0) << where;
            EXPECT_GE(child("ScrollBox1")->mapTo(window.get(), QPoint(0, 0)).y(), panel->height()) << where;
        }
    }
}

TEST_F(PanelLayoutWindowTest, TheSmallestWindowWithTheResultsShownStillFitsALaptop) {
    QTest::mouseClick(child<QPushButton>("ResultsButton"), Qt::LeftButton);
    ASSERT_TRUE(child("ResultsPanel")->isVisible());
    for (const Language& language : kLanguages) {
        chooseLanguage(language.item);
        QApplication::processEvents();
        const QSize smallest = window->minimumSize();
        EXPECT_LE(smallest.width(), 1000) << language.name;
        EXPECT_LE(smallest.height(), 768 - 80) << language.name;
        resizeTo(smallest);
        const auto faults = geometryFaults(*window);
        EXPECT_TRUE(faults.empty()) << language.name << joinedFaults(faults);
        EXPECT_GE(child("ScrollBox1")->width(), 200) << language.name << ": a part of the picture in sight";
    }
}

TEST_F(PanelLayoutWindowTest, ALaptopsWidthKeepsThePanelsHeightAndADesktopsTheDesignedPlaces) {
    for (const Language& language : kLanguages) {
        chooseLanguage(language.item);
        resizeTo(QSize(1366, 700));
        EXPECT_EQ(child("Panel1")->height(), kPanelHeight) << language.name << ": the view keeps its height";
        resizeTo(QSize(1000, 700));
        EXPECT_GT(child("Panel1")->height(), kPanelHeight) << language.name << ": groups wrap under the others";
        resizeTo(QSize(1920, 1000));
        EXPECT_EQ(child("Panel1")->height(), kPanelHeight) << language.name;
        // Wider than designed, the places are those of the narrowest window that holds the design.
        for (const char* name : {"Button1", "TrackBar1", "GroupBox1", "RadioGroup1", "RadioGroup2", "FitButton"}) {
            QWidget* w = child(name);
            for (const auto& table : kLayoutTables)
                for (const ControlPlacement& p : table)
                    if (p.name == name) {
                        EXPECT_EQ(w->geometry(), QRect(p.left, p.top, p.width, p.height)) << language.name << " " << name;
                    }
        }
    }
}

TEST_F(PanelLayoutWindowTest, TheCirclesRadiusCaptionKeepsClearOfItsFieldInBothLanguages) {
    for (const Language& language : kLanguages) {
        chooseLanguage(language.item);
        for (int width : {kClientWidth, 1366}) {
            resizeTo(QSize(width, 700));
            auto* label = child<QLabel>("Label5");
            QWidget* field = child("SpinEdit3");
            // Not touching: the designed space between them, or the least kept.
            EXPECT_GE(field->x() - (label->x() + label->width()), 6) << language.name << " at " << width;
            // On the same row: the caption names the field beside it.
            EXPECT_LT(field->y(), label->geometry().bottom()) << language.name << " at " << width;
            EXPECT_LT(label->y(), field->geometry().bottom()) << language.name << " at " << width;
        }
    }
}

}  // namespace
}  // namespace tolvara
