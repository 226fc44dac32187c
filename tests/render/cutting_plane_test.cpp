#include "support/counting_hooks.h"

#include <zorvi/render/cutting_plane.h>

#include <cmath>
#include <vector>

namespace {

TEST(Cutting_Plane, KeepsBothPrecisions) {
    ZK_Cutting_Plane const narrow(ZK_Plane{1, 2, 3, 0.1F});
    EXPECT_EQ(narrow->plane_d, (ZK_Plane_D{1, 2, 3, static_cast<double>(0.1F)}));

    ZK_Cutting_Plane const wide(ZK_Plane_D{0, 0, 1, 1e40});
    EXPECT_TRUE(std::isinf(wide->plane.d));
    EXPECT_EQ(wide->plane_d.d, 1e40);
    EXPECT_EQ(wide->screen_plane, (ZK_Plane{0, 0, 0, 0}));
}

TEST(Cutting_Plane_Set, SharesItsPlanesInOrder) {
    ZK_Cutting_Plane const first(ZK_Plane{1, 0, 0, 0});
    ZK_Cutting_Plane const second(ZK_Plane{0, 1, 0, 0});
    ZK_Cutting_Plane_Set set(first);
    set.modify().add(second);
    EXPECT_EQ(set->plane_count, 2);
    EXPECT_EQ(first->reference_count, 2);

    std::vector<ZK_Cutting_Plane_Data const*> held;
    for (ZK_Cutting_Plane const& plane : set->planes)
        held.push_back(plane.get());
    EXPECT_EQ(held, (std::vector{first.get(), second.get()}));

    ZK_Cutting_Plane_Set const copied(set->copy());
    EXPECT_EQ(copied->plane_count, 2);
    EXPECT_EQ(first->reference_count, 3);
    EXPECT_EQ(copied->planes.begin()->get(), first.get());
}

TEST(Cutting_Plane_Set, LeaksNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_Cutting_Plane const plane(ZK_Plane_D{1, 0, 0, 2});
        ZK_Cutting_Plane_Set set(plane);
        set.modify().add(ZK_Cutting_Plane(ZK_Plane{0, 0, 1, 0}));
        ZK_Cutting_Plane_Set const copied(set->copy());
    });
}

} // namespace
