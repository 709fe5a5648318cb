#pragma once
// The pixel density a TIFF file declares.
#include <optional>

#include "picture/tiff_session_p.h"

namespace tolvara {

// XResolution of the first directory that `session` opened, in dots per
// inch: ResolutionUnit 2 (inch) or absent (the format's default is inch;
// libtiff drops a value it does not define) as round(value), 3 (centimetre)
// as round(value x 2.54), halves to even; none for unit 1 (none), an absent
// or zero resolution, or one beyond 32 bits. The value is the rational as
// libtiff hands it over, in single precision.
std::optional<int> tiffStatedDensityDpi(const TiffSession& session);

// The rule above for a resolution and its unit as read (RESUNIT_INCH where
// the unit is absent): none for any unit but inch and centimetre.
std::optional<int> resolutionDensityDpi(float resolution, int unit);

}  // namespace tolvara
