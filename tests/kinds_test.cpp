// Area, Count and Circle modes through the session: the presses and the
// closes, the result label and the rows in both languages, under the locales
// users have, and the undo of each press.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal_separator.h"
#include "measure/kind_press.h"
#include "session/measure_session.h"
#include "ui/form/language.h"
#include "view/results_overlay.h"

namespace tolvara {
namespace {

const ResultsTexts& texts(int langue) { return captionsFor(langue).results; }

// A press at picture pixels (the view at 100 %).
struct Press {
    int x, y;
};

// How an outline is closed once its presses are made.
enum class Close { None, Enter, DoubleClickOnLast };

// The scales the cases measure under.
enum class ScaleOf {
    Tenth,      // a calibration of 10 mm over 100 pixels: 0.1 mm per pixel
    Dpi300,     // the default density: 25.4 / 300 mm per pixel
    NoScale,    // the manual scale chosen, nothing calibrated
};

struct Session {
    explicit Session(ScaleOf scale = ScaleOf::Tenth) {
        s.activate();
        s.showLanguage();
        if (scale == ScaleOf::Tenth) {
            s.chooseMode(kManualScaleMode);
            (void)s.press(100, 10, 0, 0);
            (void)s.press(100, 10, 100, 0);
        } else if (scale == ScaleOf::NoScale) {
            s.calibrationChosen(true);
        }
        calibrationRows = s.results().rows.size();
    }
    void choose(int mode) {
        if (s.mode() != mode) s.chooseMode(mode);
    }
    void press(int mode, const std::vector<Press>& presses) {
        choose(mode);
        for (Press p : presses) (void)s.press(100, 10, p.x, p.y, 3);
    }
    // The rows measured after the calibration.
    std::size_t rows() const { return s.results().rows.size() - calibrationRows; }
    std::vector<std::string> cells(std::size_t row, int langue = 1) const {
        return s.results().cells(s.results().rows.at(calibrationRows + row), texts(langue));
    }
    std::string label() const { return s.resultText().value_or(""); }

    MeasureSession s;
    std::size_t calibrationRows = 0;
};

// The cells' places.
constexpr std::size_t kMode = 1, kValue = 2, kUnit = 3, kDetails = 8;

std::string withSeparator(std::string text, const std::string& separator) {
    std::replace(text.begin(), text.end(), '.', separator[0]);
    return text;
}

struct KindCase {
    const char* name;
    int mode;
    ScaleOf scale;
    std::vector<Press> presses;
    Close close;
    // The result label in English and French, numbers with "."; the row's
    // value, unit and details in both languages (no row when value is null).
    const char* english;
    const char* french;
    const char* value;
    const char* unit;
    const char* detailsEnglish;
    const char* detailsFrench;
};

// 400 x 300 pixels, 4 corners.
const std::vector<Press> kRectangle{{100, 50}, {500, 50}, {500, 350}, {100, 350}};
// Legs 300 and 400 pixels, hypotenuse 500.
const std::vector<Press> kRightTriangle{{10, 10}, {310, 10}, {10, 410}};
// 60 x 80 pixels less a 40 x 60 corner: 2400 px², 280 px round.
const std::vector<Press> kLShape{{50, 50}, {110, 50}, {110, 70}, {70, 70}, {70, 130}, {50, 130}};
// A square of 100 pixels with a slot 10 wide cut 90 deep: 9100 px², 580 px round.
const std::vector<Press> kNotchedSquare{{0, 0}, {100, 0}, {100, 100}, {55, 100}, {55, 10}, {45, 10}, {45, 100}, {0, 100}};

std::vector<Press> with(std::vector<Press> presses, Press last) {
    presses.push_back(last);
    return presses;
}

const KindCase kCases[] = {
    {"rectangle_closed_by_enter", kAreaMode, ScaleOf::Tenth, kRectangle, Close::Enter,
     "Metric : 1200 mm²; perimeter 140 mm", "Mesure : 1200 mm² ; périmètre 140 mm", "1200", "mm²",
     "perimeter 140 mm", "périmètre 140 mm"},
    // 120000 px² x (25.4 / 300)² = 860.2133 mm²; 1400 px x 25.4 / 300 = 118.5333 mm.
    {"rectangle_at_300_dpi", kAreaMode, ScaleOf::Dpi300, kRectangle, Close::Enter,
     "Metric : 860.21 mm²; perimeter 118.53 mm", "Mesure : 860.21 mm² ; périmètre 118.53 mm", "860.21", "mm²",
     "perimeter 118.53 mm", "périmètre 118.53 mm"},
    // Two pixels right and one down of the first corner: within the radius of 3.
    {"right_triangle_closed_on_its_first_corner", kAreaMode, ScaleOf::Tenth, with(kRightTriangle, {12, 11}),
     Close::None, "Metric : 600 mm²; perimeter 120 mm", "Mesure : 600 mm² ; périmètre 120 mm", "600", "mm²",
     "perimeter 120 mm", "périmètre 120 mm"},
    {"l_shape_closed_by_a_double_click", kAreaMode, ScaleOf::Tenth, kLShape, Close::DoubleClickOnLast,
     "Metric : 24 mm²; perimeter 28 mm", "Mesure : 24 mm² ; périmètre 28 mm", "24", "mm²", "perimeter 28 mm",
     "périmètre 28 mm"},
    // 9100 px² x (25.4 / 300)² = 65.2328 mm²; 580 px x 25.4 / 300 = 49.1067 mm.
    {"notched_square_at_300_dpi", kAreaMode, ScaleOf::Dpi300, kNotchedSquare, Close::Enter,
     "Metric : 65.23 mm²; perimeter 49.11 mm", "Mesure : 65.23 mm² ; périmètre 49.11 mm", "65.23", "mm²",
     "perimeter 49.11 mm", "périmètre 49.11 mm"},
    {"outline_without_a_scale", kAreaMode, ScaleOf::NoScale, kRectangle, Close::Enter, "Metric : ", "Mesure : ",
     nullptr, nullptr, nullptr, nullptr},
    {"five_points", kCountMode, ScaleOf::Tenth, {{1, 1}, {5, 5}, {9, 9}, {30, 2}, {7, 70}}, Close::None,
     "Metric : 5 points", "Mesure : 5 points", "5", "points", "", ""},
    {"one_point", kCountMode, ScaleOf::Tenth, {{1, 1}}, Close::None, "Metric : 1 point", "Mesure : 1 point", "1",
     "points", "", ""},
    {"a_count_needs_no_scale", kCountMode, ScaleOf::NoScale, {{1, 1}, {2, 2}}, Close::None, "Metric : 2 points",
     "Mesure : 2 points", "2", "points", "", ""},
    // Centre (300, 300), radius 100 pixels.
    {"circle_of_whole_centre", kCircleMode, ScaleOf::Tenth, {{300, 200}, {400, 300}, {300, 400}}, Close::None,
     "Metric : diameter 20 mm", "Mesure : diamètre 20 mm", "20", "mm", "radius 10 mm; centre (300, 300)",
     "rayon 10 mm ; centre (300, 300)"},
    // Centre (5, 5), radius 5√2 = 7.0711 pixels.
    {"circle_of_irrational_radius", kCircleMode, ScaleOf::Tenth, {{0, 0}, {10, 0}, {0, 10}}, Close::None,
     "Metric : diameter 1.41 mm", "Mesure : diamètre 1.41 mm", "1.41", "mm", "radius 0.71 mm; centre (5, 5)",
     "rayon 0.71 mm ; centre (5, 5)"},
    // Centre (1.5, 0.5): halves go to the even pixel. Radius √2.5 = 1.5811 pixels.
    {"circle_centre_rounded_halves_to_even", kCircleMode, ScaleOf::Tenth, {{0, 0}, {3, 0}, {0, 1}}, Close::None,
     "Metric : diameter 0.32 mm", "Mesure : diamètre 0.32 mm", "0.32", "mm", "radius 0.16 mm; centre (2, 0)",
     "rayon 0.16 mm ; centre (2, 0)"},
    {"circle_points_in_line", kCircleMode, ScaleOf::Tenth, {{0, 0}, {10, 10}, {30, 30}}, Close::None,
     "Metric : points in line", "Mesure : points alignés", nullptr, nullptr, nullptr, nullptr},
    {"circle_two_points_alike", kCircleMode, ScaleOf::Tenth, {{5, 5}, {5, 5}, {90, 1}}, Close::None,
     "Metric : points in line", "Mesure : points alignés", nullptr, nullptr, nullptr, nullptr},
    {"circle_without_a_scale", kCircleMode, ScaleOf::NoScale, {{300, 200}, {400, 300}, {300, 400}}, Close::None,
     "Metric : ", "Mesure : ", nullptr, nullptr, nullptr, nullptr},
};

struct Locale {
    const char* name;
    const char* separator;  // the regional decimal symbol the window reads there
};
const Locale kLocales[] = {{"C.UTF-8", "."}, {"fr_FR.UTF-8", ","}};

class KindTexts : public ::testing::TestWithParam<Locale> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, GetParam().name), nullptr) << GetParam().name << " is not installed";
        setDecimalSeparator(GetParam().separator);
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        setDecimalSeparator(".");
    }

private:
    std::string saved_;
};

TEST_P(KindTexts, EachKindReportsAndListsItsNumbersInBothLanguages) {
    const std::string separator = GetParam().separator;
    for (const KindCase& c : kCases) {
        for (int langue : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (langue == 0 ? " in French" : " in English"));
            Session t(c.scale);
            if (langue == 0) {
                t.s.chooseLanguage(0);
                t.s.showLanguage();
            }
            t.press(c.mode, c.presses);
            if (c.close == Close::Enter) (void)t.s.closeOutline();
            if (c.close == Close::DoubleClickOnLast) {
                // The double-click's first press places the last corner, its second closes.
                const Press last = c.presses.back();
                (void)t.s.doubleClickOutline(100, last.x, last.y);
                EXPECT_EQ(t.s.state().outline.size(), c.presses.size()) << "no corner twice";
            }
            EXPECT_EQ(t.label(), withSeparator(langue == 0 ? c.french : c.english, separator));
            if (!c.value) {
                EXPECT_EQ(t.rows(), 0u);
                continue;
            }
            ASSERT_EQ(t.rows(), 1u);
            const std::vector<std::string> cells = t.cells(0, langue);
            EXPECT_EQ(cells[kMode], captionsFor(langue).radioGroup1Items[static_cast<std::size_t>(c.mode)]);
            EXPECT_EQ(cells[kValue], withSeparator(c.value, separator));
            EXPECT_EQ(cells[kUnit], c.unit);
            EXPECT_EQ(cells[kDetails], withSeparator(langue == 0 ? c.detailsFrench : c.detailsEnglish, separator));
            // The label drawn on the picture: the number, the value and its unit.
            const std::string prefix = c.mode == kCircleMode ? "Ø " : "";
            EXPECT_EQ(resultLabel(t.s.results(), t.s.results().rows.back(), texts(langue)),
                      cells[0] + ": " + prefix + cells[kValue] + " " + c.unit);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, KindTexts, ::testing::ValuesIn(kLocales), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(KindLabels, TheDrawnLabelsNameEachKind) {
    Session t;
    t.press(kAreaMode, kRectangle);
    (void)t.s.closeOutline();
    t.press(kCountMode, std::vector<Press>(12, Press{4, 4}));
    t.press(kCircleMode, {{300, 100}, {500, 300}, {300, 500}});
    ASSERT_EQ(t.rows(), 3u);
    const MeasureResults& r = t.s.results();
    const std::size_t first = t.calibrationRows;
    EXPECT_EQ(resultLabel(r, r.rows[first], texts(1)), std::to_string(first + 1) + ": 1200 mm²");
    EXPECT_EQ(resultLabel(r, r.rows[first + 1], texts(1)), std::to_string(first + 2) + ": 12 points");
    EXPECT_EQ(resultLabel(r, r.rows[first + 2], texts(0)), std::to_string(first + 3) + ": Ø 40 mm");
}

TEST(AreaPresses, AnOutlineClosesOnlyWithThreeCornersAndTheNextPressStartsAnother) {
    Session t;
    t.press(kAreaMode, {{10, 10}, {200, 10}});
    (void)t.s.closeOutline();
    EXPECT_FALSE(t.s.state().outlineClosed) << "two corners enclose nothing";
    // On the first corner with two corners: a third corner there, no close.
    t.press(kAreaMode, {{11, 11}});
    EXPECT_EQ(t.s.state().outline.size(), 3u);
    EXPECT_FALSE(t.s.state().outlineClosed);
    EXPECT_EQ(t.rows(), 0u);

    // Just outside the radius of 3 (4 pixels right) adds a corner; on its edge closes.
    t.press(kAreaMode, {{200, 200}, {14, 10}});
    EXPECT_EQ(t.s.state().outline.size(), 5u);
    EXPECT_FALSE(t.s.state().outlineClosed);
    t.press(kAreaMode, {{13, 10}});
    EXPECT_TRUE(t.s.state().outlineClosed);
    EXPECT_EQ(t.s.state().outline.size(), 5u) << "the closing press is no corner";
    ASSERT_EQ(t.rows(), 1u);

    // Closed: Enter and a double-click add nothing more.
    (void)t.s.closeOutline();
    (void)t.s.doubleClickOutline(100, 13, 10);
    EXPECT_EQ(t.rows(), 1u);
    EXPECT_EQ(t.s.state().outline.size(), 5u);

    t.press(kAreaMode, {{40, 40}});
    EXPECT_EQ(t.s.state().outline, (std::vector<TPoint>{{40, 40}}));
    EXPECT_FALSE(t.s.state().outlineClosed);
}

TEST(AreaPresses, TheFirstCornersRadiusIsInViewPixels) {
    Session t;
    t.choose(kAreaMode);
    // At 50 %, the first corner (100, 100) is at view pixel (50, 50).
    for (Press p : std::vector<Press>{{50, 50}, {150, 50}, {150, 150}}) (void)t.s.press(50, 10, p.x, p.y, 5);
    (void)t.s.press(50, 10, 56, 50, 5);
    EXPECT_FALSE(t.s.state().outlineClosed) << "6 view pixels off, radius 5";
    (void)t.s.press(50, 10, 53, 54, 5);
    EXPECT_TRUE(t.s.state().outlineClosed) << "5 view pixels off";
    EXPECT_EQ(t.s.state().outline.front(), (TPoint{100, 100}));
}

TEST(AreaPresses, AModeChangeLeavesAnOutlineToFinish) {
    Session t;
    t.press(kAreaMode, {{0, 0}, {100, 0}});
    t.press(kSegmentMode, {{5, 5}, {6, 6}});
    t.press(kAreaMode, {{100, 100}});
    (void)t.s.closeOutline();
    ASSERT_EQ(t.rows(), 2u);
    EXPECT_EQ(t.cells(1)[kValue], "50");
}

TEST(CountPresses, EnterAndAModeChangeEndTheCountTheNextPressStartsAnother) {
    Session t;
    t.press(kCountMode, {{1, 1}, {2, 2}, {3, 3}});
    ASSERT_EQ(t.rows(), 1u) << "one row, following the count";
    EXPECT_EQ(t.cells(0)[kValue], "3");

    t.s.endCount();
    t.press(kCountMode, {{4, 4}});
    ASSERT_EQ(t.rows(), 2u);
    EXPECT_EQ(t.cells(0)[kValue], "3") << "the ended count's row stays";
    EXPECT_EQ(t.cells(1)[kValue], "1");
    EXPECT_EQ(t.label(), "Metric : 1 point");

    t.press(kCircleMode, {{0, 0}});
    t.press(kCountMode, {{5, 5}, {6, 6}});
    ASSERT_EQ(t.rows(), 3u);
    EXPECT_EQ(t.cells(1)[kValue], "1");
    EXPECT_EQ(t.cells(2)[kValue], "2");
    EXPECT_EQ(t.s.state().counted, (std::vector<TPoint>{{5, 5}, {6, 6}}));

    // Enter twice ends once; with nothing counted since, nothing to end.
    t.s.endCount();
    t.s.endCount();
    EXPECT_TRUE(t.s.undo());
    EXPECT_FALSE(t.s.state().countEnded) << "the one ending taken back";
    t.press(kCountMode, {{7, 7}});
    EXPECT_EQ(t.rows(), 3u);
    EXPECT_EQ(t.cells(2)[kValue], "3") << "the count goes on";
}

TEST(CirclePresses, AfterThreePointsOrPointsInLineThePressStartsAgain) {
    Session t;
    t.press(kCircleMode, {{0, 0}, {10, 10}, {20, 20}});
    EXPECT_EQ(t.rows(), 0u);
    t.press(kCircleMode, {{300, 200}, {400, 300}});
    EXPECT_EQ(t.s.state().rim, (std::vector<TPoint>{{300, 200}, {400, 300}}));
    EXPECT_EQ(t.label(), "Metric : points in line") << "kept until the next result";
    t.press(kCircleMode, {{300, 400}, {1, 1}});
    EXPECT_EQ(t.rows(), 1u);
    EXPECT_EQ(t.s.state().rim, (std::vector<TPoint>{{1, 1}}));
    EXPECT_EQ(t.label(), "Metric : diameter 20 mm");
}

// Each press of the new kinds is one step back, the rows with it.
TEST(KindUndo, EachPressAndEachCloseIsTakenBackInTurn) {
    Session t;
    t.press(kAreaMode, {{0, 0}, {100, 0}, {100, 100}});
    (void)t.s.closeOutline();
    ASSERT_EQ(t.rows(), 1u);
    ASSERT_TRUE(t.s.undo());
    EXPECT_EQ(t.rows(), 0u);
    EXPECT_FALSE(t.s.state().outlineClosed);
    EXPECT_EQ(t.s.state().outline.size(), 3u);
    EXPECT_EQ(t.label(), "Metric : ") << "the label as before the close";
    ASSERT_TRUE(t.s.undo());
    EXPECT_EQ(t.s.state().outline.size(), 2u);
    t.press(kAreaMode, {{0, 100}});
    (void)t.s.doubleClickOutline(100, 0, 100);
    EXPECT_EQ(t.cells(0)[kValue], "50");
    ASSERT_TRUE(t.s.undo());
    EXPECT_EQ(t.rows(), 0u);
    EXPECT_EQ(t.s.state().outline.size(), 3u);

    t.press(kCountMode, {{1, 1}, {2, 2}});
    ASSERT_TRUE(t.s.undo());
    ASSERT_EQ(t.rows(), 1u);
    EXPECT_EQ(t.cells(0)[kValue], "1");
    EXPECT_EQ(t.label(), "Metric : 1 point");
    ASSERT_TRUE(t.s.undo());
    EXPECT_EQ(t.rows(), 0u);
    EXPECT_TRUE(t.s.state().counted.empty());

    t.press(kCircleMode, {{300, 200}, {400, 300}, {300, 400}});
    ASSERT_EQ(t.rows(), 1u);
    ASSERT_TRUE(t.s.undo());
    EXPECT_EQ(t.rows(), 0u);
    EXPECT_EQ(t.s.state().rim.size(), 2u);
}

TEST(KindUndo, ANewPictureForgetsTheKindsInProgress) {
    Session t;
    t.press(kAreaMode, {{0, 0}, {100, 0}});
    t.press(kCountMode, {{1, 1}});
    t.press(kCircleMode, {{1, 1}});
    t.s.resetForPicture(300);
    EXPECT_TRUE(t.s.state().outline.empty());
    EXPECT_TRUE(t.s.state().counted.empty());
    EXPECT_TRUE(t.s.state().rim.empty());
    EXPECT_FALSE(t.s.undo());
}

// A corner or a rim point moved: the row and the result label that reports it
// follow, written as the presses write them, in the unit in force.
TEST(KindMoves, AMovedPointRewritesTheRowAndItsResultLabel) {
    Session t;
    // Points move within the picture shown.
    t.s.showPicture("photo.jpg", Bitmap{1000, 1000, PixelFormat::Rgb24});
    t.press(kAreaMode, kRectangle);
    (void)t.s.closeOutline();
    const int area = static_cast<int>(t.calibrationRows);
    // The third corner from (500, 350) to (500, 650): a trapezoid of 400 x 300 and 400 x 600 halves.
    t.s.movePoint(area, 2, {500, 650});
    t.s.endMove();
    EXPECT_EQ(t.cells(0)[kValue], "1800");
    EXPECT_EQ(t.label(), "Metric : 1800 mm²; perimeter " + t.cells(0)[kDetails].substr(10));

    t.press(kCircleMode, {{300, 200}, {400, 300}, {300, 400}});
    t.s.chooseUnit(LengthUnit::Centimetre);
    // Points in line: the label says so, the row keeps no number.
    t.s.movePoint(area + 1, 1, {300, 300});
    t.s.endMove();
    EXPECT_EQ(t.label(), "Metric : points in line");
    EXPECT_EQ(t.cells(1)[kValue], "");
    t.s.movePoint(area + 1, 1, {200, 300});
    t.s.endMove();
    EXPECT_EQ(t.label(), "Metric : diameter 2 cm");
}

}  // namespace
}  // namespace tolvara
