/*
 * Checks how cutting planes are stored, shared between sets and carried into device space. A plane
 * holds its equation in float and double plus one screen plane, which a set fills in when it is
 * validated against a world-to-device matrix. Since sets share plane data by reference, that
 * screen plane belongs to whichever set was validated last. The tests therefore validate first and
 * read the screen plane right afterwards.
 */
#include "support/counting_hooks.h"
#include "support/random.h"

#include <zorvi/math/matrix.h>
#include <zorvi/render/cutting_plane.h>

#include <cmath>
#include <vector>

namespace {

TEST(Cutting_Plane, KeepsBothPrecisions) {
    // The double equation is widened from the float one, so it holds the value of 0.1F and not the
    // closer double 0.1.
    ZK_Cutting_Plane const narrow(ZK_Plane{1, 2, 3, 0.1F});
    EXPECT_EQ(narrow->plane_d, (ZK_Plane_D{1, 2, 3, static_cast<double>(0.1F)}));

    // 1e40 is beyond the range of float and turns into infinity there, while the double keeps it.
    // The screen plane stays zero until a set is validated.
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

    // Copying a set adds references to the same planes rather than cloning them: the local handle,
    // the set and the copy make 3.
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

namespace {

// The matrices of a view: turned, scaled and moved, mirrored or not, with or without perspective.
ZK_Matrix view_matrix(support::Random& random, bool mirrored, bool perspective) {
    ZK_Matrix matrix;
    if (mirrored)
        matrix.scale(-1, 1, 1);
    // The z component of the axis is fixed at 1, so the random axis can't have zero length.
    matrix.rotate(ZK_Vector{random.single(-1, 1), random.single(-1, 1), 1}, random.single(-3, 3));
    matrix.translate(random.single(-5, 5), random.single(-5, 5), random.single(-5, 5));
    if (perspective)
        matrix.project(2, 2, 20, true);
    matrix.scale(random.single(50, 200), random.single(50, 200), random.single(1, 100));
    matrix.translate(320, 240, 0);
    return matrix;
}

// Widening each factor before multiplying keeps float rounding out of the sign that is compared.
double screen_value(ZK_Plane const& plane, ZK_Point const& p) {
    return double{plane.a} * p.x + double{plane.b} * p.y + double{plane.c} * p.z + plane.d;
}

TEST(Cutting_Plane_Set, ScreenPlanesAgreeInSignWithWorldPlanes) {
    for (int seed = 1; seed <= 40; ++seed) {
        support::Random random(seed);
        bool const mirrored = random.chance();
        bool const perspective = random.chance();
        SCOPED_TRACE(testing::Message() << "seed " << seed << (mirrored ? ", mirrored" : "")
                                        << (perspective ? ", perspective" : ""));
        ZK_Matrix const world_to_device = view_matrix(random, mirrored, perspective);
        ZK_Plane const world{random.single(-1, 1), random.single(-1, 1), random.single(-1, 1), random.single(-1, 1)};
        ZK_Cutting_Plane_Set const set{ZK_Cutting_Plane(world)};
        set.validate_screen_planes(world_to_device);
        ZK_Plane const screen = set->planes.begin()->get()->screen_plane;

        int compared = 0;
        for (int i = 0; i < 50; ++i) {
            ZK_Point const p{random.single(-3, 3), random.single(-3, 3), random.single(-3, 3)};
            ZK_Point device;
            float w = 0;
            world_to_device.transform(p, device, &w, 0);
            double const value = world.value_at(p);
            // Dividing by a w that isn't positive breaks the sign relation, and close to the plane
            // rounding alone could decide the sign, so such points are left out.
            if (w <= 0 || std::abs(value) < 1e-2)
                continue;
            EXPECT_EQ(screen_value(screen, device) < 0, value < 0) << "point " << p.x << ", " << p.y << ", " << p.z;
            ++compared;
        }
        // Without this, a seed whose points were nearly all skipped would pass having compared
        // nothing.
        EXPECT_GT(compared, 10);
    }
}

TEST(Cutting_Plane_Set, RecomputesOnlyForAnotherMatrixOrANewPlane) {
    ZK_Matrix moved;
    moved.translate(10, 0, 0);
    // 2x - 2 = 0 is the plane x = 1. Moved by 10 it is x = 11, and with a normal of unit length it
    // reads {1, 0, 0, -11}.
    ZK_Cutting_Plane_Set set{ZK_Cutting_Plane(ZK_Plane{2, 0, 0, -2})};
    set.validate_screen_planes(moved);
    ZK_Cutting_Plane_Data const& first = **set->planes.begin();
    EXPECT_EQ(first.screen_plane, (ZK_Plane{1, 0, 0, -11}));

    // Validating again with an equal matrix must leave the serial alone, as nothing has changed.
    int const serial = set->change_serial;
    set.validate_screen_planes(moved);
    EXPECT_EQ(set->change_serial, serial);

    // The matrix is the same as before, but the added plane has no screen plane yet, so the set
    // must not skip the work.
    set.modify(true).add(ZK_Cutting_Plane(ZK_Plane{0, 0, 0, 5}));
    set.validate_screen_planes(moved);
    ZK_Cutting_Plane_Data const& added = *set->planes.at(++set->planes.begin());
    // A plane without a normal keeps its components.
    EXPECT_EQ(added.screen_plane, (ZK_Plane{0, 0, 0, 5}));

    // A shift along z doesn't touch a plane whose normal points along x. Doubling the scale then
    // takes x = 11 to x = 22.
    ZK_Matrix again = moved;
    again.translate(0, 0, 1);
    set.validate_screen_planes(again);
    EXPECT_EQ(first.screen_plane, (ZK_Plane{1, 0, 0, -11}));
    again.scale(2);
    set.validate_screen_planes(again);
    EXPECT_EQ(first.screen_plane, (ZK_Plane{1, 0, 0, -22}));
}

TEST(Cutting_Plane_Set, APlaneSharedByTwoSetsCutsWhereEachSetsMatrixSays) {
    ZK_Cutting_Plane const shared(ZK_Plane{1, 0, 0, 0});
    ZK_Cutting_Plane_Set const left(shared);
    ZK_Cutting_Plane_Set const right(shared);
    ZK_Matrix first;
    first.translate(5, 0, 0);
    ZK_Matrix second;
    second.translate(-7, 0, 0);

    left.validate_screen_planes(first);
    right.validate_screen_planes(second);
    // The matrix of this set hasn't changed since its last validation, yet the other set has
    // overwritten the shared screen plane. Comparing matrices alone would leave the value 7 here
    // instead of -5.
    left.validate_screen_planes(first);
    EXPECT_EQ(shared->screen_plane, (ZK_Plane{1, 0, 0, -5}));
    right.validate_screen_planes(second);
    EXPECT_EQ(shared->screen_plane, (ZK_Plane{1, 0, 0, 7}));
}

TEST(Cutting_Plane_Set, AnEmptyMatrixIsTheIdentity) {
    // The normal (0, 3, 4) has length 5, so dividing by it gives 0.6, 0.8 and a distance of 2.
    ZK_Cutting_Plane_Set const set{ZK_Cutting_Plane(ZK_Plane_D{0, 3, 4, 10})};
    ZK_Matrix const none;
    set.validate_screen_planes(none);
    EXPECT_FALSE(none);
    EXPECT_EQ(set->planes.begin()->get()->screen_plane, (ZK_Plane{0, 0.6F, 0.8F, 2}));
}

} // namespace
