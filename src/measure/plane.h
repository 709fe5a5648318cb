#pragma once
// The plane of a rectangle of known size seen in perspective: the homography
// that takes the picture to that plane, from the rectangle's four corners.
#include <array>
#include <optional>

#include "common/extended.h"
#include "common/real_point.h"

namespace tolvara {

// A projective map of the picture (pixels) onto a plane (the unit of the
// rectangle's size): a point (x, y) goes to ((m00 x + m01 y + m02) / w,
// (m10 x + m11 y + m12) / w) with w = m20 x + m21 y + m22. The matrix is
// scaled so that w is 1 at the first corner; w is then positive over the
// whole quadrilateral and zero on the line of the picture where the plane's
// horizon lies.
struct Homography {
    std::array<std::array<Extended, 3>, 3> m{};
};

// The homography taking `corners` (picture pixels, in order round the
// rectangle, either direction) to the rectangle `width` × `height`: the first
// corner to (0, 0), the second to (width, 0), the third to (width, height),
// the fourth to (0, height). First to second is thus the width, second to
// third the height; travelled the other way, the plane comes out mirrored,
// which changes no length, angle or area measured on it. Computed in
// extended precision as the direct linear solution of its eight unknowns,
// the corners first centred and scaled so that the solution does not
// depend on where in the picture they lie.
// None when the corners cannot be a rectangle's: two of them alike, three in
// line, or a crossed or concave quadrilateral (whole-pixel corners make this
// test exact); when the width or height is not a positive number; or when
// the corners, all but in line far beyond any picture's size, leave a
// system so ill-conditioned that they would not map back to the rectangle's
// within a billionth of its size.
[[nodiscard]] std::optional<Homography> planeOfRectangle(const std::array<RealPoint, 4>& corners, Extended width,
                                                         Extended height);

// The point of the plane that picture point `p` shows. A point on the
// horizon's line divides by zero and raises EZeroDivide (EInvalidOp when
// its numerator is zero too); a point beyond it maps to where the plane
// would be behind the camera, which nothing in the picture shows.
RealPoint ontoPlane(const Homography& h, RealPoint p);

}  // namespace tolvara
