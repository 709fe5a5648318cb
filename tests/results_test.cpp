// The results table as a value: numbering, the chain's row, deletion, and
// the texts it is copied and exported as.
#include <gtest/gtest.h>

#include "measure/results.h"
#include "measure/state.h"
#include "ui/form/language.h"

namespace tolvara {
namespace {

const ResultsTexts& english() { return captionsFor(1).results; }
const ResultsTexts& french() { return captionsFor(0).results; }

Scale fileDensity(int dpi) { return Density{Scale::Source::FileDensity, dpi}.scale(dpi); }

// A calibration over `pixels` pixels, written with `separator`.
Scale calibration(int knownLength, double pixels, std::string separator) {
    Scale s = Scale::calibration(knownLength, pixels, knownLength / pixels);
    s.decimalSeparator = std::move(separator);
    return s;
}

// Half a millimetre per pixel, said to come from the file's 72 DPI: numbers
// easy to follow by hand.
Scale halfMmPerPixel() {
    Scale s = fileDensity(72);
    s.mmPerPixel = 0.5;
    return s;
}

// A row measured on "photo.jpg" under the table's scale of id 0.
Measurement row(int mode, std::vector<TPoint> points) {
    Measurement r;
    r.mode = mode;
    r.picture = "photo.jpg";
    r.points = std::move(points);
    return r;
}

// A table whose scale of id 0 is halfMmPerPixel().
MeasureResults table() {
    MeasureResults t;
    t.addScale(halfMmPerPixel());
    return t;
}

// A segment of `mm` millimetres at 0.5 mm per pixel.
Measurement segment(int mm) { return row(kSegmentMode, {{0, 0}, {2 * mm, 0}}); }
// A chain of `mm` millimetres at 0.5 mm per pixel, over `points` (at least two).
Measurement chain(std::vector<TPoint> points) { return row(kSegmentsMode, std::move(points)); }

std::string value(const MeasureResults& t, std::size_t i) { return t.cells(t.rows[i], english())[2]; }

std::vector<int> numbers(const MeasureResults& t) {
    std::vector<int> n;
    for (const Measurement& r : t.rows) n.push_back(r.number);
    return n;
}

TEST(ResultRows, RowsAreNumberedFromOneAndKeepTheirNumbersThroughDeletion) {
    MeasureResults t = table();
    for (int i = 0; i < 5; ++i) t.add(segment(i));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3, 4, 5}));

    t.remove({3, 1, 3, 17, -1});  // any order, repeats and strays ignored
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(value(t, 1), "2");
    t.add(row(kAngleMode, {{1, 0}, {0, 0}, {0, 1}}));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 3, 5, 6})) << "a removed number is not given again";

    t.clear();
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.add(segment(1)), 1) << "a cleared table numbers from 1";
}

TEST(ResultRows, TheChainUpdatesItsOwnRowUntilItEnds) {
    MeasureResults t = table();
    t.add(segment(10));
    t.setChain(chain({{0, 0}, {3, 4}}));
    t.setChain(chain({{0, 0}, {3, 4}, {3, 10}}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1].number, 2);
    EXPECT_EQ(value(t, 1), "5.5");
    EXPECT_EQ(t.rows[1].points.size(), 3u);

    // Another row in between does not detach the chain from its row.
    t.add(row(kAngleMode, {{1, 0}, {0, 0}, {1, 1}}));
    t.setChain(chain({{0, 0}, {0, 24}}));
    EXPECT_EQ(value(t, 1), "12");
    EXPECT_EQ(t.rows.size(), 3u);

    t.endChain();
    t.setChain(chain({{0, 0}, {0, 6}}));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(value(t, 1), "12") << "the ended chain keeps its last total";

    // The chain's row deleted by the user: its next total is a new row.
    t.remove({3});
    t.setChain(chain({{0, 0}, {0, 8}}));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3, 5}));
}

TEST(ResultRows, ACopyOfTheTableIsAnIndependentSnapshot) {
    MeasureResults t = table();
    t.setChain(chain({{0, 0}, {0, 10}}));
    const MeasureResults before = t;
    t.setChain(chain({{0, 0}, {0, 16}}));
    t.add(row(kAngleMode, {{1, 0}, {0, 0}, {1, 1}}));
    t.setScale(0, fileDensity(300));
    t = before;
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(value(t, 0), "5");
    t.setChain(chain({{0, 0}, {0, 18}}));
    EXPECT_EQ(numbers(t), (std::vector<int>{1})) << "the restored chain row goes on being updated";
}

// Rows keep a scale by its id: a change of that scale changes every number
// of the rows measured under it, and of those only.
TEST(ResultRows, CellsFollowAChangeOfTheirScale) {
    MeasureResults t = table();
    t.add(segment(10));                                 // 20 pixels
    t.add(row(kSegmentsMode, {{0, 0}, {30, 40}, {30, 100}}));  // 110 pixels
    t.add(row(kAngleMode, {{10, 0}, {0, 0}, {10, 10}}));
    Measurement typed = segment(4);  // 8 pixels
    typed.scaleId = t.addScale(Density{Scale::Source::TypedDensity, 254}.scale(254));
    t.add(typed);
    ASSERT_EQ(typed.scaleId, 1);

    const std::vector<std::string> typedBefore = t.cells(t.rows[3], english());
    t.setScale(0, calibration(10, 100, ","));  // 0.1 mm per pixel
    EXPECT_EQ(t.cells(t.rows[0], english()),
              (std::vector<std::string>{"1", "Segment", "2", "mm", "0.1", "Manual scale: 10 mm over 100 pixels",
                                        "photo.jpg", "(0, 0) (20, 0)", ""}));
    EXPECT_EQ(value(t, 1), "11") << "the chain's total";
    EXPECT_EQ(value(t, 2), "45") << "an angle has no length to change";
    EXPECT_EQ(t.cells(t.rows[2], english())[4], "0.1");
    EXPECT_EQ(t.cells(t.rows[3], english()), typedBefore) << "measured under another scale";
    EXPECT_EQ(value(t, 3), "0.8");

    // Without a scale a length has no number; with one its arithmetic
    // refuses (a calibration's scale of 0), the cell stays empty.
    t.setScale(0, Scale::none());
    EXPECT_EQ(value(t, 0), "");
    EXPECT_EQ(t.cells(t.rows[0], english())[4], "");
    EXPECT_EQ(t.cells(t.rows[0], english())[5], "");
    t.add(row(kManualScaleMode, {{0, 0}, {0, 100}}));
    t.setScale(0, calibration(0, 100, "."));
    EXPECT_EQ(value(t, 4), "");
    EXPECT_EQ(value(t, 0), "0");
}

// Each row's numbers are written with the separator of its own time.
TEST(ResultRows, NumbersAreWrittenWithTheSeparatorOfTheirRow) {
    MeasureResults t = table();
    Measurement comma = segment(0);
    comma.points[1].X = 3;  // 1.5 mm
    comma.decimalSeparator = ",";
    t.add(comma);
    Measurement point = comma;
    point.decimalSeparator = ".";
    t.add(point);
    EXPECT_EQ(value(t, 0), "1,5");
    EXPECT_EQ(t.cells(t.rows[0], english())[4], "0,5");
    EXPECT_EQ(value(t, 1), "1.5");
}

TEST(ResultRows, ScaleSourcesInBothLanguages) {
    const struct {
        Scale source;
        const char* english;
        const char* french;
    } cases[] = {
        {fileDensity(72), "File density: 72 DPI", "Densité du fichier : 72 DPI"},
        {Density{Scale::Source::DefaultDensity, 300}.scale(300), "Default: 300 DPI", "Par défaut : 300 DPI"},
        {Density{Scale::Source::TypedDensity, 150}.scale(150), "Typed: 150 DPI", "Saisie : 150 DPI"},
        {calibration(10, 100.5, ","), "Manual scale: 10 mm over 100,5 pixels",
         "Echelle manuelle : 10 mm sur 100,5 pixels"},
        {Scale::none(), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaleSourceText(c.source, english()), c.english);
        EXPECT_EQ(scaleSourceText(c.source, french()), c.french);
    }
}

TEST(ResultRows, CellsFollowTheHeadersInTheGivenLanguage) {
    Measurement r = row(kManualScaleMode, {{120, 40}, {415, 212}});
    r.number = 7;
    EXPECT_EQ(resultCells(r, halfMmPerPixel(), english()),
              (std::vector<std::string>{"7", "Manual scale", "2", "pixels / mm", "0.5", "File density: 72 DPI",
                                        "photo.jpg", "(120, 40) (415, 212)", ""}));
    EXPECT_EQ(resultCells(r, halfMmPerPixel(), french())[1], "Echelle manuelle");
    EXPECT_EQ(resultCells(row(kAngleMode, {{0, 1}, {0, 0}, {1, 0}}), halfMmPerPixel(), english())[3], "°");
    EXPECT_EQ(resultCells(chain({{0, 0}, {0, 1}}), halfMmPerPixel(), english())[3], "mm");
    EXPECT_EQ(pointsText({}), "");
}

TEST(ResultRows, CopyTextHasTheHeaderThenTheChosenRowsInTableOrder) {
    MeasureResults t = table();
    t.add(row(kSegmentMode, {{1, 1}, {4, 1}}));
    t.add(row(kAngleMode, {{0, 1}, {0, 0}, {1, 0}}));
    t.add(row(kSegmentMode, {{5, 5}, {5, 11}}));
    const std::string header = "#\tMode\tValue\tUnit\tmm / pixel\tScale from\tPicture\tPoints (pixels)\tDetails\n";
    const std::string first = "1\tSegment\t1.5\tmm\t0.5\tFile density: 72 DPI\tphoto.jpg\t(1, 1) (4, 1)\t\n";
    const std::string second = "2\tAngle\t90\t°\t0.5\tFile density: 72 DPI\tphoto.jpg\t(0, 1) (0, 0) (1, 0)\t\n";
    const std::string third = "3\tSegment\t3\tmm\t0.5\tFile density: 72 DPI\tphoto.jpg\t(5, 5) (5, 11)\t\n";

    EXPECT_EQ(tabSeparatedText(t, {2, 0}, english()), header + first + third);
    EXPECT_EQ(tabSeparatedText(t, {}, english()), header + first + second + third) << "none selected: every row";
    EXPECT_EQ(tabSeparatedText(MeasureResults{}, {}, english()), header);
    EXPECT_EQ(tabSeparatedText(t, {1}, french()),
              "#\tMode\tValeur\tUnité\tmm / pixel\tOrigine de l'échelle\tImage\tPoints (pixels)\tDétails\n"
              "2\tAngle\t90\t°\t0.5\tDensité du fichier : 72 DPI\tphoto.jpg\t(0, 1) (0, 0) (1, 0)\t\n");
}

TEST(ResultRows, CsvSeparatesFieldsAsTheLocalesSpreadsheetExpects) {
    MeasureResults t;
    Measurement r = row(kSegmentMode, {{120, 40}, {415, 212}});
    r.picture = "a \"quoted\"; name.jpg";
    r.decimalSeparator = ",";
    Scale calibrated = calibration(10, 100.5, ",");
    calibrated.mmPerPixel = densityScale(300);
    r.scaleId = t.addScale(calibrated);
    t.add(r);
    const std::string bom = "\xEF\xBB\xBF";

    // Comma decimals: ";" between fields; the fields holding ";" or quotes are quoted.
    EXPECT_EQ(csvText(t, english(), ","),
              bom + "#;Mode;Value;Unit;mm / pixel;Scale from;Picture;Points (pixels);Details\r\n"
                    "1;Segment;28,91;mm;0,0846666666666667;Manual scale: 10 mm over 100,5 pixels;"
                    "\"a \"\"quoted\"\"; name.jpg\";(120, 40) (415, 212);\r\n");

    // Point decimals: "," between fields; every field holding a comma is quoted.
    r.decimalSeparator = ".";
    r.picture = "line\nbreak.jpg";
    t.clear();
    calibrated = calibration(10, 100.5, ".");
    calibrated.mmPerPixel = 0.5;
    r.scaleId = t.addScale(calibrated);
    t.add(r);
    EXPECT_EQ(csvText(t, english(), "."),
              bom + "#,Mode,Value,Unit,mm / pixel,Scale from,Picture,Points (pixels),Details\r\n"
                    "1,Segment,170.74,mm,0.5,Manual scale: 10 mm over 100.5 pixels,\"line\nbreak.jpg\","
                    "\"(120, 40) (415, 212)\",\r\n");

    EXPECT_EQ(csvText(MeasureResults{}, french(), "."),
              bom + "#,Mode,Valeur,Unité,mm / pixel,Origine de l'échelle,Image,Points (pixels),Détails\r\n");
    EXPECT_EQ(csvFieldSeparator("٫"), ",") << "only a comma separator moves the fields to \";\"";
}

}  // namespace
}  // namespace tolvara
