/*
 * Checks how dash, fill and hatch patterns store their data, and which of them own it. Fill and
 * hatch patterns take a flag that chooses between copying the caller's array and borrowing it, and
 * copy() keeps that choice; dash patterns and line sets hold copies of their dashes in every test
 * here. Faulty sizes and null arrays turn into empty patterns. The last test builds and copies
 * each kind while allocations fail.
 */
#include "support/counting_hooks.h"

#include <zorvi/render/pattern.h>

#include <utility>
#include <vector>

namespace {

// Reads the whole stored array: period, count, the dashes and a closing -1, which makes count + 3
// values, such as 5 for two dashes.
std::vector<short> stored(ZK_Dash_Pattern const& pattern) {
    return {pattern->array(), pattern->array() + pattern->count() + 3};
}

TEST(Dash_Pattern, StoresPeriodCountDashesAndEnd) {
    short const dashes[] = {30, 20};
    // A positive period is kept, even if longer than the dashes, as 60 is here; zero or a negative
    // one is replaced by the sum, 30 + 20 = 50. A negative count or a null array stores no dashes,
    // but a given period of 7 survives.
    struct Case {
        int count;
        short const* dashes;
        short period;
        std::vector<short> expected;
    } const cases[] = {
        {2, dashes, 0, {50, 2, 30, 20, -1}}, {2, dashes, 60, {60, 2, 30, 20, -1}}, {2, dashes, -5, {50, 2, 30, 20, -1}},
        {0, nullptr, 0, {0, 0, -1}},         {-4, dashes, 7, {7, 0, -1}},          {3, nullptr, 0, {0, 0, -1}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", period " << c.period);
        EXPECT_EQ(stored(ZK_Dash_Pattern(c.count, c.dashes, c.period)), c.expected);
    }
}

TEST(Dash_Pattern, CopyOwnsItsArray) {
    short const dashes[] = {4, 2, 1};
    ZK_Dash_Pattern const first(3, dashes, 0);
    ZK_Dash_Pattern const second(first->copy());
    EXPECT_NE(second->array(), first->array());
    EXPECT_EQ(stored(second), stored(first));
    // A copy has the same contents but its own serial, so the two records can be told apart.
    EXPECT_NE(second->change_serial, first->change_serial);
}

TEST(Fill_Pattern, CopiesRowsOrBorrowsThem) {
    unsigned char bits[8] = {0, 0, 0, 0b10, 0, 0, 0, 0};
    ZK_Fill_Pattern const copied(10, 4, bits, true);
    ZK_Fill_Pattern const borrowed(10, 4, bits, false);
    EXPECT_EQ(copied->bytes_per_row, 2);
    EXPECT_TRUE(copied->owns_bits);
    EXPECT_NE(copied->bits, bits);
    EXPECT_FALSE(borrowed->owns_bits);
    EXPECT_EQ(borrowed->bits, bits);

    // Column 9 of row 1 is bit 1 of byte 3.
    bits[3] = 0;
    // Ten pixels take 2 bytes a row, so the byte is 1 * 2 + 9 / 8 = 3 and the bit 9 & 7 = 1,
    // counted from the lowest. The copied pattern still has it after the caller's array was
    // cleared.
    EXPECT_EQ(copied->bits[1 * copied->bytes_per_row + 9 / 8] >> (9 & 7) & 1, 1);
    EXPECT_EQ(borrowed->bits[3], 0);

    ZK_Fill_Pattern const copy_of_copied(copied->copy());
    ZK_Fill_Pattern const copy_of_borrowed(borrowed->copy());
    EXPECT_NE(copy_of_copied->bits, copied->bits);
    EXPECT_EQ(copy_of_copied->bits[3], 0b10);
    EXPECT_EQ(copy_of_borrowed->bits, bits);
}

TEST(Fill_Pattern, NegativeSizeOrMissingBitsGiveNoPixels) {
    ZK_Fill_Pattern const negative(-3, -1, nullptr, true);
    EXPECT_EQ(negative->width, 0);
    EXPECT_EQ(negative->height, 0);
    EXPECT_EQ(negative->bytes_per_row, 0);
    // With no bits to copy, the pattern owns nothing although a copy was asked for.
    ZK_Fill_Pattern const without_bits(8, 8, nullptr, true);
    EXPECT_EQ(without_bits->bits, nullptr);
    EXPECT_FALSE(without_bits->owns_bits);
}

TEST(Parallel_Line_Set, SumsItsDashesAndCopiesThem) {
    float const dashes[] = {0.5F, 0.25F};
    ZK_Parallel_Line_Set const dashed(1, 2, 0.5F, 3, 0.25F, 2, dashes);
    // The period is the sum of the dashes, 0.5 + 0.25; without dashes it is 1, and a null array
    // sets the count to 0.
    EXPECT_FLOAT_EQ(dashed.period, 0.75F);
    EXPECT_FLOAT_EQ(ZK_Parallel_Line_Set(0, 0, 0, 1, 0, 0, dashes).period, 1.0F);
    EXPECT_EQ(ZK_Parallel_Line_Set(0, 0, 0, 1, 0, 2, nullptr).dash_count, 0);

    ZK_Parallel_Line_Set assigned;
    EXPECT_FLOAT_EQ(assigned.spacing, 1.0F);
    assigned = dashed;
    ZK_Parallel_Line_Set const constructed(dashed);
    // std::as_const makes both pointers the same const type, as the list requires.
    for (ZK_Parallel_Line_Set const* set : {&std::as_const(assigned), &constructed}) {
        EXPECT_NE(set->dashes.get(), dashed.dashes.get());
        EXPECT_EQ(set->dash_count, 2);
        EXPECT_FLOAT_EQ(set->dashes[1], 0.25F);
        EXPECT_FLOAT_EQ(set->period, 0.75F);
        EXPECT_FLOAT_EQ(set->spacing, 3.0F);
    }

    // Assigning through an alias hides the self-assignment from compiler warnings. An assignment
    // that freed its dashes before copying them would lose them here.
    ZK_Parallel_Line_Set& alias = assigned;
    assigned = alias;
    EXPECT_FLOAT_EQ(assigned.dashes[0], 0.5F);

    assigned = ZK_Parallel_Line_Set();
    EXPECT_EQ(assigned.dash_count, 0);
    EXPECT_EQ(assigned.dashes, nullptr);
}

TEST(Hatch_Pattern, OwnsCopiedSetsAndBorrowsTheOthers) {
    float const dashes[] = {2, 1};
    ZK_Parallel_Line_Set const sets[] = {{0, 0, 0, 2, 0, 2, dashes}, {1, 1, 1.5F, 4, 1, 0, nullptr}};

    ZK_Hatch_Pattern const borrowed(2, sets, false);
    EXPECT_EQ(borrowed->sets, sets);
    EXPECT_FALSE(borrowed->owns_sets);
    ZK_Hatch_Pattern const copy_of_borrowed(borrowed->copy());
    // Copying a borrowed hatch borrows again, so the caller's sets must outlive the copy as well.
    EXPECT_EQ(copy_of_borrowed->sets, sets);

    ZK_Hatch_Pattern const owned(2, sets, true);
    ZK_Hatch_Pattern const copy_of_owned(owned->copy());
    for (ZK_Hatch_Pattern const* hatch : {&owned, &copy_of_owned}) {
        EXPECT_TRUE((*hatch)->owns_sets);
        ASSERT_EQ((*hatch)->set_count, 2);
        EXPECT_NE((*hatch)->sets, sets);
        EXPECT_FLOAT_EQ((*hatch)->sets[0].period, 3.0F);
        EXPECT_FLOAT_EQ((*hatch)->sets[1].angle, 1.5F);
    }
    EXPECT_NE(copy_of_owned->sets, owned->sets);
    // Owning goes all the way down: each copied set has a dash array of its own too.
    EXPECT_NE(copy_of_owned->sets[0].dashes.get(), owned->sets[0].dashes.get());
    EXPECT_EQ(ZK_Hatch_Pattern(-1, sets, true)->set_count, 0);
}

TEST(Patterns, LeakNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        short const dashes[] = {3, 1};
        unsigned char const bits[32] = {};
        float const lengths[] = {1, 2, 3};
        // Both sets have dashes, so copying the second can fail when the first is already complete
        // and has to be released.
        ZK_Parallel_Line_Set const sets[] = {{0, 0, 0, 1, 0, 3, lengths}, {0, 0, 1, 1, 0, 3, lengths}};

        ZK_Dash_Pattern const dash(2, dashes, 0);
        ZK_Dash_Pattern const dash_copy(dash->copy());
        ZK_Fill_Pattern const fill(16, 16, bits, true);
        ZK_Fill_Pattern const fill_copy(fill->copy());
        ZK_Hatch_Pattern const hatch(2, sets, true);
        ZK_Hatch_Pattern const hatch_copy(hatch->copy());
        // Assignment allocates as well, into an object that already exists. All objects live
        // inside the callback, so they are gone when it returns or an exception leaves it.
        ZK_Parallel_Line_Set assigned;
        assigned = sets[0];
    });
}

} // namespace
