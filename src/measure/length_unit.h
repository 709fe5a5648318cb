#pragma once
// The unit the window writes lengths in. Lengths are measured in millimetres
// (the scale is millimetres per picture pixel); a text in another unit is
// computed again from the geometry with the scale in that unit, never
// converted from a text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/extended.h"

namespace tolvara {

enum class LengthUnit { Micrometre, Millimetre, Centimetre, Metre, Inch };

// In the order the unit box lists them.
inline constexpr std::array<LengthUnit, 5> kLengthUnits{LengthUnit::Micrometre, LengthUnit::Millimetre,
                                                        LengthUnit::Centimetre, LengthUnit::Metre, LengthUnit::Inch};

// "µm", "mm", "cm", "m", "in".
std::string_view unitName(LengthUnit unit);
// "mm²"...
std::string squareUnitName(LengthUnit unit);
// The unit's place in kLengthUnits; the unit at a place (none outside them).
int unitIndex(LengthUnit unit);
// The unit of that name; none for another name.
std::optional<LengthUnit> unitNamed(std::string_view name);
std::optional<LengthUnit> unitAt(int index);

// Millimetres in one unit: 0.001, 1, 10, 1000, 25.4.
Extended mmPerUnit(LengthUnit unit);
// The scale `mmPerPixel` in units per pixel, held as a Double as the scale is;
// no scale stays no scale. In millimetres it is the scale itself.
double unitsPerPixel(double mmPerPixel, LengthUnit unit);

}  // namespace tolvara
