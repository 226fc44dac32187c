/*
 * Checks the contour set itself: who owns its arrays, what a copy keeps, which plane it projects
 * to, point tests, cleanup in place and the processed set it stores. Most tests build a small set
 * from literal points, change its mode through modify() where needed and compare fields or results
 * with values worked out by hand. Sets built with false as last argument read the caller's arrays,
 * so those arrays must outlive them.
 */
#include <zorvi/geometry/contour_set.h>

#include <gtest/gtest.h>
#include <support/counting_hooks.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

ZK_Point const unit_square[]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(ContourSet, ConstructorsBorrowOrCopy) {
    ZK_Contour_Set const none(0, unit_square, false);
    EXPECT_EQ(none->contour_count, 0);
    EXPECT_EQ(none->total_points, 0);
    ZK_Contour_Set const owned(3, unit_square, true);
    EXPECT_TRUE(owned->owns_arrays);
    // Different addresses prove the copy; the borrowing set below must instead keep the very same
    // pointer.
    EXPECT_NE(owned->points, unit_square);
    EXPECT_EQ(owned->counts[0], 3);
    EXPECT_EQ(owned->points[2], unit_square[2]);
    int const counts[]{2, 2};
    ZK_Contour_Set const two(2, counts, unit_square, false);
    EXPECT_EQ(two->total_points, 4);
    EXPECT_EQ(two->points, unit_square);
}

TEST(ContourSet, CopiesKeepTheirCountAndDropTheMode) {
    ZK_Contour_Set_Data const* copy = nullptr;
    {
        auto* source = new ZK_Contour_Set_Data(4, unit_square, false);
        ZK_Contour_Set const holder(source);
        holder.shared().mode = nonzero_winding;
        // The copy is taken inside the block and used after holder is gone, so anything it still
        // shared with the source would show up below.
        copy = static_cast<ZK_Contour_Set_Data const*>(holder->copy());
    }
    ZK_Contour_Set const kept(copy);
    EXPECT_EQ(kept->counts[0], 4);
    // A single contour's count lives inside the object. The copy must point to its own field,
    // since the source's address would dangle once the source is destroyed.
    EXPECT_EQ(kept->counts, &kept->single_count);
    EXPECT_EQ(kept->mode, even_odd);
}

TEST(ContourSet, ProjectionDropsTheLargestMagnitude) {
    struct Case {
        ZK_Vector normal;
        int u, v;
    };
    // A normal and its opposite give the same plane.
    for (Case const& c : std::vector<Case>{
             {{0, 0, 1}, 0, 1}, {{1, 0, 0}, 1, 2}, {{0, 1, 0}, 0, 2}, {{0, 0, -1}, 0, 1}, {{1, 1, 0}, 0, 2}}) {
        // The axes left over come in rising order, and the sign of the normal plays no part. In
        // the tie {1, 1, 0} it is y that is dropped, giving 0 and 2.
        ZK_Contour_Set set(4, unit_square, false);
        set.modify().force_projection(c.normal);
        EXPECT_EQ(set->processing_info->axis_u, c.u);
        EXPECT_EQ(set->processing_info->axis_v, c.v);
    }
}

TEST(ContourSet, PointInsideByParityOrWinding) {
    ZK_Contour_Set const square(4, unit_square, false);
    struct Case {
        ZK_Point point;
        bool inside;
    };
    // The border samples fix which sides belong to the square: the middle of the right edge counts
    // as inside, the middles of the other three as outside.
    for (Case const& c : std::vector<Case>{{{0.5F, 0.5F, 0}, true},
                                           {{0, 0.5F, 0}, false},
                                           {{1, 0.5F, 0}, true},
                                           {{0.5F, 0, 0}, false},
                                           {{0.5F, 1, 0}, false}})
        EXPECT_EQ(square->point_inside(c.point), c.inside) << c.point.x << " " << c.point.y;
    ZK_Point_D const nested[]{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
    int const counts[]{4, 4};
    ZK_Contour_Set ring(2, counts, nested, false);
    EXPECT_FALSE(ring->point_inside(ZK_Point{2, 2, 0}));
    // Both squares wind the same way, so the centre is enclosed twice: even by parity, hence
    // outside, but nonzero by winding. The new mode must take effect although the set has already
    // answered once.
    ring.modify().mode = nonzero_winding;
    EXPECT_TRUE(ring->point_inside(ZK_Point{2, 2, 0}));
    EXPECT_FALSE(ZK_Contour_Set(0, unit_square, false)->point_inside(ZK_Point{0, 0, 0}));
}

TEST(ContourSet, CleanupRemovesRepeatsAndSpikes) {
    ZK_Point const p{0, 0, 0}, q{1, 0, 0}, r{1, 1, 0}, s{5, 5, 0}, t{6, 5, 0}, u{6, 6, 0};
    std::vector<ZK_Point> spike{p, q, p};
    int spike_count[]{3};
    cleanup_contour_set(1, spike_count, spike.data());
    // Once the closing repeat of p is gone, only a path to q and back is left, which encloses
    // nothing, so the contour is emptied.
    EXPECT_EQ(spike_count[0], 0);
    std::vector<ZK_Point> repeated{p, p, q, r, p};
    int repeated_count[]{5};
    cleanup_contour_set(1, repeated_count, repeated.data());
    ASSERT_EQ(repeated_count[0], 3);
    EXPECT_EQ(repeated[2], r);
    std::vector<ZK_Point> two{p, p, q, r, s, t, u};
    int two_counts[]{4, 3};
    cleanup_contour_set(2, two_counts, two.data());
    EXPECT_EQ(two_counts[0], 3);
    EXPECT_EQ(two_counts[1], 3);
    // Contours stay packed: the first shrinks from 4 points to 3, so the second moves down one
    // place and s goes from index 4 to 3.
    EXPECT_EQ(two[3], s);
    EXPECT_EQ(two[5], u);
}

// A negative count is an empty contour: the contours after it are read from where they stand.
TEST(ContourSet, NegativeCountIsAnEmptyContour) {
    ZK_Point const p{0, 0, 0}, q{1, 0, 0}, r{1, 1, 0}, s{0, 1, 0};
    std::vector<ZK_Point> points{p, p, q, r, s};
    int counts[]{-3, 5};
    cleanup_contour_set(2, counts, points.data());
    // The count is rewritten as 0, not left at -3, and the next contour starts at index 0. It then
    // loses its doubled p, leaving p, q, r, s.
    EXPECT_EQ(counts[0], 0);
    ASSERT_EQ(counts[1], 4);
    EXPECT_EQ(points[3], s);
    int const set_counts[]{-3, 4};
    ZK_Contour_Set square(2, set_counts, points.data(), false);
    EXPECT_TRUE(square->point_inside(ZK_Point{0.5F, 0.5F, 0}));

    // Separate pieces are cut and handed on one by one from the same places.
    ZK_Point const two[]{p, q, r, s, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    int const piece_counts[]{-3, 4, 4};
    ZK_Contour_Set pieces(3, piece_counts, two, true);
    pieces.modify().mode = independent_contours;
    double area = 0;
    pieces->triangulate(
        [](ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* sum) {
            *static_cast<double*>(sum) += std::abs((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x)) / 2;
        },
        &area);
    // Two unit squares give 2. Absolute areas are summed, so triangles of opposite winding cannot
    // cancel out.
    EXPECT_DOUBLE_EQ(area, 2);
    // Each piece as its count and first point; the empty one comes with none.
    std::vector<std::pair<int, ZK_Point>> delivered;
    pieces->polygonize(
        [](int count, ZK_Point const* points_in, void* out) {
            // With a count of 0 there is no first point to read, so a marker that matches no input
            // point is stored.
            static_cast<std::vector<std::pair<int, ZK_Point>>*>(out)->emplace_back(
                count, count > 0 ? points_in[0] : ZK_Point{-1, -1, -1});
        },
        &delivered, 0);
    EXPECT_EQ(delivered, (std::vector<std::pair<int, ZK_Point>>{{0, {-1, -1, -1}}, {4, p}, {4, {5, 0, 0}}}));
}

TEST(ContourSet, ProcessedSetIsMadeOnce) {
    ZK_Point const twice[]{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
    int const counts[]{4, 4};
    ZK_Contour_Set set(2, counts, twice, false);
    set.modify().mode = nonzero_winding;
    set->validate_processed_set();
    ZK_Contour_Set_Data const* first = set->processed_set.get();
    set->validate_processed_set();
    // The same address shows that the second call kept the stored result instead of building
    // another.
    EXPECT_EQ(set->processed_set.get(), first);
    // The squares overlap between (1, 1) and (2, 2). Their union drops those two corners and gains
    // the crossings (2, 1) and (1, 2), so 8 - 2 + 2 leaves 8 points.
    EXPECT_EQ(first->counts[0], 8);
}

TEST(ContourSet, FailingHooksLeakNothing) {
    // The set, its copy and its processed set are all created inside the callable, so a failure at
    // any of these steps must release what the earlier ones took.
    support::with_each_allocation_failing([] {
        ZK_Contour_Set set(4, unit_square, true);
        ZK_Contour_Set const copy(static_cast<ZK_Contour_Set_Data const*>(set->copy()));
        set.modify().mode = nonzero_winding;
        set->validate_processed_set();
    });
}

} // namespace
