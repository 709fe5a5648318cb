#pragma once
// The measurements of one picture as a file beside it: GeoJSON (RFC 7946's
// structure), which other image-analysis tools read and write too.
//
// A FeatureCollection with a member of our own,
//   "tolvara": {"version": 1, "picture": {"name": …, "width": …, "height": …}},
// and one Feature per measurement, in table order: a LineString of its points
// in picture pixels (x right, y down, origin at the top-left pixel), written as
// the integer pixel indices they are, and as properties its "kind", "number",
// "value" (the number as the table shows it in English), "unit" and "scale":
//   {"source": "file" | "default" | "typed", "dpi": N}, {"source": "none"},
//   {"source": "calibration", "calibration": K}, K the "number" of the
//   calibration's feature in the same file; a calibration also carries its
//   "knownLength" in mm. Rows whose calibration is no longer in the table
//   carry that calibration itself instead of K: {"source": "calibration",
//   "knownLength": L, "pixelDistance": D}.
// A file without our member is another tool's: its LineStrings of two points
// are segments, of more chains, under the scale in force.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "measure/measurement.h"
#include "measure/results.h"
#include "measure/scale.h"

namespace tolvara {

// The kind of a measurement of `mode` as the files name it ("segment",
// "angle", "chain", "calibration"); none for a mode without one. And back.
const char* kindOfMode(int mode);
std::optional<int> modeOfKind(const std::string& kind);
// Whether a measurement of `mode` may have `points` points.
bool fitsMode(int mode, std::size_t points);
// The GeoJSON geometry type a measurement of `mode` is written as.
const char* geometryTypeOf(int mode);

// The measures file of the picture at `picturePath`: its name with ".geojson"
// appended ("scan.tif" gives "scan.tif.geojson").
inline std::string measuresFileName(const std::string& picturePath) { return picturePath + ".geojson"; }

// The picture a file is about: its file name without its folder and its size
// in pixels.
struct MeasuredPicture {
    std::string name;
    int width = 0;
    int height = 0;
    friend bool operator==(const MeasuredPicture&, const MeasuredPicture&) = default;
};

// The rows of `results` at `indexes` (any order, repeats ignored; each one
// of its rows) in table order, as the text of a measures file of `picture`. Every row must be one the results can write the
// cells of (its numbers computed without an error), as every row of a table is.
std::string measuresFileText(const MeasureResults& results, std::vector<int> indexes,
                             const MeasuredPicture& picture);

// What a measures file gives back.
struct LoadedMeasures {
    // In the file's order, with the file's numbers; each row's scaleId indexes
    // `scales`, or is kInForceScale for the rows of another tool's file. The
    // rows' picture is left empty and their decimal separator is the one in
    // force; the calibrations' scales are written with it too.
    std::vector<Measurement> rows;
    std::vector<Scale> scales;
    // Features of kinds this program does not measure (points, polygons,
    // kinds written by a later version), skipped.
    int skipped = 0;
};
inline constexpr int kInForceScale = -1;

// Why a file was refused.
enum class MeasuresFault {
    TooLarge,        // more bytes than kMaxMeasuresFileBytes
    TooDeep,         // arrays and objects nested deeper than kMaxMeasuresNesting
    TooManyValues,   // more values than kMaxMeasuresValues
    NotJson,         // not JSON at all, or cut short
    NotGeoJson,      // no FeatureCollection with its array of features
    UnknownVersion,  // our member, of a version this program does not read
    OtherPicture,    // saved for a picture of another size
    BadFeature,      // a feature whose geometry or properties are not as they must be
    OutOfPicture,    // a point outside the picture, or a number out of range
    BadMeasurement,  // points the arithmetic refuses (an arm of zero length, a calibration over 0 pixels)
};

inline constexpr std::size_t kMaxMeasuresFileBytes = 16u << 20;
inline constexpr int kMaxMeasuresNesting = 32;
inline constexpr std::size_t kMaxMeasuresValues = 1'000'000;

class MeasuresFileError : public std::runtime_error {
public:
    // `feature`: the index of the feature at fault in "features", or -1.
    MeasuresFileError(MeasuresFault fault, int feature);
    MeasuresFault fault;
    int feature;
};

// Bounds what parsing `text` as JSON may cost, before it is parsed: its
// bytes, the nesting of its arrays and objects, and roughly its values.
// Raises MeasuresFileError (TooLarge, TooDeep, TooManyValues).
void checkJsonBounds(std::string_view text);

// The measurements of the file `text`, read for the picture `picture` (its
// name is not checked: a picture renamed with its file keeps its
// measurements). All or nothing: any fault raises MeasuresFileError. The
// input's size and nesting are bounded before it is parsed; every point must
// lie in the picture (0 ≤ x ≤ width, 0 ≤ y ≤ height), non-integer coordinates
// falling in pixel floor(c).
LoadedMeasures readMeasuresFile(std::string_view text, const MeasuredPicture& picture);

}  // namespace tolvara
