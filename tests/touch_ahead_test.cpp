// The background page toucher shares a buffer with the thread filling it: it
// must never write a byte its owner has claimed, nor leave the zeros it
// writes anywhere but in pages nobody wrote yet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "picture/jpeg_memory.h"

namespace tolvara {
namespace {

struct Fill {
    const char* what;
    std::size_t bytes;
    std::size_t step;    // bytes the owner claims and writes at a time
    std::size_t filled;  // where the owner stops; the rest is left untouched by it
};

class TouchAheadTest : public ::testing::TestWithParam<Fill> {};

std::uint8_t patternAt(std::size_t i) { return static_cast<std::uint8_t>(i * 131 + 7) | 1; }  // never 0

TEST_P(TouchAheadTest, OwnerBytesSurviveAndTheRestStaysZero) {
    const Fill& f = GetParam();
    const PageMapping mapping = mapPages(f.bytes);
    {
        TouchAhead touch(mapping.data, f.bytes);
        for (std::size_t at = 0; at < f.filled; at += f.step) {
            const std::size_t end = std::min(at + f.step, f.filled);
            touch.claim(end);
            for (std::size_t i = at; i < end; ++i) mapping.data[i] = patternAt(i);
        }
    }
    std::size_t wrongOwned = 0, wrongRest = 0;
    for (std::size_t i = 0; i < f.filled; ++i) wrongOwned += mapping.data[i] != patternAt(i);
    for (std::size_t i = f.filled; i < f.bytes; ++i) wrongRest += mapping.data[i] != 0;
    unmapPages(mapping);
    EXPECT_EQ(wrongOwned, 0u);
    EXPECT_EQ(wrongRest, 0u);
}

constexpr std::size_t kBig = TouchAhead::kMinBytes * 2 + 12345;  // not a whole number of pages

INSTANTIATE_TEST_SUITE_P(
    Fills, TouchAheadTest,
    ::testing::Values(
        // Rows that straddle pages, so owner and toucher share pages at the meeting point.
        Fill{"oddRows", kBig, 24001, kBig},
        // The whole buffer claimed at once, while the toucher may be mid-chunk.
        Fill{"oneClaim", kBig, kBig, kBig},
        // A decode that fails halfway: the toucher is stopped with pages of its own left.
        Fill{"stopsHalfway", kBig, 40000, kBig / 2},
        // Too small for a thread: claims alone must work.
        Fill{"small", 100000, 3000, 100000}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tolvara
