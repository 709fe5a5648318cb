// Page memory: mappings of every size, and the background population that
// shares a bitmap with the decoder filling it. Population only asks the
// system for pages; it must never change a byte, whoever wrote it.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "picture/page_memory.h"

namespace tolvara {
namespace {

std::uint8_t patternAt(std::size_t i) { return static_cast<std::uint8_t>(i * 131 + 7) | 1; }  // never 0

TEST(PageMemory, MapsZeroedMemoryOfAtLeastTheSizeAsked) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4095}, std::size_t{3} << 20, (std::size_t{5} << 20) + 17}) {
        SCOPED_TRACE(bytes);
        for (const Population when : {Population::Now, Population::Later}) {
            const PageMapping m = mapPages(bytes, when);
            ASSERT_NE(m.data, nullptr);
            EXPECT_GE(m.bytes, bytes);
            EXPECT_TRUE(std::all_of(m.data, m.data + m.bytes, [](std::uint8_t b) { return b == 0; }));
            unmapPages(m);
        }
    }
    EXPECT_EQ(mapPages(0).data, nullptr);
}

struct Fill {
    const char* what;
    std::size_t bytes;
    std::size_t filled;  // where the owner stops; the rest stays as mapped
};

class BackgroundPopulationTest : public ::testing::TestWithParam<Fill> {};

TEST_P(BackgroundPopulationTest, OwnerBytesSurviveAndTheRestStaysZero) {
    const Fill& f = GetParam();
    const PageMapping mapping = mapPages(f.bytes, Population::Later);
    bool populated = false;
    {
        BackgroundPopulation population(mapping);
        // Rows of an odd length, so that owner and population share pages;
        // the owner helps populate ahead of each row, as a decoder does.
        for (std::size_t at = 0; at < f.filled; at += 24001) {
            const std::size_t end = std::min(at + 24001, f.filled);
            population.reach(mapping.data + end);
            for (std::size_t i = at; i < end; ++i) mapping.data[i] = patternAt(i);
        }
        populated = population.finish();
    }
    std::size_t wrongOwned = 0, wrongRest = 0;
    for (std::size_t i = 0; i < f.filled; ++i) wrongOwned += mapping.data[i] != patternAt(i);
    for (std::size_t i = f.filled; i < mapping.bytes; ++i) wrongRest += mapping.data[i] != 0;
    unmapPages(mapping);
    EXPECT_TRUE(populated);
    EXPECT_EQ(wrongOwned, 0u);
    EXPECT_EQ(wrongRest, 0u);
}

constexpr std::size_t kBig = BackgroundPopulation::kMinBytes * 2 + 12345;  // not a whole number of pages

INSTANTIATE_TEST_SUITE_P(
    Fills, BackgroundPopulationTest,
    ::testing::Values(Fill{"wholeBuffer", kBig, kBig},
                      // A decode that fails halfway: population is stopped with pages left.
                      Fill{"stopsHalfway", kBig, kBig / 2},
                      // Too small for a thread: populated on the owner's thread.
                      Fill{"small", 100000, 100000}),
    [](const auto& info) { return std::string(info.param.what); });

// Pages of `m` the system holds now.
std::size_t residentPages(const PageMapping& m) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> flags((m.bytes + page - 1) / page);
    if (::mincore(m.data, m.bytes, flags.data()) != 0) return 0;
    return static_cast<std::size_t>(std::count_if(flags.begin(), flags.end(), [](unsigned char f) { return f & 1; }));
}

// Paused from the start, the population asks for no page until the pause
// ends; then it populates the whole mapping.
TEST(BackgroundPopulationPause, WaitsWhilePausedThenGoesOn) {
    const PageMapping mapping = mapPages(kBig, Population::Later);
    std::atomic<int> pause{1};
    bool populated = false;
    std::size_t whilePaused = 0;
    {
        BackgroundPopulation population(mapping, &pause);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        whilePaused = residentPages(mapping);
        pause = 0;
        // finish() stops the population: wait for it to get through first.
        for (int i = 0; i < 5000 && residentPages(mapping) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) < mapping.bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        populated = population.finish();
    }
    const std::size_t after = residentPages(mapping);
    const std::size_t pages = (mapping.bytes + static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) - 1) /
                              static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    unmapPages(mapping);
    EXPECT_EQ(whilePaused, 0u);
    EXPECT_TRUE(populated);
    EXPECT_EQ(after, pages);
}

// The owner asks for the pages below a point before it writes there: it
// populates them itself rather than wait, except while a drawing holds the
// population back.
TEST(BackgroundPopulationReach, OwnerPopulatesWhatItNeedsUnlessHeldBack) {
    const std::size_t bytes = std::size_t{64} << 20;
    const std::size_t needed = std::size_t{12} << 20;
    const PageMapping mapping = mapPages(bytes, Population::Later);
    std::atomic<int> pause{1};
    std::size_t whileHeld = 0, afterReach = 0;
    bool populated = false;
    {
        BackgroundPopulation population(mapping, &pause);
        population.reach(mapping.data + needed);
        whileHeld = residentPages(PageMapping{mapping.data, needed});
        pause = 0;
        // At once, before the thread could have populated 12 MiB itself.
        population.reach(mapping.data + needed);
        afterReach = residentPages(PageMapping{mapping.data, needed});
        populated = population.finish();
    }
    unmapPages(mapping);
    EXPECT_EQ(whileHeld, 0u);
    EXPECT_EQ(afterReach, needed / static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    EXPECT_TRUE(populated);
}

}  // namespace
}  // namespace tolvara
