#include "draw_2d/strip_capture.h"
#include "support/counting_hooks.h"
#include "support/random.h"

#include <zorvi/draw_3d.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::Fixture;

// The fixture's rendition with the w limit h, capturing what reaches the 2D strip actions.
struct W_Fixture : Fixture {
    explicit W_Fixture(float h, int depth_bits = 0) : Fixture({100, 100}, depth_bits) {
        rendition.modify_transform().scaled_w_limit = h;
        strip_test::capture<draw_2d_polytriangle, draw_2dd_polytriangle, draw_2d_colorized_polytriangle,
                            draw_2dd_colorized_polytriangle, draw_2d_gouraud_polytriangle,
                            draw_2dd_gouraud_polytriangle, draw_2d_phong_polytriangle, draw_2dd_phong_polytriangle,
                            draw_2d_textured_polytriangle, draw_2dd_textured_polytriangle>(*device);
    }
};

// A point of clip space and the 2DW point it becomes: divided by w above the limit, undivided at or below it.
struct Clip_Point {
    double x, y, z, w;

    ZK_Point_D device(double h) const { return w > h ? ZK_Point_D{x / w, y / w, z / w} : ZK_Point_D{x, y, z}; }
};

template <class Real> ZK_Point_Of<Real> narrow(ZK_Point_D const& p) { return {Real(p.x), Real(p.y), Real(p.z)}; }

using Colors = ZK_RGB32 const* const[3];
using Sets = ZK_Parameter const* const[3];

template <class Real>
void clip(W_Fixture& f, ZK_Cutting_Plane_Set const* planes, ZK_Point_D const (&p)[3], float const (&w)[3],
          Colors const& c = {nullptr, nullptr, nullptr}, Sets const& t = {nullptr, nullptr, nullptr}, int width = 1) {
    ZK_Point_Of<Real> const q[3] = {narrow<Real>(p[0]), narrow<Real>(p[1]), narrow<Real>(p[2])};
    ZR_Draw_Clipped_2DW_Triangle(f.device, &f.rendition, planes, &q[0], &q[1], &q[2], w[0], w[1], w[2], c[0], c[1],
                                 c[2], t[0], t[1], t[2], width, nullptr, nullptr, nullptr);
}

TEST(WLimit, OneCornerInFrontGivesATriangleAndTwoAQuadrilateral) {
    W_Fixture f(1);
    // In front: (20, 10, 4) at w 2, so clip space (40, 20, 8). Behind: undivided.
    ZK_Point_D const p[3] = {{20, 10, 4}, {0, 30, 6}, {60, 90, 2}};
    clip<float>(f, nullptr, p, {2, 0.5F, 0.25F});
    ASSERT_EQ(calls().size(), 1U);
    double const s01 = (1 - 2) / (0.5 - 2), s02 = (1 - 2) / (0.25 - 2);
    std::vector<ZK_Point_D> const triangle = {
        {20, 10, 4}, {40 + (0 - 40) * s01, 20 + (30 - 20) * s01, 0}, {40 + (60 - 40) * s02, 20 + (90 - 20) * s02, 0}};
    ASSERT_EQ(calls()[0].points.size(), 3U);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(calls()[0].points[k].x, triangle[k].x, 1e-4) << k;
        EXPECT_NEAR(calls()[0].points[k].y, triangle[k].y, 1e-4) << k;
        EXPECT_EQ(calls()[0].points[k].z, triangle[k].z) << k;
    }

    calls().clear();
    clip<float>(f, nullptr, p, {2, 1.5F, 0.25F});
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].points.size(), 4U);
    EXPECT_EQ(calls()[0].points[1], (ZK_Point_D{0, 30, 6})) << "P1 keeps its own point";
}

TEST(WLimit, CornersAtTheLimitAreDividedAndEqualWValuesStayFinite) {
    W_Fixture f(2);
    // P1 lies exactly at the limit, undivided: the quadrilateral's H12 is P1 itself, divided by h.
    ZK_Point_D const p[3] = {{10, 10, 1}, {40, 20, 0}, {60, 80, 0}};
    clip<float>(f, nullptr, p, {4, 2, 1});
    ASSERT_EQ(calls().size(), 1U);
    ASSERT_EQ(calls()[0].points.size(), 4U);
    EXPECT_EQ(calls()[0].points[1], (ZK_Point_D{20, 10, 0}));
    EXPECT_EQ(calls()[0].points[3], (ZK_Point_D{20, 10, 0}));

    // Two corners at the limit: their edge has no length in w.
    calls().clear();
    clip<double>(f, nullptr, p, {4, 2, 2});
    ASSERT_EQ(calls().size(), 1U);
    for (auto const& q : calls()[0].points)
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));

    // No corner in front: nothing.
    calls().clear();
    clip<float>(f, nullptr, p, {1, 1.5F, 0});
    EXPECT_TRUE(calls().empty());
}

TEST(WLimit, FloatOrdersByWAndDoubleKeepsTheWinding) {
    W_Fixture f(1.5F);
    struct Case {
        float w[3];
        bool is_double;
        double first, second; // which corners lead the strip, by their x
    };
    Case const cases[] = {
        {{2, 2, 1}, false, 2, 1}, // ties: 2, 1, 3
        {{3, 1, 2}, false, 1, 3}, // 1, 3, 2: turned over
        {{3, 1, 2}, true, 3, 1},  // 3, 1, 2: a rotation
        {{1, 3, 2}, true, 2, 3},  // 2, 3, 1
        {{3, 2, 1}, true, 1, 2},  // 1, 2, 3
    };
    for (Case const& c : cases) {
        calls().clear();
        // Every corner comes out at x = its number: divided ones are given so, undivided ones times w.
        ZK_Point_D q[3];
        for (int k = 0; k < 3; ++k) {
            double const x = k + 1;
            q[k] = c.w[k] > 1.5F ? ZK_Point_D{x, x, 0} : ZK_Point_D{x * c.w[k], x * c.w[k], 0};
        }
        float const w[3] = {c.w[0], c.w[1], c.w[2]};
        c.is_double ? clip<double>(f, nullptr, q, w) : clip<float>(f, nullptr, q, w);
        ASSERT_EQ(calls().size(), 1U);
        EXPECT_EQ(calls()[0].record, c.is_double ? 14 : 10);
        EXPECT_NEAR(calls()[0].points[0].x, c.first, 1e-6) << c.w[0] << c.w[1] << c.w[2];
        EXPECT_NEAR(calls()[0].points[1].x, c.second, 1e-6) << c.w[0] << c.w[1] << c.w[2];
    }
}

TEST(WLimit, NewCornersTakeTheirEdgesAttributes) {
    W_Fixture f(1);
    ZK_Point_D const p[3] = {{20, 10, 4}, {0, 30, 6}, {60, 90, 2}};
    ZK_RGB32 const white(255, 255, 255, 255), black(0, 0, 0, 0);
    clip<float>(f, nullptr, p, {2, 0.5F, 0.25F}, {&white, &black, &black});
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].record, 20);
    float const s01 = (1.0F - 2.0F) / (0.5F - 2.0F);
    int const expected = int(float(-255) * s01 + 255.0F);
    EXPECT_EQ(calls()[0].colors[1], ZK_RGB32(expected, expected, expected, expected));

    // One colour with parameters: the textured action sees it at every corner; nine sets a corner take a block.
    calls().clear();
    std::vector<ZK_Parameter> sets(27);
    for (int k = 0; k < 27; ++k)
        sets[k] = {float(k), 0, 0};
    support::Counting_Hooks hooks;
    clip<float>(f, nullptr, p, {2, 1.5F, 0.25F}, {&white, nullptr, nullptr}, {&sets[0], &sets[9], &sets[18]}, 9);
    EXPECT_EQ(hooks.live_blocks(), 0);
    EXPECT_GT(hooks.allocations(), 0);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].record, 30);
    EXPECT_EQ(calls()[0].colors, std::vector<ZK_RGB32>(4, white));
    EXPECT_EQ(calls()[0].w, (std::vector<float>{2, 1.5F, 1, 1}));
    EXPECT_EQ(calls()[0].parameters[9].u, 9.0F) << "P1 keeps its own sets";
}

TEST(WLimit, WithPlanesAQuadrilateralIsCutAsTwoTriangles) {
    W_Fixture f(1);
    ZK_Cutting_Plane_Set planes{ZK_Cutting_Plane(ZK_Plane{0, 0, 1, -1e6F})};
    planes->planes.begin()->get()->screen_plane = {0, 0, 1, -1e6F};
    ZK_Point_D const p[3] = {{20, 10, 4}, {0, 30, 6}, {60, 90, 2}};
    ZK_Parameter const sets[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    clip<float>(f, &planes, p, {2, 1.5F, 0.25F}, {nullptr, nullptr, nullptr}, {&sets[0], &sets[1], &sets[2]}, 1);
    ASSERT_EQ(calls().size(), 2U);
    EXPECT_EQ(calls()[0].w, (std::vector<float>{2, 1.5F, 1}));
    EXPECT_EQ(calls()[1].w, (std::vector<float>{1.5F, 1, 1}));
}

// The part of a clip-space triangle with w >= h, by one pass of the polygon against that half-space, divided by w.
std::vector<ZK_Point_D> reference_w_clip(Clip_Point const (&t)[3], double h) {
    std::vector<Clip_Point> out;
    for (int k = 0; k < 3; ++k) {
        Clip_Point const& a = t[(k + 2) % 3];
        Clip_Point const& b = t[k];
        bool const a_in = a.w >= h, b_in = b.w >= h;
        if (a_in != b_in) {
            double const s = (h - a.w) / (b.w - a.w);
            out.push_back({a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s, h});
        }
        if (b_in)
            out.push_back(b);
    }
    std::vector<ZK_Point_D> projected;
    for (Clip_Point const& p : out)
        projected.push_back({p.x / p.w, p.y / p.w, p.z / p.w});
    return projected;
}

bool near(ZK_Point_D const& p, ZK_Point_D const& q, double tolerance, bool with_z) {
    return std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance &&
           (!with_z || std::abs(p.z - q.z) <= tolerance);
}

// Every point of `a` has a point of `b` near it.
void expect_within(std::vector<ZK_Point_D> const& a, std::vector<ZK_Point_D> const& b, double tolerance, bool with_z) {
    for (ZK_Point_D const& p : a)
        EXPECT_TRUE(std::any_of(b.begin(), b.end(), [&](ZK_Point_D const& q) { return near(p, q, tolerance, with_z); }))
            << p.x << " " << p.y << " " << p.z;
}

template <class Real> void agree_with_reference_w_clip(bool mirrored, int depth_bits, bool with_planes) {
    SCOPED_TRACE(testing::Message() << (sizeof(Real) == 8 ? "double" : "float") << (mirrored ? " mirrored" : "")
                                    << " depth " << depth_bits << (with_planes ? " planes" : ""));
    double const h = 0.25;
    W_Fixture f(float(h), depth_bits);
    // A plane far away keeps everything, yet makes the cut follow the clip.
    ZK_Cutting_Plane_Set planes{ZK_Cutting_Plane(ZK_Plane{0, 0, 1, -1e6F})};
    planes->planes.begin()->get()->screen_plane = {0, 0, 1, -1e6F};
    support::Random random(mirrored ? 17 : 29);
    for (int trial = 0; trial < 200; ++trial) {
        Clip_Point t[3];
        for (Clip_Point& p : t) {
            double const w = random.real(-1.0, 3.0);
            p = {random.real(-50.0, 50.0) * w, random.real(-50.0, 50.0) * w, random.real(0.0, 1.0) * w, w};
            if (mirrored)
                p.x = -p.x;
        }
        bool const front = t[0].w > h || t[1].w > h || t[2].w > h;
        bool const behind = t[0].w <= h || t[1].w <= h || t[2].w <= h;
        if (!front || !behind)
            continue;
        SCOPED_TRACE(trial);
        calls().clear();
        ZK_Point_D const p[3] = {t[0].device(h), t[1].device(h), t[2].device(h)};
        clip<Real>(f, with_planes ? &planes : nullptr, p, {float(t[0].w), float(t[1].w), float(t[2].w)});
        std::vector<ZK_Point_D> got;
        for (auto const& call : calls())
            got.insert(got.end(), call.points.begin(), call.points.end());
        std::vector<ZK_Point_D> const expected = reference_w_clip(t, h);
        bool const exact_z = with_planes && depth_bits == 0;
        // The same corners either way; as one strip without planes, as one or two cut triangles with them.
        ASSERT_EQ(calls().size(), with_planes ? expected.size() - 2 : 1U);
        expect_within(expected, got, 0.02, exact_z);
        expect_within(got, expected, 0.02, exact_z);
        // The new corners lie at depth 0 unless a cut follows without a depth buffer.
        if (exact_z)
            continue;
        for (ZK_Point_D const& q : got) {
            if (std::none_of(p, p + 3, [&](ZK_Point_D const& c) { return near(c, q, 1e-3, true); })) {
                EXPECT_EQ(q.z, 0.0);
            }
        }
    }
}

TEST(WLimit, AgreesWithAnIndependentClipper) {
    for (bool mirrored : {false, true})
        for (int depth_bits : {0, 24})
            for (bool with_planes : {false, true}) {
                agree_with_reference_w_clip<float>(mirrored, depth_bits, with_planes);
                agree_with_reference_w_clip<double>(mirrored, depth_bits, with_planes);
            }
}

} // namespace
