#pragma once
// A point in whole pixels: of the decoded picture (origin top-left, Y
// downwards) in the measurements, of the screen or a control in the controls.
#include <cstdint>

namespace tolvara {

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

}  // namespace tolvara
