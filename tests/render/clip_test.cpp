/*
 * Drives contour offsetting and the two clip regions a rendition derives: the complex clip shifted
 * by the viewport origin, and the hard clip rectangle cut by the complex clip. The derived regions
 * are stored in the rendition's transform data and are computed when asked for. Changing an input
 * drops the stored result, so each test changes one input, looks at the stored state and asks
 * again.
 */
#include "render/test_device.h"
#include "support/counting_hooks.h"

#include <zorvi/render/rendition.h>

#include <vector>

namespace {

using render_test::Device_Holder;

std::vector<ZK_Point> points_of(ZK_Contour_Set const& set) { return {set->points, set->points + set->total_points}; }

ZK_Contour_Set square(float left, float bottom, float size) {
    ZK_Point const corners[] = {
        {left, bottom, 0}, {left + size, bottom, 0}, {left + size, bottom + size, 0}, {left, bottom + size, 0}};
    return ZK_Contour_Set(4, corners, true);
}

// Two contours of 3 and 4 points lie in one array of 7. An offset of (3, 0) gives back the same
// set, while one negative component is enough to move along both axes: with (-5, 2) the last point
// (1, 2) becomes (-4, 4).
TEST(Offset_Contour_Set, MovesOnlyForANegativeOffsetAndKeepsTheFillRule) {
    int const counts[] = {3, 4};
    ZK_Point_D const points[] = {{0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {1, 1, 2}, {2, 1, 2}, {2, 2, 2}, {1, 2, 2}};
    ZK_Contour_Set set(2, counts, points, true);
    set.modify().mode = nonzero_winding;

    EXPECT_EQ(ZR_Offset_Contour_Set(set, 3, 0), set);
    EXPECT_FALSE(ZR_Offset_Contour_Set(ZK_Contour_Set(), -1, -1));

    ZK_Contour_Set const moved = ZR_Offset_Contour_Set(set, -5, 2);
    ASSERT_NE(moved, set);
    EXPECT_EQ(moved->mode, nonzero_winding);
    EXPECT_EQ(moved->contour_count, 2);
    EXPECT_TRUE(moved->owns_arrays);
    EXPECT_EQ(std::vector<int>(moved->counts, moved->counts + 2), (std::vector<int>{3, 4}));
    ASSERT_NE(moved->points_d, nullptr);
    EXPECT_EQ(moved->points_d[6], (ZK_Point_D{-4, 4, 2}));

    // More points than the frame holds.
    std::vector<ZK_Point> many(100, ZK_Point{1, 1, 0});
    ZK_Contour_Set const large = ZR_Offset_Contour_Set(ZK_Contour_Set(100, many.data(), false), 0, -1);
    EXPECT_EQ(points_of(large), std::vector<ZK_Point>(100, ZK_Point{1, 0, 0}));
}

TEST(Complex_Clip, IsShiftedByTheViewportOriginAndCached) {
    Device_Holder const holder;
    ZK_Rendition rendition(holder.device);
    ZK_Contour_Set const clip = square(10, 10, 20);
    rendition.set_complex_clip(clip, false);
    EXPECT_EQ(rendition.shifted_complex_clip(), clip);

    // The viewport is left, right, bottom, top, so its origin is (-5, 0) and the corner (10, 10)
    // moves to (5, 10).
    rendition.set_viewport({-5, 100, 0, 100}, false);
    ZK_Contour_Set const& shifted = rendition.shifted_complex_clip();
    EXPECT_EQ(points_of(shifted).front(), (ZK_Point{5, 10, 0}));
    ZK_Contour_Set_Data const* cached = shifted.get();
    EXPECT_EQ(rendition.shifted_complex_clip().get(), cached);

    rendition.set_complex_clip(nullptr, false);
    EXPECT_FALSE(rendition.net()->transform->shifted_clip);
    EXPECT_FALSE(rendition.shifted_complex_clip());
}

TEST(Complex_Clip, TheHardClipRegionIsTheRectangleCutByTheClip) {
    Device_Holder const holder;
    ZK_Rendition rendition(holder.device);
    rendition.set_hard_clip({0, 100, 0, 50}, false);
    rendition.validate_hard_complex_clip();
    ZK_Transform_Data const& transform = *rendition.net()->transform;
    ASSERT_TRUE(transform.hard_complex_clip_valid);
    EXPECT_EQ(points_of(transform.hard_complex_clip),
              (std::vector<ZK_Point>{{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}}));

    // The square spans 80 to 120 by 40 to 80, so the rectangle leaves 80 to 100 by 40 to 50. Of
    // the probes below, (90, 55) is only in the square and (50, 45) only in the rectangle.
    rendition.set_complex_clip(square(80, 40, 40), false);
    EXPECT_FALSE(rendition.net()->transform->hard_complex_clip_valid);
    rendition.validate_hard_complex_clip();
    ZK_Transform_Data const& clipped = *rendition.net()->transform;
    ASSERT_TRUE(clipped.hard_complex_clip);
    EXPECT_TRUE(clipped.hard_complex_clip->point_inside(ZK_Point{90, 45, 0}));
    EXPECT_FALSE(clipped.hard_complex_clip->point_inside(ZK_Point{90, 55, 0}));
    EXPECT_FALSE(clipped.hard_complex_clip->point_inside(ZK_Point{50, 45, 0}));

    // A new rectangle discards the region itself as well as its valid flag.
    rendition.set_hard_clip({0, 10, 0, 10}, false);
    EXPECT_FALSE(rendition.net()->transform->hard_complex_clip);
    EXPECT_FALSE(rendition.net()->transform->hard_complex_clip_valid);
}

TEST(Complex_Clip, LeaksNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_Rendition rendition(nullptr);
        rendition.set_hard_clip({0, 100, 0, 100}, false);
        rendition.set_complex_clip(square(50, 50, 100), false);
        // The negative origin makes the next call build a moved clip instead of handing back the
        // original.
        rendition.set_viewport({-3, 10, -3, 10}, false);
        (void)rendition.shifted_complex_clip();
        rendition.validate_hard_complex_clip();
    });
}

} // namespace
