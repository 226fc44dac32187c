/*
 * Checks two integer steppers that walk a value from a start to an end in a given number of steps.
 * The tests set a stepper up and compare its values along the walk, or its step size, with listed
 * numbers or with 64-bit arithmetic. The fixed-point stepper is read through a rounding accessor;
 * the other holds whole numbers and is followed up to and including its end.
 */
#include "support/random.h"

#include <zorvi/raster/span.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace {

struct Step_Case {
    int start, end, count;
    std::vector<int> values; // after 0, 1, ... steps
};

TEST(Fixed_Step, RoundsTheExactEdgePositionToTheNearestColumn) {
    for (Step_Case const& c : {Step_Case{3, 7, 4, {3, 4, 5, 6}}, Step_Case{7, 3, 4, {7, 6, 5, 4}},
                               Step_Case{0, 8, 8, {0, 1, 2, 3, 4, 5, 6, 7}}, Step_Case{0, 1, 3, {0, 0, 1}}}) {
        ZK_Fixed_Step step;
        ZR_Setup_Fixed_Step(step, c.start, c.end, c.count);
        for (std::size_t i = 0; i < c.values.size(); ++i, step.advance())
            EXPECT_EQ(step.integer(), c.values[i]) << c.start << " to " << c.end << " step " << i;
    }
}

TEST(Fixed_Step, ShiftsForPowersOfTwoGiveTheQuotient) {
    support::Random random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // Differences stay within 32000, and 32000 * 65536 = 2097152000 still fits an int, so the
        // quotient does too, even for a count of 1.
        int const start = random.integer(-16000, 16000);
        int const end = random.integer(-16000, 16000);
        for (int count : {1, 2, 4, 8, 3}) {
            ZK_Fixed_Step step;
            ZR_Setup_Fixed_Step(step, start, end, count);
            EXPECT_EQ(step.step, static_cast<int>(static_cast<std::int64_t>(end - start) * 65536 / count))
                << start << " " << end << " " << count;
        }
    }
}

TEST(Bresenham_Step, LandsOnTheRoundedExactOffsetAndOnTheEnd) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. With a count of 0 the first advance
    // goes straight to the end, from 2 to 9.
    for (Step_Case const& c : {Step_Case{0, 10, 4, {0, 3, 5, 8, 10}}, Step_Case{0, -10, 4, {0, -3, -5, -8, -10}},
                               Step_Case{5, 5, 3, {5, 5, 5, 5}}, Step_Case{2, 9, 0, {2, 9}}}) {
        ZK_Bresenham_Step step;
        ZR_Setup_Bresenham_Step(step, c.start, c.end, c.count);
        for (std::size_t i = 0; i < c.values.size(); ++i, step.advance())
            EXPECT_EQ(step.value, c.values[i]) << c.start << " to " << c.end << " step " << i;
    }
    auto const lands_on_every_row = [](int start, int end, int count) {
        ZK_Bresenham_Step step;
        ZR_Setup_Bresenham_Step(step, start, end, count);
        std::int64_t const d = std::int64_t{end} - start;
        for (int i = 0; i <= count; ++i, step.advance()) {
            // Rounds |d| * i / count to the nearest whole number, halves up: for 10 in 4 steps, i
            // = 1 gives (20 + 4) / 8 = 3. The sign is put back afterwards, so both directions
            // mirror each other.
            std::int64_t const offset = (2 * std::llabs(d) * i + count) / (2 * count);
            ASSERT_EQ(step.value, static_cast<std::int32_t>(start + (d < 0 ? -offset : offset)))
                << start << " " << end << " " << count << " " << i;
        }
    };
    support::Random random(11);
    for (int trial = 0; trial < 500; ++trial)
        lands_on_every_row(random.integer(-1000000, 1000000), random.integer(-1000000, 1000000),
                           random.integer(1, 300));
    // Differences across the whole range, whose magnitudes take all 32 bits.
    constexpr int least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
    // From most to -1 the difference is -2147483648, whose magnitude no int can hold.
    for (auto const& [start, end, count] :
         {std::tuple{least, most, 3}, std::tuple{most, least, 7}, std::tuple{least, most, 1}, std::tuple{most, -1, 2}})
        lands_on_every_row(start, end, count);
}

} // namespace
