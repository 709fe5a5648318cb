#pragma once
#include <cstdint>

#include "common/extended.h"

namespace tolvara {

// The length sqrt(dx^2 + dy^2) of two integer differences. The differences
// are taken as single-precision floats (exact for any picture size in use);
// the root is formed in extended precision as big * sqrt(1 + (small/big)^2),
// which cannot overflow, and two equal points give exactly 0.
Extended Hypot(std::int64_t dx, std::int64_t dy);

}  // namespace tolvara
