// The unit of lengths: the same presses in every unit give the same geometry
// and that unit's texts, computed again from the points when the unit
// changes; a known length read in the unit; the scale bar's round lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "common/decimal_separator.h"
#include "session/measure_session.h"
#include "ui/form/language.h"
#include "view/picture_export.h"
#include "view/results_overlay.h"

namespace tolvara {
namespace {

// Language index 1 gives the texts these tests compare as English. Index 0 is French, which
// `inFrench` renders.
const ResultsTexts& english() { return captionsFor(1).results; }

struct Press {
    int x, y;
};

// A session at 0.1 mm per pixel (10 mm over 100 pixels, calibrated in mm),
// its calibration's row first.
struct Session {
    // Every test builds on this calibration, so row 0 of the results is always it and the first
    // measurement pressed afterwards is row 1.
    Session() {
        s.activate();
        s.showLanguage();
        press(kManualScaleMode, {{0, 0}, {100, 0}});
    }
    // Chooses the mode only when it differs from the current one, then feeds each press with the
    // same known length. The press results are discarded. The known length matters only for a
    // calibration, as `TheKnownLengthIsReadInTheUnit` passes 2 there.
    void press(int mode, const std::vector<Press>& presses, int knownLength = 10) {
        if (s.mode() != mode) s.chooseMode(mode);
        for (Press p : presses) (void)s.press(100, knownLength, p.x, p.y, 3);
    }
    // `rows.at` throws on a missing row, so a wrong index fails the test instead of reading past
    // the table. The texts are English, in the session's current unit.
    std::vector<std::string> cells(std::size_t row) const {
        return s.results().cells(s.results().rows.at(row), english(), s.unit());
    }
    // Empty when the session has no result text to show.
    std::string label() const { return s.resultText().value_or(""); }
    MeasureSession s;
};

// Column indices shared by `cells()` and `resultHeaders()`.
constexpr std::size_t kValue = 2, kUnit = 3, kScale = 4, kSource = 5, kDetails = 8;

// Expected English texts in the C locale for one unit. The tests derive the French and comma forms
// from these through `inFrench` and `local`.
struct UnitCase {
    LengthUnit unit;
    const char* segment;    // 300 pixels: 30 mm
    const char* chain;      // 300 + 400 pixels: 70 mm
    const char* area;       // 400 x 300 pixels: 1200 mm², 140 mm round
    const char* circle;     // radius 100 pixels: diameter 20 mm
    const char* scale;      // the table's scale
    const char* details;    // the circle's
};

// Each row converts the same millimetre values. For cm the 0.1 mm per pixel becomes 0.01 and 1200
// mm² divides by 100 to 12 cm². For µm lengths multiply by 1000 and the area by 1,000,000.
const UnitCase kUnits[] = {
    {LengthUnit::Micrometre, "Metric : 30000 µm", "Metric : 70000 µm",
     "Metric : 1200000000 µm²; perimeter 140000 µm", "Metric : diameter 20000 µm", "100",
     "radius 10000 µm; centre (300, 300)"},
    {LengthUnit::Millimetre, "Metric : 30 mm", "Metric : 70 mm", "Metric : 1200 mm²; perimeter 140 mm",
     "Metric : diameter 20 mm", "0.1", "radius 10 mm; centre (300, 300)"},
    {LengthUnit::Centimetre, "Metric : 3 cm", "Metric : 7 cm", "Metric : 12 cm²; perimeter 14 cm",
     "Metric : diameter 2 cm", "0.01", "radius 1 cm; centre (300, 300)"},
    // 0.0012 m² rounds to two decimals as every number does.
    {LengthUnit::Metre, "Metric : 0.03 m", "Metric : 0.07 m", "Metric : 0 m²; perimeter 0.14 m",
     "Metric : diameter 0.02 m", "0.0001", "radius 0.01 m; centre (300, 300)"},
    // 30 / 25.4 = 1.1811; 1200 / 25.4² = 1.86; 20 / 25.4 = 0.7874.
    {LengthUnit::Inch, "Metric : 1.18 in", "Metric : 2.76 in", "Metric : 1.86 in²; perimeter 5.51 in",
     "Metric : diameter 0.79 in", "0.00393700787401575", "radius 0.39 in; centre (300, 300)"},
};

// Under the locales users have, with the decimal symbol the window reads there.
struct Locale {
    const char* name;
    const char* separator;
};
// Both locales must be installed, or `SetUp` fails the test.
const Locale kLocales[] = {{"C.UTF-8", "."}, {"fr_FR.UTF-8", ","}};

// For each locale, switches the process locale and the decimal separator together and restores
// both afterwards.
class UnitTexts : public ::testing::TestWithParam<Locale> {
protected:
    void SetUp() override {
        // Copied into a string because the pointer `setlocale` returns may be overwritten by the
        // next `setlocale` call.
        saved_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, GetParam().name), nullptr) << GetParam().name << " is not installed";
        setDecimalSeparator(GetParam().separator);
    }
    void TearDown() override {
        // Resetting to "." keeps a "," from leaking into tests run after this one.
        std::setlocale(LC_ALL, saved_.c_str());
        setDecimalSeparator(".");
    }
    // `text` with the locale's separator in place of ".".
    std::string local(std::string text) const {
        // Only the separator's first character is used. "0.1" under fr_FR becomes "0,1".
        std::replace(text.begin(), text.end(), '.', GetParam().separator[0]);
        return text;
    }

private:
    std::string saved_;
};

// An English text of the cases in French: the prefix, the words and their separators.
std::string inFrench(std::string text) {
    // Each pair replaces its first occurrence only, and each text holds at most one of each.
    // "radius 10 mm; centre (300, 300)" becomes "rayon 10 mm ; centre (300, 300)".
    const std::pair<const char*, const char*> words[] = {{"Metric : ", "Mesure : "}, {"; perimeter", " ; périmètre"},
                                                         {"diameter", "diamètre"}, {"radius", "rayon"},
                                                         {"; centre", " ; centre"}};
    for (const auto& [english, french] : words)
        if (const std::size_t at = text.find(english); at != std::string::npos)
            text.replace(at, std::string(english).size(), french);
    return text;
}

TEST_P(UnitTexts, TheSamePressesGiveTheTextsOfEachUnit) {
    for (int langue : {1, 0}) {
        const auto language = [langue](const char* text) { return langue == 0 ? inFrench(text) : std::string(text); };
        for (const UnitCase& c : kUnits) {
            SCOPED_TRACE(std::string(unitName(c.unit)) + (langue == 0 ? " in French" : " in English"));
            // A fresh session for every unit and language keeps the table at exactly six rows.
            Session t;
            t.s.chooseLanguage(langue);
            t.s.showLanguage();
            // The unit is chosen before the presses, so the texts come out in it directly.
            t.s.chooseUnit(c.unit);
            t.press(kSegmentMode, {{0, 0}, {300, 0}});
            EXPECT_EQ(t.label(), local(language(c.segment)));
            t.press(kSegmentsMode, {{0, 0}, {300, 0}, {300, 400}});
            EXPECT_EQ(t.label(), local(language(c.chain)));
            // The area closes only through `closeOutline`; its own result is ignored because the
            // label is read next.
            t.press(kAreaMode, {{100, 50}, {500, 50}, {500, 350}, {100, 350}});
            (void)t.s.closeOutline();
            EXPECT_EQ(t.label(), local(language(c.area)));
            // Three points on one circle: centre (300, 300), radius 100 pixels.
            t.press(kCircleMode, {{300, 200}, {400, 300}, {300, 400}});
            EXPECT_EQ(t.label(), local(language(c.circle)));
            t.press(kAngleMode, {{10, 0}, {0, 0}, {0, 10}});
            // No `local` here: "90°" holds no separator.
            EXPECT_EQ(t.label(), language("Metric : 90°")) << "angles have no unit";

            const std::string name(unitName(c.unit));
            const ResultsTexts& texts = captionsFor(langue).results;
            const MeasureResults& r = t.s.results();
            // The rows are the calibration, segment, chain, area, circle and angle, in that order.
            ASSERT_EQ(r.rows.size(), 6u);
            auto cells = [&](std::size_t row) { return r.cells(r.rows[row], texts, c.unit); };
            EXPECT_EQ(cells(1)[kUnit], name);
            EXPECT_EQ(cells(3)[kUnit], name + "²");
            EXPECT_EQ(cells(0)[kUnit], "pixels / " + name);
            EXPECT_EQ(cells(1)[kScale], local(c.scale));
            EXPECT_EQ(cells(4)[kDetails], local(language(c.details)));
            EXPECT_EQ(cells(5)[kUnit], "°");
            EXPECT_EQ(resultHeaders(texts, c.unit)[kScale], name + " / pixel");
            // The calibration's source keeps the unit it was typed in and changes only its
            // language.
            EXPECT_EQ(cells(0)[kSource], langue == 0 ? "Echelle manuelle : 10 mm sur 100 pixels"
                                                     : "Manual scale: 10 mm over 100 pixels")
                << "as typed, in its unit";
            // The geometry is the same whatever the unit.
            EXPECT_EQ(r.rows[3].points, (std::vector<TPoint>{{100, 50}, {500, 50}, {500, 350}, {100, 350}}));
        }
    }
}

// Test names allow only letters, digits and underscores, so "C.UTF-8" becomes "C_UTF_8". The cast
// keeps `isalnum` defined for negative chars.
INSTANTIATE_TEST_SUITE_P(Locales, UnitTexts, ::testing::ValuesIn(kLocales), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(LengthUnits, AChangeOfUnitComputesTheRowsAgainAndLeavesTheResultLabel) {
    Session t;
    t.press(kSegmentMode, {{0, 0}, {300, 0}});
    t.press(kCircleMode, {{300, 200}, {400, 300}, {300, 400}});
    const std::string shown = t.label();
    for (const UnitCase& c : kUnits) {
        t.s.chooseUnit(c.unit);
        const std::string expected = c.segment;
        // "Metric : 30 mm": the value and the unit after the prefix.
        const std::string value = expected.substr(9, expected.rfind(' ') - 9);
        EXPECT_EQ(t.cells(1)[kValue], value) << unitName(c.unit);
        // This test has no locale fixture, so the details stay in the C locale's form.
        EXPECT_EQ(t.cells(2)[kDetails], c.details);
        EXPECT_EQ(resultLabel(t.s.results(), t.s.results().rows[2], english(), c.unit),
                  "3: Ø " + t.cells(2)[kValue] + " " + std::string(unitName(c.unit)));
        // Changing the unit recomputes the table but leaves the picture's label as it was.
        EXPECT_EQ(t.label(), shown) << "kept until the next result";
    }
    // The unit changes leave nothing to undo, though measurements were pressed before them.
    EXPECT_FALSE(t.s.undo()) << "a new history";
}

TEST(LengthUnits, TheKnownLengthIsReadInTheUnit) {
    Session t;
    t.s.chooseUnit(LengthUnit::Centimetre);
    // With no calibration typed in this unit yet, the text shows only the unit.
    EXPECT_EQ(t.s.scaleText(), " cm ") << "the unit the known length is read in, not a calibration in mm";
    // 2 cm over 100 pixels: 0.2 mm per pixel.
    t.press(kManualScaleMode, {{0, 0}, {100, 0}}, 2);
    // 100 pixels over 2 cm gives 50 pixels per cm.
    EXPECT_EQ(t.s.scaleText(), " cm / 100 = 50 pixels / cm");
    EXPECT_DOUBLE_EQ(t.s.state().echelle, 0.2);
    t.press(kSegmentMode, {{0, 0}, {100, 0}});
    EXPECT_EQ(t.label(), "Metric : 2 cm");
    // Row 1 is the calibration, row 2 the segment.
    EXPECT_EQ(t.cells(1)[kValue], "50");
    EXPECT_EQ(t.cells(2)[kSource], "Manual scale: 2 cm over 100 pixels");
    t.s.chooseUnit(LengthUnit::Millimetre);
    // In mm, 100 pixels over 20 mm gives 5 pixels per mm, and the 100-pixel segment gives 20 mm.
    EXPECT_EQ(t.cells(1)[kValue], "5");
    EXPECT_EQ(t.cells(2)[kValue], "20");
    EXPECT_EQ(t.cells(2)[kSource], "Manual scale: 2 cm over 100 pixels") << "as it was typed";
    EXPECT_EQ(t.s.scaleText(), " mm ");
    EXPECT_EQ(t.cells(1)[kSource], "Manual scale: 2 cm over 100 pixels");

    // A new calibration's first point: the bare unit, which follows a change too.
    t.press(kManualScaleMode, {{5, 5}, {6, 6}, {7, 7}});
    EXPECT_EQ(t.s.scaleText(), " mm ");
    t.s.chooseUnit(LengthUnit::Inch);
    // The bare unit follows the unit change as the full text did.
    EXPECT_EQ(t.s.scaleText(), " in ");
}

TEST(LengthUnits, TheScaleBarIsARoundLengthOfTheUnit) {
    const struct {
        LengthUnit unit;
        double mmPerPixel;
        int width;
        double length;
        int pixels;
        const char* label;
    } cases[] = {
        // A quarter of 4000 pixels at 0.1 mm: 100 mm, 10 cm, 0.1 m, 3.94 in.
        {LengthUnit::Millimetre, 0.1, 4000, 100, 1000, "100 mm"},
        {LengthUnit::Centimetre, 0.1, 4000, 10, 1000, "10 cm"},
        {LengthUnit::Metre, 0.1, 4000, 0.1, 1000, "0.1 m"},
        {LengthUnit::Inch, 0.1, 4000, 2, 508, "2 in"},
        {LengthUnit::Micrometre, 0.1, 4000, 100000, 1000, "100000 µm"},
    };
    for (const auto& c : cases) {
        const std::optional<ScaleBar> bar = chooseScaleBar(c.mmPerPixel, c.width, c.unit);
        // An ASSERT inside the loop ends the whole test, so the cases after a missing bar are not
        // checked.
        ASSERT_TRUE(bar) << c.label;
        // The length is compared in the chosen unit, such as 2 for inches and 100000 for µm.
        EXPECT_DOUBLE_EQ(bar->millimetres, c.length) << c.label;
        EXPECT_EQ(bar->pixels, c.pixels) << c.label;
        EXPECT_EQ(bar->label, c.label);
    }
}

}  // namespace
}  // namespace tolvara
