// Writes the seed corpus of the measures file reader: a file of each kind of
// measurement and scale, and another tool's collection.
//   fuzz_measures_seeds <directory>
#include <cstdio>
#include <fstream>
#include <string>

#include "measure/press.h"
#include "session/measures_file.h"

// Exit status 2 marks a wrong command line, as the other seed writers do; nothing is written then.
int main(int argc, char** argv) {
    using namespace tolvara;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    MeasureResults t;
    // Each addScale returns the id a measurement below uses to name its scale, so the three scales
    // here are registered before any measurement.
    const int file = t.addScale(Density{Scale::Source::FileDensity, 72}.scale(72));
    const int none = t.addScale(Scale::none());
    const double d = calibrationDistance({{0, 0}, {30, 40}});
    // The calibration scale is built from the same two points as the manual-scale measurement
    // added below, with a reference length of 10.
    const int calibrated = t.addScale(Scale::calibration(10, d, 10 / d));
    auto add = [&](int mode, std::vector<TPoint> points, int scaleId) {
        Measurement m;
        m.mode = mode;
        m.points = std::move(points);
        m.scaleId = scaleId;
        t.add(std::move(m));
    };
    add(kSegmentMode, {{1, 2}, {300, 400}}, file);
    add(kAngleMode, {{10, 0}, {0, 0}, {0, 10}}, none);
    add(kManualScaleMode, {{0, 0}, {30, 40}}, calibrated);
    add(kSegmentsMode, {{0, 0}, {5, 5}, {640, 480}}, calibrated);
    const MeasuredPicture picture{"seed.jpg", 640, 480};
    // The brace list chooses which measurements are written: own.geojson gets all four,
    // partial.geojson only the last.
    std::ofstream(dir + "/own.geojson") << measuresFileText(t, {0, 1, 2, 3}, picture);
    std::ofstream(dir + "/partial.geojson") << measuresFileText(t, {3}, picture);
    // A collection in another tool's shape: a named LineString, a Point whose properties are null,
    // and a Polygon with no properties member.
    std::ofstream(dir + "/foreign.geojson") << R"({"type":"FeatureCollection","features":[
{"type":"Feature","geometry":{"type":"LineString","coordinates":[[1.5,2.5],[3,4]]},"properties":{"name":"a"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[1,1]},"properties":null},
{"type":"Feature","geometry":{"type":"Polygon","coordinates":[[[0,0],[9,0],[9,9],[0,0]]]}}]})";
    return 0;
}
