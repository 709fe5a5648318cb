// The session's side of the measures files, without any control: the rows a
// file gives back join the table numbered on, under their own scales or the
// scale in force, count as saved, are not given twice; a recovered table
// takes the table's place, unsaved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/measure_session.h"
#include "support/jpeg_writer.h"
#include "ui/form/language.h"

namespace tolvara {
namespace {

const ResultsTexts& english() { return captionsFor(1).results; }

class MeasuresKeeping : public ::testing::Test {
protected:
    void SetUp() override {
        s.activate();
        s.showLanguage();
    }
    // Shows a 300 x 200 JPEG stating 72 DPI, as the window's opening does.
    void open(const std::string& name) {
        testing::JpegRecipe recipe;
        recipe.width = 300;
        recipe.height = 200;
        recipe.densityUnit = 1;
        recipe.xDensity = recipe.yDensity = 72;
        path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(recipe));
        Picture picture;
        (void)picture.loadFromFile(path);
        Bitmap pixels = picture.decode();
        s.openFile(std::move(picture));
        s.fileDensityShown(72);
        s.showPicture(path, std::move(pixels));
        s.resetForPicture(72);
    }
    void segment(TPoint a, TPoint b) {
        if (s.mode() != kSegmentMode) s.chooseMode(kSegmentMode);
        (void)s.press(100, 10, a.X, a.Y);
        (void)s.press(100, 10, b.X, b.Y);
    }
    std::vector<int> numbers() const {
        std::vector<int> n;
        for (const Measurement& row : s.results().rows) n.push_back(row.number);
        return n;
    }
    std::string value(std::size_t row) const { return s.results().cells(s.results().rows.at(row), english())[2]; }

    testing::TempDir dir;
    MeasureSession s;
    std::string path;
};

// What a file of ours gives: a segment and a chain under a typed 254 DPI
// (0.1 mm a pixel), numbered 7 and 9 there.
LoadedMeasures aFilesRows() {
    LoadedMeasures loaded;
    loaded.scales.push_back(Density{Scale::Source::TypedDensity, 254}.scale(254));
    Measurement a;
    a.mode = kSegmentMode;
    a.number = 7;
    a.points = {{0, 0}, {30, 40}};
    Measurement b = a;
    b.mode = kSegmentsMode;
    b.number = 9;
    b.points = {{0, 0}, {0, 100}, {100, 100}};
    loaded.rows = {a, b};
    return loaded;
}

TEST_F(MeasuresKeeping, AFilesRowsJoinTheTableNumberedOnUnderTheirScale) {
    open("scan.jpg");
    segment({0, 0}, {72, 0});
    ASSERT_EQ(numbers(), (std::vector<int>{1}));
    ASSERT_TRUE(s.measurementsAtRisk());
    s.addLoaded(aFilesRows());
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(value(1), "5");
    EXPECT_EQ(value(2), "20");
    EXPECT_EQ(s.results().rows[1].scaleId, s.results().rows[2].scaleId);
    EXPECT_EQ(s.results().rows[1].picture, "scan.jpg");
    EXPECT_EQ(s.rowsOf(path), (std::vector<int>{0, 1, 2}));
    // The scale in force is still the picture's: the next row is under it.
    segment({0, 0}, {0, 72});
    EXPECT_EQ(value(3), "25.4");
    EXPECT_EQ(s.results().scaleOf(s.results().rows[3]).source, Scale::Source::FileDensity);

    // The loaded rows count as saved; the others do not.
    s.deleteMeasurements({0, 3});
    EXPECT_FALSE(s.measurementsAtRisk());
    // They are in the table: the picture opened again does not load them twice.
    EXPECT_TRUE(s.measuresInTable(path));
    s.deleteMeasurements({0});
    EXPECT_TRUE(s.measuresInTable(path)) << "one is left";
    s.clearMeasurements();
    EXPECT_FALSE(s.measuresInTable(path));
}

TEST_F(MeasuresKeeping, AnotherToolsRowsTakeTheScaleInForceAndDoNotContinueAChain) {
    open("scan.jpg");
    s.chooseMode(kSegmentsMode);
    (void)s.press(100, 10, 0, 0);
    (void)s.press(100, 10, 72, 0);
    LoadedMeasures foreign = aFilesRows();
    foreign.scales.clear();
    for (Measurement& row : foreign.rows) row.scaleId = kInForceScale;
    s.addLoaded(foreign);
    ASSERT_EQ(numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(value(1), "17.64");  // 50 pixels at 72 DPI
    EXPECT_EQ(s.results().rows[1].scaleId, s.results().rows[0].scaleId);
    // The chain goes on from its point, as a new row: not into a file's row.
    (void)s.press(100, 10, 72, 72);
    ASSERT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s.results().rows[2].points.size(), 3u);
}

TEST_F(MeasuresKeeping, ARecoveredTableTakesThePlaceOfTheTableUnsaved) {
    open("a.jpg");
    segment({0, 0}, {72, 0});
    open("b.jpg");
    segment({0, 0}, {0, 72});
    const RecoveredSession kept = s.recoverable();
    EXPECT_EQ(kept.pictureOnDisplay, path);
    EXPECT_EQ(kept.pictures.size(), 2u);
    EXPECT_EQ(kept.pictures.at(path), (MeasuredPicture{"b.jpg", 300, 200}));

    MeasureSession next;
    next.activate();
    next.restoreRecovered(kept);
    EXPECT_EQ(next.results(), kept.results);
    EXPECT_TRUE(next.measurementsAtRisk());
    EXPECT_TRUE(next.measuresInTable(path)) << "b.jpg's rows are not loaded again from its file";
    EXPECT_EQ(next.picturesShown(), kept.pictures);
    EXPECT_EQ(next.recoverable().results, kept.results);
}

}  // namespace
}  // namespace tolvara
