/*
 * Builds, while the compiler runs, the one-bit bitmaps and dash lists that the header declares. A
 * predicate that answers for one pixel goes through draw, which packs 32 x 32 answers into a
 * bitmap. The decorative designs are such predicates themselves; a graded series instead ranks its
 * pixels once and, for each step, sets those whose rank lies below a count. The gather functions
 * lay the results out in index order, so a position in a table is the number of its design or
 * step. Nothing here changes at run time.
 */
#include "core/pattern_tables.h"

#include <algorithm>
#include <utility>

namespace zorvi::detail {
namespace {

// A bitmap takes 32 * 32 / 8 = 128 bytes, and Large_Bitmap must have room for them.
constexpr int side = 32;
constexpr int bits = side * side;

// The % of C++ keeps the sign of the dividend: -3 % 8 is -3, and adding the period before reducing
// again gives 5. Designs that use x - y need this, as it goes down to -31.
constexpr int modulo(int value, int period) { return (value % period + period) % period; }

constexpr int magnitude(int value) { return value < 0 ? -value : value; }

// Rounds down. Counting up is enough here: the largest argument is 2 * 31 * 31 = 1922, whose root
// is 43.
constexpr int square_root(int value) {
    int root = 0;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// Rises from 0 to period / 2 and falls back over each period.
constexpr int triangle(int value, int period) { return magnitude(modulo(value, period) - period / 2); }

// Twice the offset of a pixel's centre from the centre of its cell, so that both are whole numbers.
constexpr int from_centre(int value, int cell) { return 2 * modulo(value, cell) - (cell - 1); }

// Rows follow one another, four bytes each, and the lowest bit of a byte is its leftmost pixel:
// pixel (10, 2) is bit 2 of byte 2 * 4 + 1 = 9.
template <class Bit> constexpr Large_Bitmap draw(Bit bit) {
    Large_Bitmap bitmap{};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (bit(x, y))
                bitmap[static_cast<std::size_t>(y) * side / 8 + static_cast<std::size_t>(x) / 8] |=
                    static_cast<unsigned char>(1U << (x % 8));
    return bitmap;
}

// Bricks, checks, stripes, grids, dots, rings, diamonds, waves and other motifs, each repeating within 32 pixels.
constexpr bool decorative_bit(int design, int x, int y) {
    // These offsets are odd numbers in half pixels, from -7 to 7 in a cell of 8, so a bound in the
    // cases below is twice the distance in pixels.
    int const dx8 = from_centre(x, 8), dy8 = from_centre(y, 8);
    int const dx16 = from_centre(x, 16), dy16 = from_centre(y, 16);
    int const dx32 = from_centre(x, 32), dy32 = from_centre(y, 32);
    switch (design) {
    // Row 7 of each course is a joint. The shift by 8 in every second course puts the upright
    // joints at x = 0 and 16, then at 8 and 24.
    case 0: return y % 8 == 7 || (x + y / 8 % 2 * 8) % 16 == 0;
    case 1: return y % 4 == 3 || (x + y / 4 % 2 * 4) % 8 == 0;
    case 2: return (x / 4 + y / 4) % 2 == 0;
    case 3: return (x / 8 + y / 8) % 2 == 0;
    case 4: return (x / 16 + y / 16) % 2 == 0;
    case 5: return y % 4 == 0;
    case 6: return x % 4 < 2;
    case 7: return (x + y) % 8 < 2;
    case 8: return modulo(x - y, 8) < 2;
    case 9: return x % 8 == 0 || y % 8 == 0;
    case 10: return (x + y) % 8 == 0 || modulo(x - y, 8) == 0;
    case 11: {
        // The root is twice the distance in pixels, so dividing by 8 gives rings four pixels wide.
        int const radius = square_root(dx32 * dx32 + dy32 * dy32) / 8;
        return radius % 2 == 0;
    }
    case 12: return dx8 * dx8 + dy8 * dy8 <= 16;
    case 13: return dx16 * dx16 + dy16 * dy16 <= 100;
    case 14: return magnitude(dx8) + magnitude(dy8) <= 6;
    // The sum of two odd offsets is even, so being within 1 of 14 means being exactly 14: an
    // outline one step thick.
    case 15: return magnitude(magnitude(dx16) + magnitude(dy16) - 14) <= 1;
    // The halved triangle runs from 4 at x = 0 down to 0 near x = 8 and back up, a zigzag that
    // repeats every 16 columns.
    case 16: return modulo(y - triangle(x, 16) / 2, 8) == 0;
    case 17: return modulo(y - triangle(x, 16) / 2, 8) < 2;
    case 18: {
        int const shifted = from_centre(x + y / 8 % 2 * 8, 16);
        int const below = 2 * (y % 8) + 1;
        // Keeps pixels near a circle of radius 7.5 around the middle of the row's upper edge, in
        // doubled units 15. The tolerance of 30 on the square makes the arc about one pixel thick,
        // from 14 to 16 in those units.
        return magnitude(shifted * shifted + below * below - 15 * 15) < 30;
    }
    case 19: return x / 8 % 2 ? (x + y) % 8 == 0 : modulo(x - y, 8) == 0;
    case 20: return ((x / 8 + y / 8) % 2 ? y : x) % 4 == 0;
    case 21: return x % 8 <= y % 8;
    case 22: {
        int const dx = from_centre(x + y / 8 % 2 * 4, 8);
        return dx * dx + dy8 * dy8 <= 36;
    }
    case 23: return (x % 8 == 3 && y % 8 >= 1 && y % 8 <= 5) || (y % 8 == 3 && x % 8 >= 1 && x % 8 <= 5);
    case 24: return x % 8 <= 6 && y % 8 <= 6 && (x % 8 == y % 8 || x % 8 == 6 - y % 8);
    case 25: return std::max(magnitude(dx8), magnitude(dy8)) == 5;
    case 26: return std::max(magnitude(dx16), magnitude(dy16)) == 11;
    case 27: return modulo(x / 4 - y / 4, 4) == 0;
    case 28: return x % 8 < 6 && y % 8 < 6;
    case 29: return (x + y) % 16 < 8;
    case 30: return x % 16 < 2 || y % 16 < 2;
    // The larger offset makes square frames; 1 and 3 give 0, 5 and 7 give 1, so the frames are two
    // pixels wide.
    case 31: return std::max(magnitude(dx32), magnitude(dy32)) / 4 % 2 == 0;
    case 32: return modulo(x - triangle(y, 16) / 2, 8) < 2;
    case 33: return x % 4 == 0 && y % 4 == 0;
    // This is design 34, the last of decorative_count. A design added without a case of its own
    // would come out as a copy of it.
    default: return modulo(y + triangle(x, 16), 8) < 2;
    }
}

// Every table below is built from constants of its own, one bitmap or one series each, so that no single constant
// costs a compiler more than its default budget of evaluation steps.
template <int Design>
constexpr Large_Bitmap decorative_bitmap = draw([](int x, int y) { return decorative_bit(Design, x, y); });

template <std::size_t... Design>
constexpr std::array<Large_Bitmap, decorative_count> gather_decorative(std::index_sequence<Design...>) {
    return {decorative_bitmap<static_cast<int>(Design)>...};
}

// The rank of a pixel in the 32 x 32 ordered-dither matrix: each quadrant of a square takes every fourth rank.
constexpr int dispersed_rank(int x, int y) {
    // Each pair of coordinate bits gives one base-four digit, the lowest bits the highest digit,
    // so neighbours lie far apart: (0, 0), (1, 1), (1, 0) and (0, 1) get 0, 256, 512 and 768.
    // Every rank from 0 to 1023 occurs once.
    int rank = 0;
    for (int bit = 0; bit < 5; ++bit) {
        int const across = x >> bit & 1, down = y >> bit & 1;
        rank = rank * 4 + 2 * (across ^ down) + down;
    }
    return rank;
}

// How a series grows: bits of lower order fill first, and the dispersed rank settles ties.
enum class Growth { dispersed, small_dots, horizontal_lines, diagonal_lines, large_dots };

// Only the order of the values counts, so squared distances and doubled offsets serve as they are.
// A constant 0 leaves the whole order to the dispersed rank.
constexpr int growth_order(Growth growth, int x, int y) {
    switch (growth) {
    case Growth::dispersed: return 0;
    case Growth::small_dots: return from_centre(x, 8) * from_centre(x, 8) + from_centre(y, 8) * from_centre(y, 8);
    case Growth::horizontal_lines: return magnitude(from_centre(y, 8));
    case Growth::diagonal_lines: return magnitude(from_centre(x + y, 8));
    default: return from_centre(x, 16) * from_centre(x, 16) + from_centre(y, 16) * from_centre(y, 16);
    }
}

// Every pixel's rank in the order in which a series covers them.
constexpr std::array<int, bits> ranks(Growth growth) {
    // Sorting plain numbers, the order's key above the pixel, keeps the work within what a constant may cost.
    constexpr int pixel_bits = 20;
    std::array<std::int64_t, bits> keyed{};
    for (int pixel = 0; pixel < bits; ++pixel) {
        int const x = pixel % side, y = pixel / side;
        // The dispersed rank is below bits, so it can settle ties but not overtake a higher growth
        // order.
        std::int64_t const key = std::int64_t{growth_order(growth, x, y)} * bits + dispersed_rank(x, y);
        // The key stays below 2 to the 19th, since the growth order is at most 450; shifted by 20
        // bits it needs the 64-bit type.
        keyed[static_cast<std::size_t>(pixel)] = key << pixel_bits | pixel;
    }
    std::sort(keyed.begin(), keyed.end());
    std::array<int, bits> rank{};
    // Turns the order round: position i holds a pixel in its low bits, and that pixel's rank is i.
    // The mask works because bits is a power of two.
    for (int i = 0; i < bits; ++i)
        rank[static_cast<std::size_t>(keyed[static_cast<std::size_t>(i)] & (bits - 1))] = i;
    return rank;
}

// Percentages in rising order, two more than the series has steps. Step s spans entries s and s +
// 1, so covered_bits does not read the closing 101.
constexpr float thresholds_190[] = {5,    12.5, 17.5, 27.5, 37.5, 42.5, 47.5, 52.5, 57.5,
                                    62.5, 67.5, 72.5, 77.5, 82.5, 87.5, 95,   101};
constexpr float thresholds_191[] = {2.5,  7.5,  12.5, 17.5, 22.5, 30,   37.5, 42.5, 47.5,
                                    57.5, 67.5, 75,   82.5, 87.5, 92.5, 97.5, 101};
constexpr float thresholds_192[] = {2.5, 7.5,  12.5, 17.5, 22.5, 27.5, 32.5, 37.5, 42.5, 47.5,
                                    55,  62.5, 67.5, 72.5, 77.5, 82.5, 87.5, 92.5, 97.5, 101};
constexpr float thresholds_193[] = {2.5, 7.5, 12.5, 17.5, 22.5, 27.5, 35, 45, 55, 65, 72.5, 80, 87.5, 92.5, 97.5, 101};
constexpr float thresholds_194[] = {2.5, 7.5, 15, 25, 35, 45, 55, 62.5, 67.5, 72.5, 77.5, 82.5, 87.5, 92.5, 97.5, 101};

// Bits that each step of a series covers.
struct Series_Coverage {
    Growth growth;
    float const* thresholds;
    int steps;
    // A step that repeats the one before, or none.
    int repeat_1, repeat_2;
    // The first series has counts of its own, in 64ths of the bitmap; the others cover the middles of their ranges.
    int const* sixty_fourths;
};

// Steps count from 0, so -1 matches none of them.
constexpr int none = -1;
constexpr int coverage_190[] = {4, 6, 7, 8, 10, 12, 16, 18, 20, 24, 26, 32, 36, 40, 48};

// The order must match variable_series, and the steps must add up to variable_step_count: 15 + 15
// + 18 + 14 + 14 = 76.
constexpr Series_Coverage coverages[Zorvi_Global::variable_pattern_count] = {
    {Growth::dispersed, thresholds_190, 15, none, none, coverage_190},
    {Growth::small_dots, thresholds_191, 15, none, none, nullptr},
    {Growth::horizontal_lines, thresholds_192, 18, none, none, nullptr},
    {Growth::diagonal_lines, thresholds_193, 14, none, none, nullptr},
    {Growth::large_dots, thresholds_194, 14, 1, 8, nullptr},
};

constexpr int covered_bits(Series_Coverage const& series, int step) {
    // In the last series step 1 takes the count of step 0, and step 8 that of step 7. Step 0 has
    // none before it and so cannot be a repeat.
    if (step == series.repeat_1 || step == series.repeat_2)
        return covered_bits(series, step - 1);
    if (series.sixty_fourths)
        return series.sixty_fourths[step] * bits / 64;
    // The first step of the second series lies between 2.5 and 7.5 percent; its middle, 5 percent
    // of 1024, is 51.2 and rounds to 51 bits.
    float const middle = (series.thresholds[step] + series.thresholds[step + 1]) / 2;
    return static_cast<int>(middle * bits / 100 + 0.5f); // NOLINT(bugprone-incorrect-roundings): not negative
}

// All steps of a series share one ranking, so a step with a higher count keeps the pixels of a
// lower one and adds to them.
template <std::size_t Series> constexpr std::array<int, bits> series_rank = ranks(coverages[Series].growth);

// The length of the result is the series' own number of steps, so each series has a different
// type.
template <std::size_t Series> constexpr auto draw_series() {
    constexpr Series_Coverage series = coverages[Series];
    std::array<Large_Bitmap, static_cast<std::size_t>(series.steps)> steps{};
    for (int step = 0; step < series.steps; ++step) {
        // The ranks are 0 to 1023 without gaps or repeats, so exactly count bits get set.
        int const count = covered_bits(series, step);
        steps[static_cast<std::size_t>(step)] = draw([count](int x, int y) {
            return series_rank<Series>[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] < count;
        });
    }
    return steps;
}

template <std::size_t Series> constexpr auto series_steps = draw_series<Series>();

template <std::size_t... Series>
constexpr std::array<Large_Bitmap, variable_step_count> gather_variable_steps(std::index_sequence<Series...>) {
    std::array<Large_Bitmap, variable_step_count> steps{};
    std::size_t next = 0;
    // Generic because the arrays differ in length. The comma fold below runs from left to right,
    // which keeps the series in order.
    auto const append = [&](auto const& series) {
        for (Large_Bitmap const& step : series)
            steps[next++] = step;
    };
    (append(series_steps<Series>), ...);
    return steps;
}

// Each list holds a period, the number of lengths, the lengths and a closing -1: 50, 2, 30, 20, -1
// has two lengths that fill a period of 50. This one counts no lengths but still carries a 0.
constexpr std::int16_t dash_solid[] = {0, 0, 0, -1};
constexpr std::int16_t dash_1[] = {50, 2, 30, 20, -1};
constexpr std::int16_t dash_2[] = {20, 2, 0, 20, -1};
constexpr std::int16_t dash_3[] = {50, 4, 26, 12, 0, 12, -1};
constexpr std::int16_t dash_4[] = {100, 2, 25, 75, -1};
constexpr std::int16_t dash_5[] = {100, 2, 50, 50, -1};
constexpr std::int16_t dash_6[] = {100, 2, 75, 25, -1};
constexpr std::int16_t dash_7[] = {200, 2, 50, 150, -1};
constexpr std::int16_t dash_8[] = {200, 2, 100, 100, -1};
constexpr std::int16_t dash_9[] = {200, 2, 150, 50, -1};
constexpr std::int16_t dash_10[] = {100, 2, 60, 40, -1};
constexpr std::int16_t dash_11[] = {100, 6, 40, 12, 12, 12, 12, 12, -1};
constexpr std::int16_t dash_12[] = {100, 4, 70, 10, 10, 10, -1};
constexpr std::int16_t dash_13[] = {100, 6, 70, 10, 0, 10, 0, 10, -1};
constexpr std::int16_t dash_14[] = {100, 4, 80, 10, 0, 10, -1};
constexpr std::int16_t dash_15[] = {100, 8, 50, 10, 0, 10, 10, 10, 0, 10, -1};
constexpr std::int16_t dash_16[] = {100, 2, 0, 100, -1};
constexpr std::int16_t dash_17[] = {12, 2, 6, 6, -1};
// Its lengths add up to 54 and not to its period; drivers and stored pictures know it so.
constexpr std::int16_t dash_18[] = {100, 12, 1, 7, 3, 5, 5, 3, 7, 3, 5, 5, 3, 7, -1};

} // namespace

Small_Bitmap const small_bitmaps[small_bitmap_count] = {
    {0x0F, 0x09, 0x09, 0x0F, 0x00, 0x00, 0x00, 0x00}, {0x10, 0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10},
};

Small_Bitmap const placeholder_bitmap = {0xFF, 0x38, 0x38, 0x10, 0x11, 0x01, 0x83, 0x83};

// With constinit the build fails unless the table is a constant, so initialisers of other static
// objects can read it in whatever order they run.
constinit std::array<Large_Bitmap, decorative_count> const decorative_bitmaps =
    gather_decorative(std::make_index_sequence<decorative_count>());
constinit std::array<Large_Bitmap, variable_step_count> const variable_steps =
    gather_variable_steps(std::make_index_sequence<Zorvi_Global::variable_pattern_count>());

constinit Large_Bitmap const clear_bitmap = draw([](int, int) { return false; });
constinit Large_Bitmap const set_bitmap = draw([](int, int) { return true; });

// The step counts repeat those in coverages and must change with them. From the second series on,
// each begins where the one before ends, as in 129 + 15 = 144; the first ends at 127, which leaves
// entry 128 between.
Variable_Series const variable_series[Zorvi_Global::variable_pattern_count] = {
    {thresholds_190, 113, 15}, {thresholds_191, 129, 15}, {thresholds_192, 144, 18},
    {thresholds_193, 162, 14}, {thresholds_194, 176, 14},
};

// The last three entries share one list, so its address does not tell which pattern was asked for.
std::int16_t const* const dash_table[Zorvi_Global::dash_pattern_count] = {
    dash_solid, dash_1,  dash_2,  dash_3,  dash_4,  dash_5,  dash_6,  dash_7,  dash_8,  dash_9,  dash_10,
    dash_11,    dash_12, dash_13, dash_14, dash_15, dash_16, dash_17, dash_18, dash_18, dash_18,
};

} // namespace zorvi::detail
