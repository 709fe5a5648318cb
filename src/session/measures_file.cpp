/*
 * Turns chosen rows of a measurement table into the text of a GeoJSON FeatureCollection, and reads
 * such text back into rows and the scales they use. Writing sorts and deduplicates the row
 * indexes, builds each row's geometry with featureCoordinates and its properties, among them a
 * scale member from scaleMember, and dumps the whole under a "tolvara" member. Reading bounds the
 * raw text with checkJsonBounds, parses it without exceptions, checks the collection and its own
 * member, then turns each feature into a row or skips it. Scales are resolved only once every
 * feature is read, since a row may name a calibration that comes later. A last pass computes every
 * row's value, so an arithmetic failure refuses the whole file.
 */
#include "session/measures_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/decimal_separator.h"
#include "common/errors.h"
#include "common/extended.h"
#include "measure/circle.h"
#include "measure/press.h"
#include "measure/state.h"

namespace tolvara {

namespace {

using nlohmann::json;
// Written in the order a reader expects to find them: "type" first.
using ordered_json = nlohmann::ordered_json;

// Written as the own member's "version"; on reading, any other value, or a non-integer such as
// 1.0, is refused as UnknownVersion.
constexpr int kFileVersion = 1;
// The largest DPI or known length read back: far beyond what a field takes,
// and far from an overflow of the arithmetic.
constexpr int kMaxFileInteger = 1'000'000;

// The message text MeasuresFileError starts with; the empty string after the switch is reached
// only for a value outside the enumerators.
const char* faultText(MeasuresFault fault) {
    switch (fault) {
        case MeasuresFault::TooLarge: return "file too large";
        case MeasuresFault::TooDeep: return "nested too deep";
        case MeasuresFault::TooManyValues: return "too many values";
        case MeasuresFault::NotJson: return "not JSON";
        case MeasuresFault::NotGeoJson: return "not a GeoJSON FeatureCollection";
        case MeasuresFault::UnknownVersion: return "unknown version";
        case MeasuresFault::OtherPicture: return "saved for a picture of another size";
        case MeasuresFault::BadFeature: return "malformed feature";
        case MeasuresFault::OutOfPicture: return "point outside the picture";
        case MeasuresFault::BadMeasurement: return "measurement that cannot be computed";
    }
    return "";
}

// Names the three density sources with the very strings resolveScales maps back to them; nullptr
// for any other source.
const char* densitySourceName(Scale::Source source) {
    switch (source) {
        case Scale::Source::FileDensity: return "file";
        case Scale::Source::DefaultDensity: return "default";
        case Scale::Source::TypedDensity: return "typed";
        default: return nullptr;
    }
}

// The scale member of `row`, among the rows at `indexes` that go in the file.
ordered_json scaleMember(const MeasureResults& results, const std::vector<int>& indexes, const Measurement& row) {
    const Scale& scale = results.scaleOf(row);
    // A density scale is written as its source and dpi, which the reader keys as e.g. "file:300",
    // so rows of one density share one scale again.
    if (scale.isDensity()) return {{"source", densitySourceName(scale.source)}, {"dpi", scale.dpi}};
    // Any other non-calibration source is written as "none", and read back as Scale::none().
    if (scale.source != Scale::Source::Calibration) return {{"source", "none"}};
    // The calibration that made the scale is the calibration row measured under it.
    for (int i : indexes) {
        const Measurement& other = results.rows[static_cast<std::size_t>(i)];
        if (other.mode == kManualScaleMode && other.scaleId == row.scaleId)
            return {{"source", "calibration"}, {"calibration", other.number}};
    }
    // No calibration row of this scale is in the file: the calibration's own numbers go in
    // instead, with its unit only when not millimetres, the unit knownLengthUnitOf assumes when it
    // is absent.
    ordered_json over = {
        {"source", "calibration"}, {"knownLength", scale.knownLength}, {"pixelDistance", scale.pixelDistance}};
    if (scale.knownLengthUnit != LengthUnit::Millimetre)
        over["knownLengthUnit"] = std::string(unitName(scale.knownLengthUnit));
    return over;
}

// The unit a calibration's known length was typed in: millimetres unless the
// feature's `holder` names another.
LengthUnit knownLengthUnitOf(const json& holder, int feature);

// Every fault leaves through here; a feature of -1 gives a message without a feature index.
[[noreturn]] void refuse(MeasuresFault fault, int feature = -1) { throw MeasuresFileError(fault, feature); }

}  // namespace

// Each string, array, object and separator counts one value.
void checkJsonBounds(std::string_view text) {
    // Size is checked before any scan, so a file over kMaxMeasuresFileBytes is refused without
    // being read.
    if (text.size() > kMaxMeasuresFileBytes) refuse(MeasuresFault::TooLarge);
    int depth = 0;
    std::size_t values = 0;
    bool inString = false;
    // One pass over the bytes, tracking only whether it is inside a string; numbers, true, false
    // and null add no count of their own, only the commas between them do, so [1,2,3] counts 3:
    // one for the bracket and two for the commas.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the next byte, so an escaped quote does not end the string;
            // brackets and commas inside strings are never counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                ++values;
                break;
            case '[':
            case '{':
                // Depth is checked as it rises; closers only lower it, and their balance is left
                // to the parser.
                if (++depth > kMaxMeasuresNesting) refuse(MeasuresFault::TooDeep);
                ++values;
                break;
            case ']':
            case '}': --depth; break;
            case ',': ++values; break;
            default: break;
        }
        // Checked after each byte, so the scan stops as soon as the count passes the bound.
        if (values > kMaxMeasuresValues) refuse(MeasuresFault::TooManyValues);
    }
}

namespace {

// Pointer into `object` for `key`, or nullptr when absent, letting callers test presence and type
// before reading.
const json* member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An integer member of `object` in 1 ... kMaxFileInteger, as JSON writes one
// (1 or 1.0 alike); none otherwise.
std::optional<int> positiveInteger(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    const double d = value->get<double>();
    // The negated range test also rejects NaN, and the floor test rejects fractions: 3.0 gives 3,
    // while 2.5, 0 and 1'000'001 give none.
    if (!(d >= 1 && d <= kMaxFileInteger) || std::floor(d) != d) return std::nullopt;
    return static_cast<int>(d);
}

std::optional<std::string> stringMember(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// The pixel of coordinate `c` on an axis of `size` pixels: floor(c), within
// 0 ... size (a press on the last rounded view pixel may give size).
int pixelOf(const json& c, int size, int feature) {
    if (!c.is_number()) refuse(MeasuresFault::BadFeature, feature);
    // Floors before the range check, so 12.7 gives 12 and -0.2 gives -1, which is refused; a value
    // equal to the size itself is allowed.
    const double d = std::floor(c.get<double>());
    if (!(d >= 0 && d <= size)) refuse(MeasuresFault::OutOfPicture, feature);
    return static_cast<int>(d);
}

// The picture pixels of an array of positions, `least` of them at least.
std::vector<TPoint> positionsOf(const json* coordinates, const MeasuredPicture& picture, int feature,
                                std::size_t least) {
    // A missing or non-array member, or fewer positions than `least`, is a malformed feature.
    if (!coordinates || !coordinates->is_array() || coordinates->size() < least)
        refuse(MeasuresFault::BadFeature, feature);
    std::vector<TPoint> points;
    points.reserve(coordinates->size());
    for (const json& position : *coordinates) {
        // A position may carry an altitude after x and y.
        if (!position.is_array() || position.size() < 2) refuse(MeasuresFault::BadFeature, feature);
        points.push_back({pixelOf(position[0], picture.width, feature), pixelOf(position[1], picture.height, feature)});
    }
    return points;
}

// A line's points: at least two positions, read straight from the geometry's coordinates.
std::vector<TPoint> lineStringPoints(const json& geometry, const MeasuredPicture& picture, int feature) {
    return positionsOf(member(geometry, "coordinates"), picture, feature, 2);
}

// The points of a measurement of `mode` as its feature holds them: an
// outline's ring without its closing position, a count's points, a circle's
// three points from its properties (its ring only draws it), a line's points.
std::vector<TPoint> featurePoints(int mode, const json& geometry, const json& properties,
                                  const MeasuredPicture& picture, int feature) {
    const json* coordinates = member(geometry, "coordinates");
    switch (mode) {
        case kAreaMode: {
            // Only the outer ring, the first, is read; any further rings are ignored.
            if (!coordinates || !coordinates->is_array() || coordinates->empty()) refuse(MeasuresFault::BadFeature, feature);
            // At least four positions: three corners and the closing repeat of the first; the
            // comparison that follows runs on floored pixels.
            std::vector<TPoint> ring = positionsOf(&(*coordinates)[0], picture, feature, 4);
            if (ring.front() != ring.back()) refuse(MeasuresFault::BadFeature, feature);
            // Drops the closing position, giving back the points as featureCoordinates had them
            // before closing the ring.
            ring.pop_back();
            return ring;
        }
        case kCountMode: return positionsOf(coordinates, picture, feature, 1);
        // The circle's geometry ring is never read; its three defining points come from the
        // properties, where measuresFileText writes them.
        case kCircleMode: return positionsOf(member(properties, "points"), picture, feature, 3);
        default: return lineStringPoints(geometry, picture, feature);
    }
}

// The points of the ring a circle is saved as.
constexpr int kCirclePolygonPoints = 72;

// Each point as a two-element [x, y] array of its integer pixel indices.
ordered_json positionsJson(const std::vector<TPoint>& points) {
    ordered_json positions = ordered_json::array();
    for (const TPoint& p : points) positions.push_back({p.X, p.Y});
    return positions;
}

// The coordinates of a measurement's geometry: an outline's closed ring, a
// count's points, a circle's ring of 72 points on it, a line's points.
ordered_json featureCoordinates(const Measurement& row) {
    switch (row.mode) {
        case kAreaMode: {
            std::vector<TPoint> ring = row.points;
            // Repeating the first point closes the ring as GeoJSON polygons require; an empty row
            // stays empty.
            if (!ring.empty()) ring.push_back(ring.front());
            return ordered_json::array({positionsJson(ring)});
        }
        case kCircleMode: {
            ordered_json ring = ordered_json::array();
            // The ring is drawn from the circle through the three points: 72 points plus the
            // closing repeat make 73 positions; when circleThrough gives none, the ring is written
            // empty.
            if (row.points.size() == 3)
                if (const std::optional<Circle> circle = circleThrough(row.points[0], row.points[1], row.points[2])) {
                    std::vector<RealPoint> round = pointsOnCircle(*circle, kCirclePolygonPoints);
                    round.push_back(round.front());
                    for (const RealPoint& p : round)
                        ring.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
                }
            return ordered_json::array({std::move(ring)});
        }
        // Segments, angles, chains, calibrations and counts write their points as they are, in the
        // order placed.
        default: return positionsJson(row.points);
    }
}

// Absent means millimetres; present but not a string, or a name unitNamed does not know, is a
// malformed feature.
LengthUnit knownLengthUnitOf(const json& holder, int feature) {
    if (!member(holder, "knownLengthUnit")) return LengthUnit::Millimetre;
    const std::optional<std::string> name = stringMember(holder, "knownLengthUnit");
    const std::optional<LengthUnit> unit = name ? unitNamed(*name) : std::nullopt;
    if (!unit) refuse(MeasuresFault::BadFeature, feature);
    return *unit;
}

// A calibration of `knownLength` (in `unit`) over `pixelDistance` pixels, as
// a press makes it.
Scale calibrationOver(int knownLength, double pixelDistance, LengthUnit unit) {
    // mm per pixel = knownLength × mmPerUnit(unit) ÷ pixelDistance: 50 mm over 200 pixels gives
    // 0.25; an EMathError raised here while resolving scales is turned into BadMeasurement by
    // readMeasuresFile's catch.
    return Scale::calibration(knownLength, pixelDistance,
                              ext::toDouble(ext::div(ext::mul(knownLength, mmPerUnit(unit)), pixelDistance)), unit);
}

// A feature of our own file as read, before its scale is resolved.
struct OwnFeature {
    // Kept for the feature index in the faults resolveScales raises.
    int index;                // in "features"
    // The size of loaded.rows just before the push, so the index the row took.
    std::size_t row;          // in the rows read
    // Points into the parsed document, so it is valid only while that document lives, through
    // resolveScales.
    const json* scale;        // its scale member
    // Set only for calibrations, where it is required.
    std::optional<int> knownLength;  // a calibration's
    LengthUnit knownLengthUnit = LengthUnit::Millimetre;
};

// Resolves the scales of our own file's rows: the rows under one scale of the
// file share one scale id.
void resolveScales(LoadedMeasures& loaded, const std::vector<OwnFeature>& features) {
    // First pass: every calibration row by its number, so a reference resolves whether its
    // calibration comes before or after the referring feature; numbers are unique, as checked
    // while reading.
    std::map<int, const OwnFeature*> calibrations;  // by number
    for (const OwnFeature& f : features)
        if (loaded.rows[f.row].mode == kManualScaleMode) calibrations[loaded.rows[f.row].number] = &f;
    std::map<std::string, int> ids;
    // Returns the scale index for `key`, building the scale with makeScale only the first time, so
    // rows with equal keys share one entry of loaded.scales.
    auto idOf = [&](const std::string& key, auto makeScale) {
        const auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        loaded.scales.push_back(makeScale());
        return ids[key] = static_cast<int>(loaded.scales.size()) - 1;
    };
    for (const OwnFeature& f : features) {
        Measurement& row = loaded.rows[f.row];
        const json& scale = *f.scale;
        const std::optional<std::string> source = stringMember(scale, "source");
        if (!source) refuse(MeasuresFault::BadFeature, f.index);
        if (*source == "none") {
            row.scaleId = idOf("none", [] { return Scale::none(); });
        } else if (*source == "file" || *source == "default" || *source == "typed") {
            const std::optional<int> dpi = positiveInteger(scale, "dpi");
            if (!dpi) refuse(MeasuresFault::BadFeature, f.index);
            const Scale::Source kind = *source == "file"      ? Scale::Source::FileDensity
                                       : *source == "default" ? Scale::Source::DefaultDensity
                                                              : Scale::Source::TypedDensity;
            // Keyed by source and dpi, so "typed" at 300 and "file" at 300 stay two scales.
            row.scaleId = idOf(*source + ":" + std::to_string(*dpi),
                               [&] { return Density{kind, *dpi}.scale(*dpi); });
        } else if (*source == "calibration" && member(scale, "calibration")) {
            const std::optional<int> number = positiveInteger(scale, "calibration");
            const auto it = number ? calibrations.find(*number) : calibrations.end();
            if (it == calibrations.end()) refuse(MeasuresFault::BadFeature, f.index);
            const Measurement& calibration = loaded.rows[it->second->row];
            row.scaleId = idOf("calibration:" + std::to_string(*number), [&] {
                // Every calibration row has exactly two points, fitsMode having checked that while
                // reading, so indexes 0 and 1 are in bounds.
                return calibrationOver(*it->second->knownLength,
                                       calibrationDistance({calibration.points[0], calibration.points[1]}),
                                       it->second->knownLengthUnit);
            });
        } else if (*source == "calibration") {
            const std::optional<int> knownLength = positiveInteger(scale, "knownLength");
            const json* distance = member(scale, "pixelDistance");
            if (!knownLength || !distance || !distance->is_number()) refuse(MeasuresFault::BadFeature, f.index);
            const double pixels = distance->get<double>();
            // The pixel distance must be positive and at most 1e9, else OutOfPicture, the fault
            // also used for numbers out of range.
            if (!(pixels > 0 && pixels <= 1e9)) refuse(MeasuresFault::OutOfPicture, f.index);
            const LengthUnit unit = knownLengthUnitOf(scale, f.index);
            // The key holds the distance as dump prints it, so rows carrying the same length, unit
            // and distance share one scale.
            row.scaleId = idOf("over:" + std::to_string(*knownLength) + std::string(unitName(unit)) + ":" + distance->dump(),
                               [&] { return calibrationOver(*knownLength, pixels, unit); });
        } else {
            refuse(MeasuresFault::BadFeature, f.index);
        }
    }
}

}  // namespace

// The kind names the file uses; the same strings serve the reverse direction through modeOfKind.
const char* kindOfMode(int mode) {
    switch (mode) {
        case kSegmentMode: return "segment";
        case kAngleMode: return "angle";
        case kSegmentsMode: return "chain";
        case kManualScaleMode: return "calibration";
        case kAreaMode: return "area";
        case kCountMode: return "count";
        case kCircleMode: return "circle";
        default: return nullptr;
    }
}

std::optional<int> modeOfKind(const std::string& kind) {
    // Tries each of the seven modes in turn; a kind none of them names gives none, which the
    // reader skips as a later version's.
    for (int mode : {kSegmentMode, kAngleMode, kSegmentsMode, kManualScaleMode, kAreaMode, kCountMode, kCircleMode})
        if (kind == kindOfMode(mode)) return mode;
    return std::nullopt;
}

// Whether `points` is a number of points a measurement of `mode` has.
bool fitsMode(int mode, std::size_t points) {
    // Segments and calibrations fall to the default of exactly two points.
    switch (mode) {
        case kAngleMode: return points == 3;
        case kSegmentsMode: return points >= 2;
        case kAreaMode: return points >= 3;
        case kCountMode: return points >= 1;
        case kCircleMode: return points == 3;
        default: return points == 2;
    }
}

// Circles are written as polygons too; the reader requires the geometry type to equal exactly what
// this returns for the kind.
const char* geometryTypeOf(int mode) {
    switch (mode) {
        case kAreaMode:
        case kCircleMode: return "Polygon";
        case kCountMode: return "MultiPoint";
        // The others are a line through their points, in the order placed.
        default: return "LineString";
    }
}

// The message adds the feature index when there is one: a BadFeature on feature 3 reads "malformed
// feature (feature 3)".
MeasuresFileError::MeasuresFileError(MeasuresFault f, int featureIndex)
    : std::runtime_error(featureIndex < 0 ? std::string(faultText(f))
                                          : std::string(faultText(f)) + " (feature " + std::to_string(featureIndex) + ")"),
      fault(f),
      feature(featureIndex) {}

std::string measuresFileText(const MeasureResults& results, std::vector<int> indexes,
                             const MeasuredPicture& picture) {
    // Sorting and dropping repeats puts the rows in table order, each once: {5, 2, 5} becomes {2,
    // 5}.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    ordered_json features = ordered_json::array();
    for (int i : indexes) {
        const Measurement& row = results.rows[static_cast<std::size_t>(i)];
        const char* kind = kindOfMode(row.mode);
        // Rows of a mode with no kind are left out of the file.
        if (!kind) continue;
        ordered_json coordinates = featureCoordinates(row);
        // The value is formatted with a "." separator, and written as an empty string when
        // measuredValue gives none.
        ordered_json properties = {
            {"kind", kind},
            {"number", row.number},
            {"value", measuredValue(row.mode, row.points, results.scaleOf(row).mmPerPixel, ".").value_or("")},
            {"unit", std::string(resultUnit(row.mode))},
            {"scale", scaleMember(results, indexes, row)},
        };
        // A calibration's known length travels with it, so a reader can rebuild its scale from its
        // two points.
        if (row.mode == kManualScaleMode) {
            properties["knownLength"] = results.scaleOf(row).knownLength;
            if (const LengthUnit unit = results.scaleOf(row).knownLengthUnit; unit != LengthUnit::Millimetre)
                properties["knownLengthUnit"] = std::string(unitName(unit));
        }
        // A circle's three defining points, since its geometry is only a 72-point drawing of it.
        if (row.mode == kCircleMode) properties["points"] = positionsJson(row.points);
        features.push_back({{"type", "Feature"},
                            {"geometry", {{"type", geometryTypeOf(row.mode)}, {"coordinates", std::move(coordinates)}}},
                            {"properties", std::move(properties)}});
    }
    // The own member carries the version and the picture's size that readMeasuresFile checks
    // before reading any feature.
    const ordered_json file = {
        {"type", "FeatureCollection"},
        {"tolvara",
         {{"version", kFileVersion},
          {"picture", {{"name", picture.name}, {"width", picture.width}, {"height", picture.height}}}}},
        {"features", std::move(features)},
    };
    // A file name need not be UTF-8: its stray bytes become U+FFFD, the
    // name being there for the reader's information only.
    return file.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

LoadedMeasures readMeasuresFile(std::string_view text, const MeasuredPicture& picture) {
    // Bounds are checked on the raw text before parse builds anything.
    checkJsonBounds(text);
    // Parsing with exceptions off yields a discarded value on any syntax error, which maps to
    // NotJson.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) refuse(MeasuresFault::NotJson);
    // A missing or non-string "type" gives none, which compares unequal too, so it falls in
    // NotGeoJson.
    if (!doc.is_object() || stringMember(doc, "type") != "FeatureCollection") refuse(MeasuresFault::NotGeoJson);
    const json* features = member(doc, "features");
    if (!features || !features->is_array()) refuse(MeasuresFault::NotGeoJson);

    const json* own = member(doc, "tolvara");
    // Only an object member marks the file as ours; anything else makes it another tool's file.
    const bool ours = own && own->is_object();
    if (ours) {
        const json* version = member(*own, "version");
        // The version must be stored as a JSON integer equal to kFileVersion.
        if (!version || !version->is_number_integer() || version->get<std::int64_t>() != kFileVersion)
            refuse(MeasuresFault::UnknownVersion);
        const json* saved = member(*own, "picture");
        // A missing or invalid width or height gives none, which compares unequal to the picture's
        // size and is refused too.
        if (!saved || !saved->is_object() || positiveInteger(*saved, "width") != picture.width ||
            positiveInteger(*saved, "height") != picture.height)
            refuse(MeasuresFault::OtherPicture);
    }

    LoadedMeasures loaded;
    std::vector<OwnFeature> ownFeatures;
    // Maps each number to the feature that took it, so a second feature with the same number fails
    // emplace.
    std::map<int, int> numbers;  // our file's numbers, each once
    // Counts every feature, skipped ones included, so fault indexes point into "features".
    int index = -1;
    for (const json& feature : *features) {
        ++index;
        if (!feature.is_object() || stringMember(feature, "type") != "Feature") refuse(MeasuresFault::BadFeature, index);
        const json* geometry = member(feature, "geometry");
        // A feature without a geometry, or with a null one, is skipped rather than refused.
        if (!geometry || geometry->is_null()) {
            ++loaded.skipped;
            continue;
        }
        const std::optional<std::string> type = geometry->is_object() ? stringMember(*geometry, "type") : std::nullopt;
        if (!type) refuse(MeasuresFault::BadFeature, index);
        Measurement row;
        row.decimalSeparator = decimalSeparator();
        if (!ours) {
            // Another tool's lines; its other geometries are not measured here.
            if (*type != "LineString") {
                ++loaded.skipped;
                continue;
            }
            row.points = lineStringPoints(*geometry, picture, index);
            // Two points make a segment, more a chain; lineStringPoints has already required at
            // least two.
            row.mode = row.points.size() == 2 ? kSegmentMode : kSegmentsMode;
            // Numbered by position in "features", skipped features included: a LineString at index
            // 4 is number 5 even when features before it were skipped.
            row.number = index + 1;
            row.scaleId = kInForceScale;
            loaded.rows.push_back(std::move(row));
            continue;
        }
        const json* properties = member(feature, "properties");
        if (!properties || !properties->is_object()) refuse(MeasuresFault::BadFeature, index);
        const std::optional<std::string> kind = stringMember(*properties, "kind");
        if (!kind) refuse(MeasuresFault::BadFeature, index);
        const std::optional<int> mode = modeOfKind(*kind);
        if (!mode) {
            // A kind of a later version.
            ++loaded.skipped;
            continue;
        }
        // The geometry type must be the one measuresFileText writes for the kind.
        if (*type != geometryTypeOf(*mode)) refuse(MeasuresFault::BadFeature, index);
        row.points = featurePoints(*mode, *geometry, *properties, picture, index);
        const std::optional<int> number = positiveInteger(*properties, "number");
        const json* scale = member(*properties, "scale");
        // The number must be a positive integer not seen before, the scale an object, and the
        // point count one the mode allows.
        if (!number || !numbers.emplace(*number, index).second || !scale || !scale->is_object() ||
            !fitsMode(*mode, row.points.size()))
            refuse(MeasuresFault::BadFeature, index);
        OwnFeature f{index, loaded.rows.size(), scale, std::nullopt};
        if (*mode == kManualScaleMode) {
            // A calibration needs its known length here, since resolveScales rebuilds its scale
            // from it.
            f.knownLength = positiveInteger(*properties, "knownLength");
            if (!f.knownLength) refuse(MeasuresFault::BadFeature, index);
            f.knownLengthUnit = knownLengthUnitOf(*properties, index);
        }
        row.mode = *mode;
        row.number = *number;
        loaded.rows.push_back(std::move(row));
        ownFeatures.push_back(f);
    }

    try {
        // Scales are resolved only after every feature is read, so references to later
        // calibrations resolve; a MeasuresFileError raised inside passes through the catch below.
        if (ours) resolveScales(loaded, ownFeatures);
        // Each row's numbers as the table will compute them: points the
        // arithmetic refuses never reach the table.
        for (std::size_t i = 0; i < loaded.rows.size(); ++i) {
            const Measurement& row = loaded.rows[i];
            // Rows of another tool's file are checked at 1 mm per pixel, the scale in force being
            // unknown here; only whether the arithmetic throws matters, and the value is
            // discarded.
            const double mmPerPixel =
                row.scaleId == kInForceScale ? 1.0 : loaded.scales[static_cast<std::size_t>(row.scaleId)].mmPerPixel;
            (void)measuredValue(row.mode, row.points, mmPerPixel, ".");
        }
    } catch (const EMathError&) {
        // An arithmetic failure refuses the whole file, without a feature index.
        refuse(MeasuresFault::BadMeasurement);
    }
    return loaded;
}

}  // namespace tolvara
