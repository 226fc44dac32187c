/*
 * Checks how a ZK_Rendition derives its screen scale, matrix chain, clips and viewport from a
 * device, a camera and a modelling matrix. The helpers turn library matrices into plain arrays of
 * doubles, so the expected products are worked out apart from the library's own arithmetic. Where
 * a window matters, a test makes the device holder first and the rendition on it, changes the
 * rendition through its setters and reads the result from net()->transform. That is fetched again
 * after a setter, since an earlier one may be out of date.
 */
#include "render/test_device.h"
#include "support/random.h"

#include <zorvi/render/rendition.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using render_test::Device_Holder;
using Matrix4 = std::array<std::array<double, 4>, 4>;

Matrix4 elements_of(ZK_Matrix const& matrix) {
    Matrix4 m{};
    // An empty matrix counts as the identity, and its elements are not read.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = matrix ? matrix.element(r, c) : double(r == c);
    return m;
}

// Points are row vectors, so the left factor acts first: a * b applies a, then b.
Matrix4 operator*(Matrix4 const& a, Matrix4 const& b) {
    Matrix4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                m[r][c] += a[r][k] * b[k][c];
    return m;
}

// The offsets sit in the last row, where the point's implied fourth component of 1 picks them up:
// sx = 50 and tx = 100 take x = 1 to 150.
Matrix4 scale_and_move(double sx, double sy, double sz, double tx, double ty, double tz) {
    return {{{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, sz, 0}, {tx, ty, tz, 1}}};
}

// The device point of p under m, divided by w.
std::array<double, 3> project(Matrix4 const& m, ZK_Point const& p) {
    double out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = p.x * m[0][c] + p.y * m[1][c] + p.z * m[2][c] + m[3][c];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

struct Screen {
    float sx, sy, z_scale, z_offset, cx, cy;
};

Screen screen_of(ZK_Transform_Data const& transform) {
    ZK_Matrix const& screen = transform.screen;
    return {static_cast<float>(screen.element(0, 0)), static_cast<float>(screen.element(1, 1)),
            static_cast<float>(screen.element(2, 2)), static_cast<float>(screen.element(3, 2)),
            static_cast<float>(screen.element(3, 0)), static_cast<float>(screen.element(3, 1))};
}

TEST(Transform, MapsTheFieldOntoTheViewportAndDepthOntoTheBuffer) {
    // The largest 32-bit depth, 4294967295, has no exact float; the nearest one is this power of
    // two.
    constexpr float two_to_32 = 4294967296.0F;
    // Pixels count from 0, so 201 x 101 spans 200 by 100: the half sizes are 100 and 50, the
    // smaller is the scale, and the centre is (100, 50). With a depth buffer, the perspective
    // scale and offset add up to the largest depth, 3276.75 + 62258.25 = 65535 at 16 bits. The
    // orthographic ones are half of it each, which takes -1 to 0 and 1 to the maximum.
    struct Case {
        ZK_Int_XY size;
        int depth;
        bool orthographic;
        Screen expected;
    } const cases[] = {
        // The field keeps its aspect: the narrower direction decides the scale.
        {{201, 101}, 0, false, {50, 50, 500, 0, 100, 50}},
        {{101, 201}, 0, false, {50, 50, 500, 0, 50, 100}},
        {{201, 101}, 16, false, {50, 50, 65535 * 0.05F, 65535 - 65535 * 0.05F, 100, 50}},
        {{201, 101}, 32, false, {50, 50, two_to_32 * 0.05F, two_to_32 - two_to_32 * 0.05F, 100, 50}},
        {{201, 101}, 24, true, {50, 50, 16777215 / 2.0F, 16777215 / 2.0F, 100, 50}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << ", depth " << c.depth);
        Device_Holder const holder({0, 0}, c.size, c.depth);
        ZK_Rendition rendition(holder.device);
        if (c.orthographic) {
            ZK_Camera camera;
            camera.allocate(ZK_Precision::single_precision);
            camera.modify().set_projection(ZK_Camera_Projection::orthographic);
            rendition.set_camera(camera, false);
        }
        Screen const s = screen_of(*rendition.net()->transform);
        Screen const e = c.expected;
        EXPECT_FLOAT_EQ(s.sx, e.sx);
        EXPECT_FLOAT_EQ(s.sy, e.sy);
        EXPECT_FLOAT_EQ(s.z_scale, e.z_scale);
        EXPECT_FLOAT_EQ(s.z_offset, e.z_offset);
        EXPECT_FLOAT_EQ(s.cx, e.cx);
        EXPECT_FLOAT_EQ(s.cy, e.cy);
        EXPECT_EQ(rendition.net()->transform->depth_buffer, c.depth > 0);
    }
}

TEST(Transform, TheChainAgreesWithAnIndependentProduct) {
    for (int seed = 1; seed <= 30; ++seed) {
        support::Random random(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Device_Holder const holder({random.integer(-50, 50), random.integer(-50, 50)},
                                   {random.integer(50, 800), random.integer(50, 800)}, random.integer(0, 24));
        ZK_Rendition rendition(holder.device);

        ZK_Camera camera;
        camera.allocate(random.chance() ? ZK_Precision::double_precision : ZK_Precision::single_precision);
        rendition.set_camera(camera, false);
        // The order is left, right, bottom, top. The ranges keep left below right and bottom below
        // top, but the viewport may reach outside the window.
        ZK_Int_Rectangle const viewport{random.integer(0, 100), random.integer(200, 400), random.integer(0, 100),
                                        random.integer(200, 400)};
        rendition.set_viewport(viewport, false);
        bool const mirrored = random.chance();
        rendition.set_handedness({mirrored ? 1 : 0}, false);
        float const tx = random.single(-1, 1), ty = random.single(-1, 1), tz = random.single(-1, 1);
        ZK_Matrix modelling;
        modelling.translate(tx, ty, tz);
        rendition.set_modelling_matrix(modelling, false);

        // The screen scale keeps the square field square in pixels.
        ZK_Transform_Data const& transform = *rendition.net()->transform;
        // Measured between pixel centres, without adding 1: a viewport from 0 to 200 has a half
        // width of 100.
        double const half_width = (viewport.right - viewport.left) / 2.0;
        double const half_height = (viewport.top - viewport.bottom) / 2.0;
        double const scale = std::min(half_width, half_height);
        Screen const s = screen_of(transform);
        // The depth scale and offset come from the transform itself, as do viewing and projection
        // below: this test checks how the parts are chained, not the parts.
        Matrix4 const screen = scale_and_move(scale, scale, s.z_scale, (viewport.left + viewport.right) / 2.0,
                                              (viewport.bottom + viewport.top) / 2.0, s.z_offset);
        // Mirroring negates x after the projection and before the screen step, so the picture
        // flips about the middle of the viewport; after the screen step it would flip about pixel
        // 0.
        Matrix4 const mirror = scale_and_move(mirrored ? -1 : 1, 1, 1, 0, 0, 0);
        Matrix4 const expected = scale_and_move(1, 1, 1, tx, ty, tz) * elements_of(transform.viewing) *
                                 elements_of(transform.projection) * mirror * screen;
        Matrix4 const actual = elements_of(transform.object_to_device);

        for (int i = 0; i < 20; ++i) {
            ZK_Point const p{random.single(-1, 1), random.single(-1, 1), random.single(-1, 1)};
            auto const want = project(expected, p);
            auto const got = project(actual, p);
            // The tolerance grows with the value: depths can reach 16777215 at 24 bits, where a
            // fixed 0.001 would be finer than a float resolves.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-3 * (1 + std::abs(want[k])));
        }

        // The hither plane: the camera's w limit at the w of the target, seen from object space.
        ZK_Point const target_in_object{-tx, -ty, -tz};
        double const target_w = target_in_object.x * actual[0][3] + target_in_object.y * actual[1][3] +
                                target_in_object.z * actual[2][3] + actual[3][3];
        EXPECT_NEAR(transform.scaled_w_limit, 0.05 * target_w, 1e-6 * std::abs(target_w));
    }
}

// The negative side of a world plane is kept under either handedness, with the camera's perspective.
TEST(Transform, CutsOnTheSameSideWhetherMirroredOrNot) {
    Device_Holder const holder({0, 0}, {640, 480}, 24);
    support::Random random(7);
    for (int handedness : {0, ZK_Handedness::mirrored}) {
        SCOPED_TRACE(handedness);
        ZK_Rendition rendition(holder.device);
        rendition.set_handedness({handedness}, false);
        ZK_Matrix const& world_to_device = rendition.net()->transform->world_to_device;
        ZK_Plane const world{0.3F, -0.5F, 0.8F, 0.1F};
        ZK_Cutting_Plane_Set const set{ZK_Cutting_Plane(world)};
        // Has to run before screen_plane is read, since it derives that plane from the world plane
        // and this matrix.
        set.validate_screen_planes(world_to_device);
        ZK_Plane const screen = set->planes.begin()->get()->screen_plane;
        for (int i = 0; i < 100; ++i) {
            // In front of the default eye at z = -5.
            ZK_Point const p{random.single(-2, 2), random.single(-2, 2), random.single(-2, 2)};
            ZK_Point device;
            world_to_device.transform(p, device);
            float const value = world.value_at(p);
            // So close to the plane, rounding alone could flip the sign.
            if (std::abs(value) < 1e-2F)
                continue;
            float const cut = screen.a * device.x + screen.b * device.y + screen.c * device.z + screen.d;
            EXPECT_EQ(cut < 0, value < 0);
        }
    }
}

TEST(Transform, MirroringPutsTheLeftOnTheRight) {
    Device_Holder const holder;
    ZK_Rendition rendition(holder.device);
    ZK_Point const left_of_centre{-1, 0, 0};
    ZK_Point device;
    rendition.net()->transform->object_to_device.transform(left_of_centre, device);
    // A window 640 wide runs from pixel 0 to 639, so its middle is 319.5.
    EXPECT_LT(device.x, 319.5F);
    rendition.set_handedness({ZK_Handedness::mirrored}, false);
    rendition.net()->transform->object_to_device.transform(left_of_centre, device);
    EXPECT_GT(device.x, 319.5F);
}

TEST(Transform, ObjectToProjectedIsMadeInPlaceWhenFirstAskedFor) {
    Device_Holder const holder;
    ZK_Rendition rendition(holder.device);
    ZK_Matrix modelling;
    modelling.scale(2);
    rendition.set_modelling_matrix(modelling, false);
    // The copy shares the net. Asking through it must fill the matrix in the shared transform
    // instead of splitting off another net, so both renditions see the result.
    ZK_Rendition const other = rendition;
    ZK_Transform_Data const& transform = *rendition.net()->transform;
    EXPECT_FALSE(transform.object_to_projected);
    // Copied by value, because the reference above shows the new serial once the matrix is made.
    int const serial = transform.change_serial;

    ZK_Matrix const& made = other.object_to_projected();
    EXPECT_EQ(other.net(), rendition.net());
    EXPECT_NE(transform.change_serial, serial);
    Matrix4 const expected =
        elements_of(modelling) * elements_of(transform.viewing) * elements_of(transform.projection);
    ZK_Point const p{0.25F, -0.5F, 1};
    auto const want = project(expected, p);
    auto const got = project(elements_of(made), p);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-5);
    EXPECT_EQ(&rendition.object_to_projected(), &made);

    // A new modelling matrix makes the stored product stale, so it has to be empty until it is
    // asked for again.
    rendition.set_modelling_matrix(ZK_Matrix(), false);
    EXPECT_FALSE(rendition.net()->transform->object_to_projected);
}

TEST(Transform, HardClipsAreClampedIntoTheWindow) {
    Device_Holder const holder({0, 0}, {640, 480});
    struct Case {
        void (ZK_Rendition::*set)(ZK_Int_Rectangle const&, bool);
        ZK_Int_Rectangle given, expected;
    } const cases[] = {
        {&ZK_Rendition::set_hard_clip, {-10, 5000, -10, 5000}, {0, 639, 0, 479}},
        {&ZK_Rendition::set_hard_clip, {700, 800, 10, 20}, {639, 639, 10, 20}},
        {&ZK_Rendition::set_hard_clip_unrestricted, {-10, 5000, -10, 5000}, {-10, 5000, -10, 5000}},
        {&ZK_Rendition::restrict_hard_clip, {100, 200, 300, 400}, {100, 200, 300, 400}},
        // Disjoint rectangles collapse to an edge.
        {&ZK_Rendition::restrict_hard_clip, {700, 800, 500, 600}, {700, 700, 500, 500}},
    };
    for (Case const& c : cases) {
        // A fresh rendition lets restrict_hard_clip start from the whole window. For {700, 800,
        // 500, 600} the larger left edge is 700 and the smaller right edge 639; that lies below
        // the left, so the result is 700 for both. In contrast, set_hard_clip moves each edge into
        // the window, which gives 639.
        ZK_Rendition rendition(holder.device);
        (rendition.*c.set)(c.given, false);
        EXPECT_EQ(rendition.net()->transform->hard_clip, c.expected);
        rendition.reset_hard_clip(false);
        EXPECT_EQ(rendition.net()->transform->hard_clip, (ZK_Int_Rectangle{0, 639, 0, 479}));
    }

    // Without a renderer there is no window to clamp to or return to, so the rectangle survives
    // both calls.
    ZK_Rendition without(nullptr);
    without.set_hard_clip({-10, 5000, -10, 5000}, false);
    without.reset_hard_clip(false);
    EXPECT_EQ(without.net()->transform->hard_clip, (ZK_Int_Rectangle{-10, 5000, -10, 5000}));
}

TEST(Transform, ARenewedRendererKeepsAViewportThatWasSet) {
    Device_Holder const small({10, 20}, {100, 50});
    Device_Holder const large({0, 0}, {800, 600}, 16);
    for (bool viewport_set : {false, true}) {
        ZK_Rendition rendition(small.device);
        // Both edges belong to the window: 10 + 100 - 1 = 109. After the renewal the clip follows
        // the new window in either case, the viewport only if none was set.
        EXPECT_EQ(rendition.net()->transform->viewport, (ZK_Int_Rectangle{10, 109, 20, 69}));
        if (viewport_set)
            rendition.set_viewport({0, 99, 0, 99}, false);
        rendition.renew_renderer(large.device, false);
        ZK_Transform_Data const& transform = *rendition.net()->transform;
        EXPECT_EQ(transform.hard_clip, (ZK_Int_Rectangle{0, 799, 0, 599}));
        ZK_Int_Rectangle const expected =
            viewport_set ? ZK_Int_Rectangle{0, 99, 0, 99} : ZK_Int_Rectangle{0, 799, 0, 599};
        EXPECT_EQ(transform.viewport, expected);
        EXPECT_TRUE(transform.depth_buffer);

        ZK_Net_Data const* net = rendition.net();
        // With a second owner, a write would need a net of its own and show as another pointer; a
        // null renderer has to change nothing.
        ZK_Rendition const sharer = rendition;
        rendition.renew_renderer(nullptr, false);
        EXPECT_EQ(rendition.net(), net);
    }
}

TEST(Transform, WithoutARendererThereAreNoDeviceMatrices) {
    ZK_Rendition rendition(nullptr);
    ZK_Matrix modelling;
    modelling.translate(1, 0, 0);
    // Matrix and viewport are set first, so the device matrices stay empty for want of a device
    // and not because nothing was changed.
    rendition.set_modelling_matrix(modelling, false);
    rendition.set_viewport({0, 10, 0, 10}, false);
    ZK_Transform_Data const& transform = *rendition.net()->transform;
    EXPECT_FALSE(transform.world_to_device);
    EXPECT_FALSE(transform.object_to_device);
    EXPECT_EQ(transform.scaled_w_limit, 0);
    EXPECT_EQ(transform.hard_clip, (ZK_Int_Rectangle{0, 0, 0, 0}));
}

} // namespace
