// Fuzz target: the measures file reader on any bytes, as opening a picture
// reads the file beside it. A refusal is an expected answer; anything else (a
// crash, a leak, undefined behaviour, another kind of exception, rows the
// table could not show, rows that do not come back equal once written) is a
// finding.
#include <cstdint>
#include <string_view>

#include "picture_check.h"
#include "session/measures_file.h"

namespace {

const tolvara::MeasuredPicture kPicture{"seed.jpg", 640, 480};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvara;
    LoadedMeasures loaded;
    try {
        loaded = readMeasuresFile(std::string_view(reinterpret_cast<const char*>(data), size), kPicture);
    } catch (const MeasuresFileError&) {
        return 0;
    }
    MeasureResults table;
    table.scales = loaded.scales;
    // The rows of another tool's file take the scale in force: one of a density.
    const int inForce = table.addScale(Density{Scale::Source::DefaultDensity, 300}.scale(300));
    std::vector<int> indexes;
    for (Measurement row : loaded.rows) {
        if (row.scaleId == kInForceScale) row.scaleId = inForce;
        if (row.scaleId < 0 || row.scaleId >= static_cast<int>(table.scales.size()))
            fuzz::finding("fuzz_measures", "a row without its scale");
        for (const TPoint& p : row.points)
            if (p.X < 0 || p.X > kPicture.width || p.Y < 0 || p.Y > kPicture.height)
                fuzz::finding("fuzz_measures", "a point outside the picture");
        indexes.push_back(static_cast<int>(table.rows.size()));
        table.rows.push_back(row);
    }
    // Every row the table would show, and written again, read back the same.
    try {
        for (const Measurement& row : table.rows) (void)measuredValue(row.mode, row.points, table.scaleOf(row).mmPerPixel, ".");
        const LoadedMeasures again = readMeasuresFile(measuresFileText(table, indexes, kPicture), kPicture);
        if (again.rows.size() != table.rows.size()) fuzz::finding("fuzz_measures", "rows lost on writing");
        for (std::size_t i = 0; i < again.rows.size(); ++i)
            if (again.rows[i].points != table.rows[i].points || again.rows[i].mode != table.rows[i].mode)
                fuzz::finding("fuzz_measures", "a row changed on writing");
    } catch (const std::exception& e) {
        fuzz::finding("fuzz_measures", e.what());
    }
    return 0;
}
