/*
 * Computes the Euclidean length of an integer displacement in the scaled-root form.
 */
#include "measure/distance.h"

#include <algorithm>
#include <cmath>

namespace tolvara {

Extended Hypot(std::int64_t dx, std::int64_t dy) {
    const Extended x = std::fabs(static_cast<Extended>(static_cast<float>(dx)));
    const Extended y = std::fabs(static_cast<Extended>(static_cast<float>(dy)));
    const Extended big = std::max(x, y);
    const Extended small = std::min(x, y);
    // (0, -7) gives 7, and when both are zero this returns 0 before any division by big.
    if (small == 0) return big;
    const Extended q = ext::div(small, big);
    return ext::mul(big, ext::sqrt(ext::add(1.0L, ext::mul(q, q))));
}

}  // namespace tolvara
