/*
 * Checks how point sets hold their arrays: borrowed or copied, float or double, shared between
 * handles or split by modify(). Counting hooks watch the memory, and Counted_Cache reports when
 * the cached data attached to a record is deleted. The static assertions fix the size of handles
 * and which of them convert to which.
 */
#include "support/counting_hooks.h"

#include <zorvi/geometry.h>

#include <array>
#include <type_traits>

namespace {

constexpr std::array<ZK_Point, 4> square = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};

// The counter is held by reference, so it must be declared before the set that owns the cache and
// thus outlive it.
struct Counted_Cache : ZK_Cached_Data {
    explicit Counted_Cache(int& deletions) : deleted(deletions) {}
    ~Counted_Cache() override { ++deleted; }
    int& deleted;
};

// Handles are one pointer each, and a handle of a derived record passes where its base's handle is expected.
static_assert(sizeof(ZK_Shell) == sizeof(void*) && sizeof(ZK_Text) == sizeof(void*));
static_assert(std::is_convertible_v<ZK_Shell const*, ZK_Segment_Set const*> &&
              std::is_convertible_v<ZK_Tristrip const*, ZK_Vertex_Set const*> &&
              std::is_convertible_v<ZK_Markerstrip const*, ZK_Point_Set const*> &&
              std::is_convertible_v<ZK_Polygon const*, ZK_Point_Set const*>);
static_assert(std::is_same_v<decltype(std::declval<ZK_Lattice>().get()), ZK_Complex_Segment_Set_Data const*>);

TEST(PointSet, BorrowsOnlyAGivenArrayWithoutCopy) {
    support::Counting_Hooks hooks;
    std::array<ZK_Point, 4> points = square;
    {
        ZK_Point_Set const borrowed(4, points.data(), false);
        EXPECT_EQ(borrowed->points, points.data());
        EXPECT_EQ(borrowed->owned_arrays, 0U);
        EXPECT_EQ(borrowed->points_d, nullptr);

        ZK_Point_Set const copied(4, points.data(), true);
        points[0].x = 9;
        EXPECT_NE(copied->points, points.data());
        EXPECT_EQ(copied->owned_arrays, ZK_Owned_Array::points);
        EXPECT_EQ(copied->points[0], square[0]);

        // A null array cannot be borrowed, so the set allocates one of its own although copying is
        // off. The cast says which precision is meant. last_size() sees the latest allocation
        // only, so nothing else may be allocated before that check.
        ZK_Point_Set const unfilled(4, static_cast<ZK_Point const*>(nullptr), false);
        EXPECT_NE(unfilled->points, nullptr);
        EXPECT_EQ(unfilled->owned_arrays, ZK_Owned_Array::points);
        EXPECT_EQ(hooks.last_size(), 4 * sizeof(ZK_Point));
    }
    // Destroying the sets released their own arrays and left the caller's alone.
    EXPECT_EQ(hooks.live_blocks(), 0);
    EXPECT_EQ(points[1], square[1]);
}

TEST(PointSet, DoublePointsLeaveTheFloatArrayNull) {
    std::array<ZK_Point_D, 2> const points = {{{1e20, 2, 3}, {4, 5, 6}}};
    ZK_Point_Set const set(2, points.data(), true);
    EXPECT_EQ(set->points, nullptr);
    EXPECT_EQ(set->points_d[0], points[0]);

    ZK_Point_Set clone = set;
    clone.modify();
    EXPECT_EQ(clone->points, nullptr);
    EXPECT_EQ(clone->points_d[1], points[1]);
}

TEST(PointSet, CloneOwnsItsPointsAndStartsWithoutCache) {
    std::array<ZK_Point, 4> points = square;
    int deleted = 0;
    ZK_Point_Set original(4, points.data(), false);
    original->set_cached_data(new Counted_Cache(deleted));
    ZK_Point_Set clone = original;

    // Both handles still share one record here. modify() splits them, and from then on original is
    // the last holder of the first record, so its release() deletes the cache.
    clone.modify();
    EXPECT_NE(clone->points, points.data());
    EXPECT_EQ(clone->owned_arrays, ZK_Owned_Array::points);
    EXPECT_FALSE(clone->cached_data);
    EXPECT_EQ(clone->points[3], square[3]);
    EXPECT_TRUE(original->cached_data);

    original.release();
    EXPECT_EQ(deleted, 1);
}

TEST(PointSet, CountZeroWithCopyOwnsAnEmptyArray) {
    support::Counting_Hooks hooks;
    ZK_Point_Set const empty(0, square.data(), true);
    EXPECT_EQ(empty->owned_arrays, ZK_Owned_Array::points);
    EXPECT_EQ(empty->count, 0);
}

TEST(PointSet, CacheSlotKeepsWhatItIsGiven) {
    int deleted = 0;
    ZK_Point_Set const set(4, square.data(), false);
    set->invalidate_cached_data();
    auto const* cache = new Counted_Cache(deleted);
    set->set_cached_data(cache);
    // Storing the pointer that is already held must not delete it.
    set->set_cached_data(cache);
    EXPECT_EQ(set->cached_data.get(), cache);
    EXPECT_EQ(deleted, 0);
    set->invalidate_cached_data();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(set->cached_data);
}

TEST(Polygon, ClonesAsAPolygonAndPassesAsAPointSet) {
    ZK_Polygon polygon(4, square.data(), false);
    ZK_Polygon const shared = polygon;
    // The second handle forces modify() to clone, and the clone must keep the derived type, not
    // shrink to a plain point set.
    polygon.modify();
    EXPECT_NE(dynamic_cast<ZK_Polygon_Data const*>(polygon.get()), nullptr);

    ZK_Point_Set const as_points = polygon;
    ZK_Polytriangle const strip(as_points);
    EXPECT_EQ(strip.get(), polygon.get());
    // polygon, as_points and strip share the cloned record; shared kept the first one and does not
    // count.
    EXPECT_EQ(polygon->reference_count, 3);
}

} // namespace
