#pragma once
// Points and records of the measurement state. Every point is in pixels of the
// decoded picture (origin top-left, Y downwards), never in view pixels.
#include "common/point.h"

namespace tolvara {

// A point not placed. A press never yields a negative picture coordinate, so a
// placed point never equals it.
inline constexpr TPoint kUnsetPoint{-1, -1};
// Held in `debut` once the chain of Segments mode has started. It is not the
// unset point, so it counts as placed.
inline constexpr TPoint kChainStarted{-2, -2};

inline bool isUnset(const TPoint& p) { return p == kUnsetPoint; }

// A segment from A (the end placed first) to B.
struct tsegment {
    TPoint A;
    TPoint B;
    friend bool operator==(const tsegment&, const tsegment&) = default;
};

// An angle with its vertex at `centre` and arms ending at A and B.
struct tangle {
    TPoint A;
    TPoint B;
    TPoint centre;
    friend bool operator==(const tangle&, const tangle&) = default;
};

// The only way segments and angle arms are built.
inline tsegment createSegment(TPoint p1, TPoint p2) { return tsegment{p1, p2}; }

}  // namespace tolvara
