/*
 * Checks the pattern, dash and lookup tables reached through ZORVI and SHARED, partly against
 * literal rows and partly by properties such as bit counts, nesting and ranges. Bitmaps are copied
 * out by entry() and then compared with bits_set() and covers(). The serial counter is shared by
 * the whole process, so one test measures it relative to its current value and another looks at it
 * in a new process.
 */
#include <zorvi/core/global.h>
#include <zorvi/core/pointer.h>
#include <zorvi/core/shared_tables.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <vector>

namespace {

constexpr int small_bytes = Zorvi_Global::small_bitmap_bytes;
constexpr int large_bytes = Zorvi_Global::large_bitmap_bytes;

// The table holds bare pointers without a length, so the caller has to pass the size that fits the
// code. Here codes up to 73 are read as small bitmaps and 77 to 189 as large ones.
std::vector<unsigned char> entry(int code, int bytes) {
    unsigned char const* bits = ZORVI.fill_patterns[code];
    return {bits, bits + bytes};
}

int bits_set(std::vector<unsigned char> const& bitmap) {
    int count = 0;
    for (unsigned char byte : bitmap)
        count += std::popcount(byte);
    return count;
}

// True when no bit is set in the smaller bitmap alone: 0x18 covers 0x10 but not 0x11. The smaller
// one must be at least as long as the larger.
bool covers(std::vector<unsigned char> const& larger, std::vector<unsigned char> const& smaller) {
    for (std::size_t i = 0; i < larger.size(); ++i)
        if ((smaller[i] & ~larger[i]) != 0)
            return false;
    return true;
}

using Rows = std::vector<unsigned char>;

TEST(Global, ComputesNestedHalftonesFromTheDitherMatrix) {
    struct Case {
        int code;
        Rows rows;
    };
    // A higher code has fewer bits set: 0 is full, 32 is a checkerboard with 4 bits in each of 8
    // rows, and 64 is empty.
    Case const cases[] = {
        {0, Rows(8, 0xFF)},
        {1, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {32, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
        {63, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {64, Rows(8, 0)},
    };
    for (Case const& row : cases)
        EXPECT_EQ(entry(row.code, small_bytes), row.rows) << "halftone " << row.code;
    for (int n = 0; n < Zorvi_Global::halftone_count; ++n) {
        EXPECT_EQ(ZORVI.fill_patterns[n], ZORVI.halftone_patterns[n]);
        EXPECT_EQ(bits_set(entry(n, small_bytes)), 64 - n) << "halftone " << n;
        if (n > 0) {
            // Together with the counts this means that a step clears exactly one bit and sets
            // none.
            EXPECT_TRUE(covers(entry(n - 1, small_bytes), entry(n, small_bytes))) << "halftone " << n;
        }
    }
}

TEST(Global, HoldsTheSmallBitmapsAndOnePlaceholder) {
    struct Case {
        int code;
        Rows rows;
    };
    Case const cases[] = {
        {65, {0x0F, 0x09, 0x09, 0x0F, 0, 0, 0, 0}},
        {66, {0x10, 0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10}},
        {67, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
        {68, {0, 0, 0, 0, 0xFF, 0, 0, 0}},
        {69, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {70, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
        {71, {0, 0, 0, 0x18, 0x18, 0, 0, 0}},
        {72, Rows(8, 0x10)},
        {73, {0xFF, 0x38, 0x38, 0x10, 0x11, 0x01, 0x83, 0x83}},
    };
    for (Case const& row : cases)
        EXPECT_EQ(entry(row.code, small_bytes), row.rows) << "pattern " << row.code;
    // Compares pointers, not bytes: these codes share the storage of 73. Codes 190 to 194 are the
    // variable patterns, whose bitmaps are found through variable_fill_pattern.
    for (int code : {74, 75, 76, 190, 191, 192, 193, 194})
        EXPECT_EQ(ZORVI.fill_patterns[code], ZORVI.fill_patterns[73]) << "pattern " << code;
}

TEST(Global, HoldsDistinctDecorativeBitmaps) {
    std::set<std::vector<unsigned char>> seen;
    for (int code = 77; code <= 111; ++code) {
        std::vector<unsigned char> const bitmap = entry(code, large_bytes);
        int const count = bits_set(bitmap);
        EXPECT_GT(count, 0) << "pattern " << code;
        // A large bitmap has 1024 bits, so these two bounds rule out an empty and a full one.
        EXPECT_LT(count, 1024) << "pattern " << code;
        EXPECT_TRUE(seen.insert(bitmap).second) << "pattern " << code << " repeats another";
    }
    // The empty and the full bitmap are the ends between which the variable series run.
    EXPECT_EQ(bits_set(entry(112, large_bytes)), 0);
    EXPECT_EQ(bits_set(entry(128, large_bytes)), 1024);
}

TEST(Global, GradesEachVariableSeriesFromStepToStep) {
    struct Series {
        int first, last;
    };
    // The first two ranges leave out 128, the full bitmap.
    for (Series const series :
         {Series{113, 127}, Series{129, 143}, Series{144, 161}, Series{162, 175}, Series{176, 189}}) {
        // Every series is compared from the empty bitmap upwards, so its first step must already
        // add bits.
        std::vector<unsigned char> before = entry(112, large_bytes);
        for (int code = series.first; code <= series.last; ++code) {
            std::vector<unsigned char> const step = entry(code, large_bytes);
            EXPECT_TRUE(covers(step, before)) << "step " << code;
            // These two steps equal the one before them; the others must differ from theirs.
            bool const repeats = code == 177 || code == 184;
            EXPECT_EQ(step == before, repeats) << "step " << code;
            before = step;
        }
        EXPECT_LT(bits_set(before), 1024);
    }
    // Coverage in 64ths of 1024 bits, hence the factor 16: step 113 has 4 * 16 = 64 bits set and
    // step 127 has 48 * 16 = 768.
    int const sixty_fourths[] = {4, 6, 7, 8, 10, 12, 16, 18, 20, 24, 26, 32, 36, 40, 48};
    for (int step = 0; step < 15; ++step)
        EXPECT_EQ(bits_set(entry(113 + step, large_bytes)), sixty_fourths[step] * 16) << "step " << 113 + step;
}

TEST(Global, FindsTheStepOfAVariablePattern) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        int pattern;
        float percent;
        int entry;
    };
    // The pairs around a threshold fix which side it belongs to: for pattern 190, 4.9 is still
    // empty and 5 is the first step. NaN and negative infinity give the empty bitmap, positive
    // infinity the full one. The last row holds numbers that are no variable pattern, which give
    // the empty bitmap at any percentage tried.
    Case const cases[] = {
        {190, 4.9f, 112}, {190, 5, 113},     {190, 12.4f, 113}, {190, 94.9f, 127},    {190, 95, 128},
        {191, 0, 112},    {191, 2.5f, 129},  {191, 97.5f, 128}, {191, 150, 128},      {192, 55, 154},
        {193, 50, 169},   {194, 97.4f, 189}, {194, nan, 112},   {194, infinity, 128}, {194, -infinity, 112},
        {189, 50, 112},   {195, 50, 112},    {-1, 50, 112},     {1000, 50, 112},
    };
    for (Case const& row : cases)
        EXPECT_EQ(ZORVI.variable_fill_pattern(row.pattern, row.percent), ZORVI.fill_patterns[row.entry])
            << "pattern " << row.pattern << " at " << row.percent;
    EXPECT_EQ(ZORVI.variable_pattern_thresholds[2][19], 101.0f);
}

TEST(Global, HoldsTheDashTable) {
    auto const dashes = [](int code) {
        std::vector<int> words;
        std::int16_t const* at = ZORVI.dash_patterns[code];
        // The terminator is the sole mark of a row's length, and it is kept in the result.
        do
            words.push_back(*at);
        while (*at++ != -1);
        return words;
    };
    EXPECT_EQ(dashes(0), (std::vector<int>{0, 0, 0, -1}));
    EXPECT_EQ(dashes(1), (std::vector<int>{50, 2, 30, 20, -1}));
    EXPECT_EQ(dashes(15), (std::vector<int>{100, 8, 50, 10, 0, 10, 10, 10, 0, 10, -1}));
    EXPECT_EQ(dashes(18), (std::vector<int>{100, 12, 1, 7, 3, 5, 5, 3, 7, 3, 5, 5, 3, 7, -1}));
    EXPECT_EQ(ZORVI.dash_patterns[19], ZORVI.dash_patterns[18]);
    EXPECT_EQ(ZORVI.dash_patterns[20], ZORVI.dash_patterns[18]);
    // The second word counts the dash lengths, and the two leading words and the terminator make
    // up the other 3: code 1 has 2 + 3 = 5 words. Code 0 does not follow this and is left out.
    for (int code = 1; code < Zorvi_Global::dash_pattern_count; ++code) {
        std::vector<int> const words = dashes(code);
        EXPECT_EQ(static_cast<int>(words.size()), words[1] + 3) << "pattern " << code;
    }
}

TEST(Shared, HoldsTheDitherMatrixAndByteTables) {
    std::vector<int> ranks;
    for (std::uint16_t threshold : SHARED.dither_thresholds) {
        // A threshold is its rank times 1024 plus 512, so rank 63 gives 65024, which still fits 16
        // bits.
        EXPECT_EQ(threshold % 1024, 512);
        ranks.push_back(threshold / 1024);
    }
    EXPECT_EQ(std::vector<int>(ranks.begin(), ranks.begin() + 8), (std::vector<int>{63, 15, 51, 3, 60, 12, 48, 0}));
    std::sort(ranks.begin(), ranks.end());
    // After sorting, this shows that the ranks are 0 to 63 without a gap or a repeat.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(ranks[i], i);

    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(SHARED.bit_reverse[SHARED.bit_reverse[i]], i);
        EXPECT_EQ(std::popcount(SHARED.bit_reverse[i]), std::popcount(static_cast<unsigned>(i)));
        EXPECT_EQ(SHARED.lower_case[i], i >= 'A' && i <= 'Z' ? i + 32 : i);
    }
    // The checks in the loop would also pass for a table that maps each byte to itself; these two
    // values rule that out.
    EXPECT_EQ(SHARED.bit_reverse[1], 128);
    EXPECT_EQ(SHARED.bit_reverse[0x0F], 0xF0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(SHARED.bit_counts[i], std::popcount(static_cast<unsigned>(i)));
}

TEST(Shared, HoldsArcCosinesWithinOneUnitInTheLastPlace) {
    EXPECT_EQ(SHARED.arc_cosine[0], 0.0f);
    // Entry i belongs to the cosine 1 - i / 250, so 250 stands for 0 and 500 for -1.
    EXPECT_EQ(SHARED.arc_cosine[250], std::numbers::pi_v<float> / 2);
    EXPECT_EQ(SHARED.arc_cosine[500], std::numbers::pi_v<float>);
    for (int i = 0; i <= 500; ++i) {
        float const exact = static_cast<float>(std::acos(1 - i / 250.0));
        // The tolerance is the distance to the next float upwards. Any target above pi would do in
        // place of 4.
        EXPECT_LE(std::abs(SHARED.arc_cosine[i] - exact), std::nextafter(exact, 4.0f) - exact) << "entry " << i;
    }
}

TEST(Shared, HoldsRandomValuesInTheirRanges) {
    auto const [unit_low, unit_high] =
        std::minmax_element(std::begin(SHARED.random_unit), std::end(SHARED.random_unit));
    EXPECT_GE(*unit_low, 0.0012f);
    EXPECT_LE(*unit_high, 0.999f);
    auto const [low, high] = std::minmax_element(std::begin(SHARED.random_signed), std::end(SHARED.random_signed));
    EXPECT_GE(*low, -0.985f);
    EXPECT_LE(*high, 0.929f);
    EXPECT_LT(*low, 0.0f);
    // Guards against a table that stays in range but repeats a few values.
    EXPECT_GT(std::set<float>(std::begin(SHARED.random_signed), std::end(SHARED.random_signed)).size(), 2000U);
}

struct Stamp_Data : ZK_Counted {
    Stamp_Data* copy() const override { return new Stamp_Data(*this); }
};

TEST(Global, CountsTheSerialsOfRecords) {
    // Records made earlier in this process have already moved the counter, so the test works with
    // differences.
    std::int32_t const before = ZORVI.serial_counter;
    ZK_Pointer<Stamp_Data> record = new Stamp_Data;
    EXPECT_EQ(record->change_serial, before + 1);
    // Modifying takes a new serial even though this handle is the record's one user.
    record.modify();
    EXPECT_EQ(record->change_serial, before + 2);
    EXPECT_EQ(ZORVI.serial_counter, before + 2);
    EXPECT_EQ(ZORVI.system_info, nullptr);
}

// A new process shows the counter as the library leaves it at load.
bool counting_starts_at_one() {
    // Has to come before the first record is made, as making one moves the counter.
    if (ZORVI.serial_counter != 0)
        return false;
    ZK_Pointer<Stamp_Data> const first = new Stamp_Data;
    return first->change_serial == 1;
}

TEST(GlobalDeathTest, GivesTheFirstRecordSerialOne) {
    // This style runs the test program anew for the child instead of carrying on from a fork,
    // which would inherit a counter that other tests have moved. The child's answer comes back as
    // its exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(counting_starts_at_one() ? EXIT_SUCCESS : EXIT_FAILURE),
                testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace
