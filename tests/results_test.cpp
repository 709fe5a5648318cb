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

ResultRow row(int mode, std::string value, std::vector<TPoint> points = {{1, 2}, {3, 4}}) {
    ResultRow r;
    r.mode = mode;
    r.value = std::move(value);
    r.scale = "0.5";
    r.scaleSource = fileDensity(72);
    r.picture = "photo.jpg";
    r.points = std::move(points);
    return r;
}

std::vector<int> numbers(const MeasureResults& t) {
    std::vector<int> n;
    for (const ResultRow& r : t.rows) n.push_back(r.number);
    return n;
}

TEST(ResultRows, RowsAreNumberedFromOneAndKeepTheirNumbersThroughDeletion) {
    MeasureResults t;
    for (int i = 0; i < 5; ++i) t.add(row(kSegmentMode, std::to_string(i)));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3, 4, 5}));

    t.remove({3, 1, 3, 17, -1});  // any order, repeats and strays ignored
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(t.rows[1].value, "2");
    t.add(row(kAngleMode, "90"));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 3, 5, 6})) << "a removed number is not given again";

    t.clear();
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.add(row(kSegmentMode, "1")), 1) << "a cleared table numbers from 1";
}

TEST(ResultRows, TheChainUpdatesItsOwnRowUntilItEnds) {
    MeasureResults t;
    t.add(row(kSegmentMode, "10"));
    t.setChain(row(kSegmentsMode, "5", {{0, 0}, {3, 4}}));
    t.setChain(row(kSegmentsMode, "11", {{0, 0}, {3, 4}, {3, 10}}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1].number, 2);
    EXPECT_EQ(t.rows[1].value, "11");
    EXPECT_EQ(t.rows[1].points.size(), 3u);

    // Another row in between does not detach the chain from its row.
    t.add(row(kAngleMode, "45"));
    t.setChain(row(kSegmentsMode, "12"));
    EXPECT_EQ(t.rows[1].value, "12");
    EXPECT_EQ(t.rows.size(), 3u);

    t.endChain();
    t.setChain(row(kSegmentsMode, "3"));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t.rows[1].value, "12") << "the ended chain keeps its last total";

    // The chain's row deleted by the user: its next total is a new row.
    t.remove({3});
    t.setChain(row(kSegmentsMode, "4"));
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3, 5}));
}

TEST(ResultRows, ACopyOfTheTableIsAnIndependentSnapshot) {
    MeasureResults t;
    t.setChain(row(kSegmentsMode, "5"));
    const MeasureResults before = t;
    t.setChain(row(kSegmentsMode, "8"));
    t.add(row(kAngleMode, "30"));
    t = before;
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].value, "5");
    t.setChain(row(kSegmentsMode, "9"));
    EXPECT_EQ(numbers(t), (std::vector<int>{1})) << "the restored chain row goes on being updated";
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
    ResultRow r = row(kManualScaleMode, "10", {{120, 40}, {415, 212}});
    r.number = 7;
    EXPECT_EQ(resultCells(r, english()),
              (std::vector<std::string>{"7", "Manual scale", "10", "pixels / mm", "0.5", "File density: 72 DPI",
                                        "photo.jpg", "(120, 40) (415, 212)"}));
    EXPECT_EQ(resultCells(r, french())[1], "Echelle manuelle");
    EXPECT_EQ(resultCells(row(kAngleMode, "90"), english())[3], "°");
    EXPECT_EQ(resultCells(row(kSegmentsMode, "90"), english())[3], "mm");
    EXPECT_EQ(pointsText({}), "");
}

TEST(ResultRows, CopyTextHasTheHeaderThenTheChosenRowsInTableOrder) {
    MeasureResults t;
    t.add(row(kSegmentMode, "1.5", {{1, 1}, {2, 2}}));
    t.add(row(kAngleMode, "90", {{0, 1}, {0, 0}, {1, 0}}));
    t.add(row(kSegmentMode, "3", {{5, 5}}));
    const std::string header = "#\tMode\tValue\tUnit\tmm / pixel\tScale from\tPicture\tPoints (pixels)\n";
    const std::string first = "1\tSegment\t1.5\tmm\t0.5\tFile density: 72 DPI\tphoto.jpg\t(1, 1) (2, 2)\n";
    const std::string second = "2\tAngle\t90\t°\t0.5\tFile density: 72 DPI\tphoto.jpg\t(0, 1) (0, 0) (1, 0)\n";
    const std::string third = "3\tSegment\t3\tmm\t0.5\tFile density: 72 DPI\tphoto.jpg\t(5, 5)\n";

    EXPECT_EQ(tabSeparatedText(t, {2, 0}, english()), header + first + third);
    EXPECT_EQ(tabSeparatedText(t, {}, english()), header + first + second + third) << "none selected: every row";
    EXPECT_EQ(tabSeparatedText(MeasureResults{}, {}, english()), header);
    EXPECT_EQ(tabSeparatedText(t, {1}, french()),
              "#\tMode\tValeur\tUnité\tmm / pixel\tOrigine de l'échelle\tImage\tPoints (pixels)\n"
              "2\tAngle\t90\t°\t0.5\tDensité du fichier : 72 DPI\tphoto.jpg\t(0, 1) (0, 0) (1, 0)\n");
}

TEST(ResultRows, CsvSeparatesFieldsAsTheLocalesSpreadsheetExpects) {
    MeasureResults t;
    ResultRow r = row(kSegmentMode, "", {{120, 40}, {415, 212}});
    r.picture = "a \"quoted\"; name.jpg";
    r.value = "12,35";
    r.scale = "0,0846666666666667";
    r.scaleSource = calibration(10, 100.5, ",");
    t.add(r);
    const std::string bom = "\xEF\xBB\xBF";

    // Comma decimals: ";" between fields; the fields holding ";" or quotes are quoted.
    EXPECT_EQ(csvText(t, english(), ","),
              bom + "#;Mode;Value;Unit;mm / pixel;Scale from;Picture;Points (pixels)\r\n"
                    "1;Segment;12,35;mm;0,0846666666666667;Manual scale: 10 mm over 100,5 pixels;"
                    "\"a \"\"quoted\"\"; name.jpg\";(120, 40) (415, 212)\r\n");

    // Point decimals: "," between fields; every field holding a comma is quoted.
    r.value = "12.35";
    r.scale = "0.5";
    r.scaleSource = calibration(10, 100.5, ".");
    r.picture = "line\nbreak.jpg";
    t.clear();
    t.add(r);
    EXPECT_EQ(csvText(t, english(), "."),
              bom + "#,Mode,Value,Unit,mm / pixel,Scale from,Picture,Points (pixels)\r\n"
                    "1,Segment,12.35,mm,0.5,Manual scale: 10 mm over 100.5 pixels,\"line\nbreak.jpg\","
                    "\"(120, 40) (415, 212)\"\r\n");

    EXPECT_EQ(csvText(MeasureResults{}, french(), "."),
              bom + "#,Mode,Valeur,Unité,mm / pixel,Origine de l'échelle,Image,Points (pixels)\r\n");
    EXPECT_EQ(csvFieldSeparator("٫"), ",") << "only a comma separator moves the fields to \";\"";
}

}  // namespace
}  // namespace tolvara
