// The measures file: every kind and every scale there and back under two
// locales, its exact structure, another tool's file, and the files refused.
#include <gtest/gtest.h>

#include <cmath>

#include <clocale>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/decimal_separator.h"
#include "measure/press.h"
#include "session/measures_file.h"
#include "ui/form/language.h"

namespace tolvara {
namespace {

using nlohmann::json;

const ResultsTexts& english() { return captionsFor(1).results; }

const MeasuredPicture kPicture{"scan.tif", 640, 480};

Scale density(Scale::Source source, int dpi) { return Density{source, dpi}.scale(dpi); }

// A calibration of `knownLength` mm between `a` and `b`, as a press makes it.
Scale calibrationBetween(int knownLength, TPoint a, TPoint b, LengthUnit unit = LengthUnit::Millimetre) {
    const double d = calibrationDistance({a, b});
    return Scale::calibration(knownLength, d,
                              static_cast<double>(knownLength * mmPerUnit(unit) / static_cast<long double>(d)), unit);
}

// Appends a row of `mode` over `points` under the scale of id `scaleId`.
void addRow(MeasureResults& t, int mode, std::vector<TPoint> points, int scaleId) {
    Measurement m;
    m.mode = mode;
    m.points = std::move(points);
    m.picture = kPicture.name;
    m.scaleId = scaleId;
    m.decimalSeparator = decimalSeparator();
    t.add(std::move(m));
}

// Every kind under every scale source, as a session of the window makes them:
// rows under one scale share its id, the calibration's row is under the scale
// it made, and a calibration whose row was deleted still scales its rows.
MeasureResults everyKindAndScale() {
    MeasureResults t;
    const int file = t.addScale(density(Scale::Source::FileDensity, 72));
    const int byDefault = t.addScale(density(Scale::Source::DefaultDensity, 300));
    const int typed = t.addScale(density(Scale::Source::TypedDensity, 150));
    const int none = t.addScale(Scale::none());
    const int calibrated = t.addScale(calibrationBetween(25, {10, 10}, {110, 60}));
    const int orphan = t.addScale(calibrationBetween(7, {0, 0}, {3, 4}));
    addRow(t, kSegmentMode, {{5, 6}, {405, 306}}, file);
    addRow(t, kAngleMode, {{100, 0}, {0, 0}, {0, 100}}, byDefault);
    addRow(t, kSegmentsMode, {{0, 0}, {30, 40}, {30, 140}, {639, 479}}, typed);
    addRow(t, kSegmentMode, {{1, 1}, {2, 2}}, none);
    addRow(t, kManualScaleMode, {{10, 10}, {110, 60}}, calibrated);
    addRow(t, kSegmentMode, {{10, 10}, {110, 60}}, calibrated);
    addRow(t, kSegmentsMode, {{0, 0}, {640, 480}, {0, 480}}, calibrated);
    addRow(t, kAngleMode, {{3, 3}, {4, 4}, {5, 3}}, calibrated);
    addRow(t, kSegmentMode, {{0, 0}, {0, 480}}, file);
    // The calibration of this scale was made and then deleted.
    addRow(t, kManualScaleMode, {{0, 0}, {3, 4}}, orphan);
    addRow(t, kSegmentMode, {{0, 0}, {6, 8}}, orphan);
    t.remove({9});
    // The outline, the count and the circle, after the others.
    addRow(t, kAreaMode, {{100, 50}, {500, 50}, {500, 350}, {100, 350}}, file);
    addRow(t, kCountMode, {{7, 7}}, none);
    addRow(t, kCountMode, {{1, 2}, {3, 4}, {639, 479}}, typed);
    addRow(t, kCircleMode, {{300, 200}, {400, 300}, {300, 400}}, calibrated);
    // Calibrations whose known length was typed in centimetres, one of them deleted.
    const int inCm = t.addScale(calibrationBetween(2, {0, 0}, {0, 100}, LengthUnit::Centimetre));
    const int orphanInCm = t.addScale(calibrationBetween(3, {0, 0}, {30, 40}, LengthUnit::Centimetre));
    addRow(t, kManualScaleMode, {{0, 0}, {0, 100}}, inCm);
    addRow(t, kSegmentMode, {{0, 0}, {300, 400}}, inCm);
    addRow(t, kManualScaleMode, {{0, 0}, {30, 40}}, orphanInCm);
    addRow(t, kSegmentMode, {{0, 0}, {60, 80}}, orphanInCm);
    t.remove({16});
    return t;
}

std::vector<int> allRows(const MeasureResults& t) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < t.rows.size(); ++i) rows.push_back(static_cast<int>(i));
    return rows;
}

class UnderLocale : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        // A missing locale is a failure, not a skip: scripts/test.sh builds it.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam().first), nullptr) << GetParam().first << " is not installed";
        setDecimalSeparator(GetParam().second);
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        setDecimalSeparator(".");
    }

private:
    std::string saved_;
};

TEST_P(UnderLocale, EveryKindAndScaleComesBackEqual) {
    const MeasureResults made = everyKindAndScale();
    const std::string text = measuresFileText(made, allRows(made), kPicture);
    const LoadedMeasures loaded = readMeasuresFile(text, kPicture);

    EXPECT_EQ(loaded.skipped, 0);
    ASSERT_EQ(loaded.rows.size(), made.rows.size());
    MeasureResults back;
    back.scales = loaded.scales;
    for (std::size_t i = 0; i < made.rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        Measurement row = loaded.rows[i];
        ASSERT_GE(row.scaleId, 0);
        EXPECT_EQ(made.scaleOf(made.rows[i]), back.scaleOf(row));
        // The picture is the session's to say; everything else is the row's.
        row.picture = made.rows[i].picture;
        EXPECT_EQ(back.cells(row, english()), made.cells(made.rows[i], english()));
        row.scaleId = made.rows[i].scaleId;
        EXPECT_EQ(row, made.rows[i]);
    }
    // Rows measured under one scale are again under one: a change of it moves them together.
    EXPECT_EQ(loaded.rows[4].scaleId, loaded.rows[5].scaleId);
    EXPECT_EQ(loaded.rows[5].scaleId, loaded.rows[7].scaleId);
    EXPECT_EQ(loaded.rows[0].scaleId, loaded.rows[8].scaleId);
    EXPECT_NE(loaded.rows[0].scaleId, loaded.rows[1].scaleId);

    // The values are written in English whatever the locale: a point, never a comma.
    const json doc = json::parse(text);
    for (const json& feature : doc["features"]) {
        const std::string value = feature["properties"]["value"];
        EXPECT_EQ(value.find(','), std::string::npos) << value;
    }
    EXPECT_EQ(doc["features"][0]["properties"]["value"], "176.39");

    // An outline is a polygon whose ring closes, a count a set of points, a
    // circle a polygon of 72 points round it with its three points beside.
    const json& area = doc["features"][10];
    EXPECT_EQ(area["geometry"]["type"], "Polygon");
    EXPECT_EQ(area["geometry"]["coordinates"], json::parse("[[[100,50],[500,50],[500,350],[100,350],[100,50]]]"));
    EXPECT_EQ(area["properties"]["kind"], "area");
    EXPECT_EQ(area["properties"]["unit"], "mm²");
    EXPECT_EQ(doc["features"][11]["geometry"]["type"], "MultiPoint");
    EXPECT_EQ(doc["features"][11]["geometry"]["coordinates"], json::parse("[[7,7]]"));
    EXPECT_EQ(doc["features"][11]["properties"]["value"], "1");
    const json& circle = doc["features"][13];
    EXPECT_EQ(circle["geometry"]["type"], "Polygon");
    const json& ring = circle["geometry"]["coordinates"][0];
    ASSERT_EQ(ring.size(), 73u) << "72 points, the first again";
    EXPECT_EQ(ring.front(), ring.back());
    for (const json& p : ring)
        EXPECT_NEAR(std::hypot(p[0].get<double>() - 300, p[1].get<double>() - 300), 100, 1e-9);
    EXPECT_EQ(circle["properties"]["points"], json::parse("[[300,200],[400,300],[300,400]]"));
    // 2 cm over 100 pixels: 300 x 400 pixels measure 100 mm.
    EXPECT_EQ(doc["features"][15]["properties"]["value"], "100");
    EXPECT_EQ(doc["features"][14]["properties"]["knownLengthUnit"], "cm");
    EXPECT_FALSE(doc["features"][4]["properties"].contains("knownLengthUnit")) << "millimetres need no name";
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale,
                         ::testing::Values(std::pair{"C.UTF-8", "."}, std::pair{"fr_FR.UTF-8", ","}),
                         [](const auto& info) { return std::string(info.param.first[0] == 'C' ? "C" : "fr_FR"); });

// The file's structure for one measurement of each kind, as another tool
// reads it: every member in its place, the numbers as JSON numbers.
TEST(MeasuresFile, HasTheStructureOfOneFeaturePerMeasurement) {
    MeasureResults t;
    t.nextNumber = 4;
    const int dpi = t.addScale(density(Scale::Source::FileDensity, 254));
    const int calibrated = t.addScale(calibrationBetween(10, {0, 0}, {0, 50}));
    addRow(t, kSegmentMode, {{0, 0}, {30, 40}}, dpi);
    addRow(t, kAngleMode, {{10, 0}, {0, 0}, {0, 10}}, dpi);
    addRow(t, kManualScaleMode, {{0, 0}, {0, 50}}, calibrated);
    addRow(t, kSegmentsMode, {{0, 0}, {0, 5}, {12, 10}}, calibrated);
    const json expected = json::parse(R"({
      "type": "FeatureCollection",
      "tolvara": {"version": 1, "picture": {"name": "scan.tif", "width": 640, "height": 480}},
      "features": [
        {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0, 0], [30, 40]]},
         "properties": {"kind": "segment", "number": 4, "value": "5", "unit": "mm",
                        "scale": {"source": "file", "dpi": 254}}},
        {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[10, 0], [0, 0], [0, 10]]},
         "properties": {"kind": "angle", "number": 5, "value": "90", "unit": "°",
                        "scale": {"source": "file", "dpi": 254}}},
        {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0, 0], [0, 50]]},
         "properties": {"kind": "calibration", "number": 6, "value": "5", "unit": "pixels / mm",
                        "scale": {"source": "calibration", "calibration": 6}, "knownLength": 10}},
        {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0, 0], [0, 5], [12, 10]]},
         "properties": {"kind": "chain", "number": 7, "value": "3.6", "unit": "mm",
                        "scale": {"source": "calibration", "calibration": 6}}}
      ]
    })");
    const std::string text = measuresFileText(t, allRows(t), kPicture);
    const json written = json::parse(text);
    EXPECT_EQ(written, expected) << text;
    // Every coordinate an integer, as the pixel indices the points are.
    for (const json& feature : written["features"])
        for (const json& position : feature["geometry"]["coordinates"]) {
            EXPECT_TRUE(position[0].is_number_integer());
            EXPECT_TRUE(position[1].is_number_integer());
        }
    // Only the rows asked for, in table order.
    const json some = json::parse(measuresFileText(t, {3, 1}, kPicture));
    ASSERT_EQ(some["features"].size(), 2u);
    EXPECT_EQ(some["features"][0]["properties"]["number"], 5);
    // The chain's calibration is not among them: it carries the calibration itself.
    EXPECT_EQ(some["features"][1]["properties"]["scale"]["knownLength"], 10);
    EXPECT_EQ(some["features"][1]["properties"]["scale"]["pixelDistance"], 50.0);
}

// A picture name that is not UTF-8 (a Linux file name may be any bytes) still
// gives a file a JSON reader takes.
TEST(MeasuresFile, WritesAPictureNameOfAnyBytes) {
    MeasureResults t;
    addRow(t, kSegmentMode, {{0, 0}, {1, 1}}, t.addScale(Scale::none()));
    const std::string text = measuresFileText(t, {0}, {"sc\xe9n\xff.jpg", 640, 480});
    const json doc = json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(readMeasuresFile(text, kPicture).rows.size(), 1u);
}

// Another tool's collection: its lines become segments and chains under the
// scale in force; points, multipoints and polygons are skipped and counted;
// its properties are ignored; fractional coordinates fall in their pixel.
TEST(MeasuresFile, ReadsAnotherToolsLines) {
    const std::string foreign = R"({
      "type": "FeatureCollection",
      "name": "annotations", "crs": null,
      "features": [
        {"type": "Feature", "id": "a1", "geometry": {"type": "LineString", "coordinates": [[10.75, 20.2], [30.0, 40.999]]},
         "properties": {"classification": {"name": "scratch", "color": [255, 0, 0]}, "number": "x"}},
        {"type": "Feature", "geometry": {"type": "Point", "coordinates": [5, 5]}, "properties": null},
        {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0, 0, 7], [1.5, 2.5, 7], [3, 4, 7]]},
         "properties": {}},
        {"type": "Feature", "geometry": {"type": "MultiPoint", "coordinates": [[1, 1], [2, 2]]}, "properties": {}},
        {"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [9, 0], [9, 9], [0, 0]]]},
         "properties": {"kind": "segment"}},
        {"type": "Feature", "geometry": null, "properties": {}}
      ]
    })";
    const LoadedMeasures loaded = readMeasuresFile(foreign, kPicture);
    ASSERT_EQ(loaded.rows.size(), 2u);
    EXPECT_EQ(loaded.skipped, 4);
    EXPECT_TRUE(loaded.scales.empty());
    EXPECT_EQ(loaded.rows[0].mode, kSegmentMode);
    EXPECT_EQ(loaded.rows[0].points, (std::vector<TPoint>{{10, 20}, {30, 40}}));
    EXPECT_EQ(loaded.rows[1].mode, kSegmentsMode);
    EXPECT_EQ(loaded.rows[1].points, (std::vector<TPoint>{{0, 0}, {1, 2}, {3, 4}}));
    for (const Measurement& row : loaded.rows) EXPECT_EQ(row.scaleId, kInForceScale);
}

// A file of a later version with a kind of its own: the kinds known are read,
// the others skipped and counted.
TEST(MeasuresFile, SkipsKindsItDoesNotMeasure) {
    const std::string text = R"({"type": "FeatureCollection",
      "tolvara": {"version": 1, "picture": {"name": "scan.tif", "width": 640, "height": 480}},
      "features": [
        {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0, 0], [3, 4]]},
         "properties": {"kind": "ruler", "number": 1, "scale": {"source": "none"}}},
        {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0, 0], [3, 4]]},
         "properties": {"kind": "segment", "number": 2, "scale": {"source": "none"}}}]})";
    const LoadedMeasures loaded = readMeasuresFile(text, kPicture);
    EXPECT_EQ(loaded.skipped, 1);
    ASSERT_EQ(loaded.rows.size(), 1u);
    EXPECT_EQ(loaded.rows[0].number, 2);
}

// A small file of our own, which the bad files below alter.
std::string smallFile() {
    MeasureResults t;
    const int calibrated = t.addScale(calibrationBetween(10, {0, 0}, {0, 50}));
    addRow(t, kManualScaleMode, {{0, 0}, {0, 50}}, calibrated);
    addRow(t, kAngleMode, {{10, 0}, {0, 0}, {0, 10}}, calibrated);
    return measuresFileText(t, allRows(t), kPicture);
}

// `smallFile()` with its first `from` replaced by `to`.
std::string altered(const std::string& from, const std::string& to) {
    std::string text = smallFile();
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

std::string lineOfPoints(std::size_t points) {
    std::string coordinates = repeated("[1,1],", points);
    coordinates.pop_back();
    return R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"LineString","coordinates":[)" +
           coordinates + "]}}]}";
}

struct BadFile {
    const char* name;
    std::string text;
    MeasuresFault fault;
};

TEST(MeasuresFile, RefusesBadFilesWithTheirReason) {
    const std::vector<BadFile> cases = {
        {"empty", "", MeasuresFault::NotJson},
        {"a picture's bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), MeasuresFault::NotJson},
        {"text", "segment 1: 0 0 10 10", MeasuresFault::NotJson},
        {"NaN", altered("[\n            10,", "[\n            NaN,"), MeasuresFault::NotJson},
        {"a JSON array", "[1, 2]", MeasuresFault::NotGeoJson},
        {"a bare feature", R"({"type": "Feature", "geometry": null})", MeasuresFault::NotGeoJson},
        {"features not an array", R"({"type": "FeatureCollection", "features": {}})", MeasuresFault::NotGeoJson},
        {"version 2", altered("\"version\": 1", "\"version\": 2"), MeasuresFault::UnknownVersion},
        {"version as text", altered("\"version\": 1", "\"version\": \"1\""), MeasuresFault::UnknownVersion},
        {"another width", altered("\"width\": 640", "\"width\": 641"), MeasuresFault::OtherPicture},
        {"another height", altered("\"height\": 480", "\"height\": 48"), MeasuresFault::OtherPicture},
        {"no size", altered("\"width\": 640", "\"wide\": 640"), MeasuresFault::OtherPicture},
        {"a feature not an object", altered("\"features\": [", "\"features\": [7, "), MeasuresFault::BadFeature},
        {"a coordinate as text", altered("[\n            10,", "[\n            \"10\","), MeasuresFault::BadFeature},
        {"a position of one number", altered("[\n            10,\n            0\n          ]", "[10]"),
         MeasuresFault::BadFeature},
        {"a line of one point", lineOfPoints(1), MeasuresFault::BadFeature},
        {"an angle of two points", altered("[\n            10,\n            0\n          ],", ""),
         MeasuresFault::BadFeature},
        {"a kind in another geometry", altered("\"LineString\"", "\"MultiPoint\""), MeasuresFault::BadFeature},
        {"kind as a number", altered("\"kind\": \"angle\"", "\"kind\": 2"), MeasuresFault::BadFeature},
        {"number as text", altered("\"number\": 2", "\"number\": \"2\""), MeasuresFault::BadFeature},
        {"a fractional number", altered("\"number\": 2", "\"number\": 2.5"), MeasuresFault::BadFeature},
        {"a number twice", altered("\"number\": 2", "\"number\": 1"), MeasuresFault::BadFeature},
        {"no scale", altered("\"scale\"", "\"scales\""), MeasuresFault::BadFeature},
        {"an unknown scale source", altered("\"source\": \"calibration\"", "\"source\": \"guess\""),
         MeasuresFault::BadFeature},
        {"a missing calibration", altered("\"calibration\": 1", "\"calibration\": 9"), MeasuresFault::BadFeature},
        {"a known length of 0", altered("\"knownLength\": 10", "\"knownLength\": 0"), MeasuresFault::BadFeature},
        {"a huge known length", altered("\"knownLength\": 10", "\"knownLength\": 1e300"), MeasuresFault::BadFeature},
        {"a negative coordinate", altered("[\n            10,", "[\n            -1,"), MeasuresFault::OutOfPicture},
        {"a coordinate beyond the picture", altered("[\n            10,", "[\n            641,"),
         MeasuresFault::OutOfPicture},
        {"a huge coordinate", altered("[\n            10,", "[\n            1e300,"), MeasuresFault::OutOfPicture},
        // The parser itself refuses a number beyond a double.
        {"an infinite coordinate", altered("[\n            10,", "[\n            1e400,"), MeasuresFault::NotJson},
        {"an arm of zero length", altered("[\n            10,\n            0\n          ]", "[0, 0]"),
         MeasuresFault::BadMeasurement},
        {"a calibration over 0 pixels", altered("[\n            0,\n            50\n          ]", "[0, 0]"),
         MeasuresFault::BadMeasurement},
        {"deep nesting", repeated("[", 100000) + repeated("]", 100000), MeasuresFault::TooDeep},
        {"deep nesting in a property",
         altered("\"kind\": \"angle\"", "\"kind\": \"angle\", \"x\": " + repeated("{\"a\":", 40) + "1" + repeated("}", 40)),
         MeasuresFault::TooDeep},
        {"a million points", lineOfPoints(1'000'000), MeasuresFault::TooManyValues},
        {"too many bytes", smallFile() + std::string(kMaxMeasuresFileBytes, ' '), MeasuresFault::TooLarge},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)readMeasuresFile(c.text, kPicture);
            ADD_FAILURE() << "read";
        } catch (const MeasuresFileError& e) {
            EXPECT_EQ(e.fault, c.fault) << e.what();
        }
    }
}

// Brackets and quotes inside strings do not count as nesting.
TEST(MeasuresFile, CountsNestingOutsideStringsOnly) {
    const std::string text = altered("\"kind\": \"angle\"", "\"kind\": \"angle\", \"note\": \"" +
                                                                repeated("[{\\\"", 100) + "\"");
    EXPECT_EQ(readMeasuresFile(text, kPicture).rows.size(), 2u);
}

// A file cut short at any byte is refused: never a part of it loaded.
TEST(MeasuresFile, RefusesTheFileCutAtEveryByte) {
    const std::string text = smallFile();
    ASSERT_EQ(readMeasuresFile(text, kPicture).rows.size(), 2u);
    const std::size_t end = text.rfind('}');
    for (std::size_t size = 0; size <= end; ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW((void)readMeasuresFile(text.substr(0, size), kPicture), MeasuresFileError);
    }
}

}  // namespace
}  // namespace tolvara
