/*
 * Turns measured picture points into result texts: the angle at a vertex in degrees, and the total
 * length of a chain of segments times the scale, wrapped in the language's prefix and a unit.
 */
#include "measure/computations.h"

#include <cmath>
#include <numbers>

#include "measure/distance.h"
#include "measure/number_text.h"

namespace tolvara {

namespace {
// ArcCos as the two-argument arc tangent of sqrt((1 + x)(1 - x)) and x, in [0, pi].
Extended arcCos(Extended x) {
    // For x in [-1, 1] the first argument is the sine and is never negative, so atan2 stays in [0,
    // pi]; x = 0 gives atan2(1, 0) = pi/2.
    return std::atan2(ext::sqrt(ext::mul(ext::add(1.0L, x), ext::sub(1.0L, x))), x);
}
}  // namespace

std::string angle3Points(const tangle& angle) { return angle3Points(angle, decimalSeparator()); }

std::string angle3Points(const tangle& angle, std::string_view decimalSeparator) {
    // The differences are integers held as Doubles.
    const double X1X3 = static_cast<double>(angle.A.X) - angle.centre.X;
    const double X2X3 = static_cast<double>(angle.B.X) - angle.centre.X;
    const double Y1Y3 = static_cast<double>(angle.A.Y) - angle.centre.Y;
    const double Y2Y3 = static_cast<double>(angle.B.Y) - angle.centre.Y;

    using namespace ext;
    const Extended dot = add(mul(X1X3, X2X3), mul(Y1Y3, Y2Y3));
    const Extended lengths = mul(sqrt(add(mul(X1X3, X1X3), mul(Y1Y3, Y1Y3))),
                                 sqrt(add(mul(X2X3, X2X3), mul(Y2Y3, Y2Y3))));
    // The cosine, then the radians, are each rounded to a Double; arms (1, 0) and (0, 1) from the
    // centre give cosine 0, then pi/2 radians, then 90 degrees.
    const double temp = toDouble(div(dot, lengths));  // the cosine, stored as a Double
    const double res = toDouble(arcCos(temp));         // radians, stored as a Double
    return twoDecimalText(div(mul(res, 180.0L), std::numbers::pi_v<Extended>), decimalSeparator);
}

std::optional<std::string> chainTotalText(const MeasureState& state) {
    // Without a scale there is no total, and chainResultText then gives the prefix alone.
    if (state.echelle == kNoScale) return std::nullopt;
    return twoDecimalText(chainLength(state));
}

std::string chainResultText(int langue, const std::optional<std::string>& total, std::string_view unit) {
    std::string result(resultPrefix(langue));
    return total ? result + *total + " " + std::string(unit) : result;
}

double chainLength(const MeasureState& state) { return chainLength(state.segments, state.echelle); }

double chainLength(const std::vector<tsegment>& segments, double mmPerPixel) {
    double m = 0;
    for (const tsegment& s : segments) {
        const Extended length =
            Hypot(static_cast<std::int64_t>(s.A.X) - s.B.X, static_cast<std::int64_t>(s.A.Y) - s.B.Y);
        // Each scaled length is added to the running sum, which is rounded to a Double at every
        // step; a 3-4 segment at scale 0.5 adds 2.5.
        m = ext::toDouble(ext::add(ext::mul(length, mmPerPixel), m));
    }
    return m;
}

}  // namespace tolvara
