/*
 * Maps each LengthUnit to its printed name, its place in kLengthUnits and its size in millimetres,
 * and back from a name or a place. unitsPerPixel turns the millimetre scale into the chosen unit,
 * so lengths in another unit are computed afresh from the geometry.
 */
#include "measure/length_unit.h"

#include "measure/state.h"

namespace tolvara {

std::string_view unitName(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Micrometre: return "µm";
        case LengthUnit::Millimetre: return "mm";
        case LengthUnit::Centimetre: return "cm";
        case LengthUnit::Metre: return "m";
        case LengthUnit::Inch: return "in";
    }
    // A value outside the five enumerators falls back to the millimetre name.
    return "mm";
}

std::string squareUnitName(LengthUnit unit) { return std::string(unitName(unit)) + "²"; }

int unitIndex(LengthUnit unit) {
    for (std::size_t i = 0; i < kLengthUnits.size(); ++i)
        if (kLengthUnits[i] == unit) return static_cast<int>(i);
    // A unit not found gets place 1, where millimetres stand in the list.
    return 1;
}

std::optional<LengthUnit> unitNamed(std::string_view name) {
    for (LengthUnit unit : kLengthUnits)
        if (unitName(unit) == name) return unit;
    return std::nullopt;
}

std::optional<LengthUnit> unitAt(int index) {
    if (index < 0 || index >= static_cast<int>(kLengthUnits.size())) return std::nullopt;
    return kLengthUnits[static_cast<std::size_t>(index)];
}

Extended mmPerUnit(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Micrometre: return 0.001L;
        case LengthUnit::Millimetre: return 1;
        case LengthUnit::Centimetre: return 10;
        case LengthUnit::Metre: return 1000;
        case LengthUnit::Inch: return 25.4L;
    }
    return 1;
}

double unitsPerPixel(double mmPerPixel, LengthUnit unit) {
    // Millimetres keep the scale untouched, so no division can round it; otherwise 0.5 mm per
    // pixel in centimetres gives 0.5 / 10 = 0.05 cm per pixel.
    if (mmPerPixel == kNoScale || unit == LengthUnit::Millimetre) return mmPerPixel;
    return ext::toDouble(ext::div(mmPerPixel, mmPerUnit(unit)));
}

}  // namespace tolvara
