/*
 * Builds Scale values. A calibration records its length, unit, pixel distance and the separator in
 * force now. A density scale uses the field's reading but keeps the origin's dpi.
 */
#include "measure/scale.h"

#include "common/decimal_separator.h"

namespace tolvara {

Scale Scale::calibration(int knownLength, double pixelDistance, double mmPerPixel, LengthUnit unit) {
    Scale s;
    s.knownLengthUnit = unit;
    s.source = Source::Calibration;
    s.mmPerPixel = mmPerPixel;
    s.knownLength = knownLength;
    s.pixelDistance = pixelDistance;
    s.decimalSeparator = tolvara::decimalSeparator();
    return s;
}

Scale Density::scale(int fieldDpi) const {
    Scale s;
    s.mmPerPixel = densityScale(fieldDpi);
    s.source = source;
    s.dpi = dpi;
    return s;
}

}  // namespace tolvara
