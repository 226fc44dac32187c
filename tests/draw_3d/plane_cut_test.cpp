#include "draw_2d/strip_capture.h"
#include "support/counting_hooks.h"
#include "support/random.h"

#include <zorvi/draw_3d.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;

struct Cut_Fixture : strip_test::Fixture {
    Cut_Fixture() {
        strip_test::capture<draw_2d_polytriangle, draw_2dd_polytriangle, draw_2d_gouraud_polytriangle,
                            draw_2dd_gouraud_polytriangle, draw_2d_colorized_polytriangle,
                            draw_2d_textured_polytriangle>(*device);
    }

    // A set of screen planes, as a validation would leave them.
    void set_planes(std::vector<ZK_Plane> const& screen) {
        planes = ZK_Cutting_Plane_Set{};
        for (ZK_Plane const& plane : screen) {
            ZK_Cutting_Plane const record(plane);
            record->screen_plane = plane;
            if (!planes)
                planes = ZK_Cutting_Plane_Set(record);
            else
                planes.shared().add(record);
        }
    }

    template <class Point>
    void cut(Point const (&p)[3], float const (&w)[3] = {1, 1, 1},
             ZK_RGB32 const* const (&c)[3] = {nullptr, nullptr, nullptr},
             ZK_Parameter const* const (&t)[3] = {nullptr, nullptr, nullptr}) {
        ZR_Cut_2DW_Triangle(device, &rendition, &planes, &p[0], &p[1], &p[2], w[0], w[1], w[2], c[0], c[1], c[2], t[0],
                            t[1], t[2], 1, nullptr, nullptr, nullptr);
    }

    ZK_Cutting_Plane_Set planes;
};

ZK_Point const triangle[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

TEST(PlaneCut, KeepsDropsAndCutsCornersInStripOrder) {
    Cut_Fixture f;
    struct Case {
        std::vector<ZK_Plane> planes;
        std::vector<ZK_Point_D> strip;
    };
    Case const cases[] = {
        // Everything on the kept side: the triangle as it came.
        {{{1, 0, 0, -100}, {0, 1, 0, -100}}, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}},
        // Everything removed by one plane, whatever the others.
        {{{0, 0, 0, -100}, {0, 0, 0, 100}}, {}},
        // One corner removed: a quadrilateral, as the strip 0, 1, 3, 2 of the cut polygon.
        {{{1, 0, 0, -5}}, {{0, 0, 0}, {5, 0, 0}, {0, 10, 0}, {5, 5, 0}}},
        // Two corners cut off: the pentagon (0, 6) (0, 0) (6, 0) (6, 4) (4, 6), drawn 0, 1, 4, 2, 3.
        {{{1, 0, 0, -6}, {0, 1, 0, -6}}, {{0, 6, 0}, {0, 0, 0}, {4, 6, 0}, {6, 0, 0}, {6, 4, 0}}},
        // A corner on the plane between two kept ones is taken twice; corners on it beside a removed one are not.
        {{{1, 0, 0, -10}}, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 0, 0}}},
        {{{1, 1, 0, -10}}, {{0, 10, 0}, {0, 0, 0}, {10, 0, 0}}},
    };
    for (Case const& c : cases) {
        calls().clear();
        f.set_planes(c.planes);
        f.cut(triangle);
        if (c.strip.empty()) {
            EXPECT_TRUE(calls().empty());
            continue;
        }
        ASSERT_EQ(calls().size(), 1U);
        ASSERT_EQ(calls()[0].points.size(), c.strip.size());
        for (std::size_t k = 0; k < c.strip.size(); ++k) {
            EXPECT_NEAR(calls()[0].points[k].x, c.strip[k].x, 1e-5) << k;
            EXPECT_NEAR(calls()[0].points[k].y, c.strip[k].y, 1e-5) << k;
        }
    }
}

TEST(PlaneCut, CarriesColoursAndPerspectiveParameters) {
    Cut_Fixture f;
    f.set_planes({{1, 0, 0, -5}});
    // Colour bytes 200 and 100 across a cut at t = 0.503: 200 + trunc(-50.3).
    ZK_Point const p[3] = {{0, 0, 0}, {5.0F / 0.503F, 0, 0}, {0, 10, 0}};
    ZK_RGB32 const a(200, 200, 200, 200), b(100, 100, 100, 100);
    f.cut(p, {1, 1, 1}, {&a, &b, &a});
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].record, 20);
    EXPECT_EQ(calls()[0].colors[1], ZK_RGB32(150, 150, 150, 150));

    // w 1 and 3 at t 0.5: the parameters move by 0.25 with the perspective bit, the new w is 2.
    calls().clear();
    f.rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
    ZK_Point const q[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    ZK_Parameter const t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    f.cut(q, {1, 3, 1}, {&a, nullptr, nullptr}, {&t[0], &t[1], &t[2]});
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].record, 30);
    EXPECT_FLOAT_EQ(calls()[0].parameters[1].u, 0.25F);
    EXPECT_FLOAT_EQ(calls()[0].w[1], 2.0F);
    EXPECT_EQ(calls()[0].colors, std::vector<ZK_RGB32>(4, a)) << "one colour reaches every corner";
}

TEST(PlaneCut, ACrossingBetweenCornersAtInfinityTakesTheColourOfItsFirstEnd) {
    // The plane's value at the second corner overflows to +inf and at the first to -inf, so both crossings are at
    // infinity over infinity: each takes the colour of the corner it leaves, not a byte made of NaN. The cut
    // polygon (corner 0, crossing 0-1, crossing 1-2, corner 2) is drawn as the strip 0, 1, 3, 2.
    Cut_Fixture f;
    f.set_planes({{2, 0, 0, -10}});
    ZK_Point_D const p[3] = {{-1.7e308, 0, 0}, {1.7e308, 0, 0}, {0, 10, 0}};
    ZK_RGB32 const a(200, 200, 200, 200), b(100, 100, 100, 100);
    f.cut(p, {1, 1, 1}, {&a, &b, &a});
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].colors, (std::vector<ZK_RGB32>{a, a, a, b}));
}

TEST(PlaneCut, AnEmptySetCutsNothingAndManyPlanesTakeBlocks) {
    Cut_Fixture f;
    ZK_Cutting_Plane_Set const none;
    ZR_Cut_2DW_Triangle(f.device, &f.rendition, &none, &triangle[0], &triangle[1], &triangle[2], 1, 1, 1, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr, nullptr);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].points.size(), 3U);

    // Seventy planes, each cutting a little more off one corner: the polygon passes what the frame holds.
    calls().clear();
    std::vector<ZK_Plane> planes;
    for (int k = 0; k < 70; ++k) {
        float const angle = 0.02F * float(k) + 0.1F;
        planes.push_back({std::cos(angle), std::sin(angle), 0, -6});
    }
    f.set_planes(planes);
    support::with_each_allocation_failing([&] { f.cut(triangle); });
    support::Counting_Hooks hooks;
    calls().clear();
    f.cut(triangle);
    EXPECT_GT(hooks.allocations(), 0);
    EXPECT_EQ(hooks.live_blocks(), 0);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_GT(calls()[0].points.size(), 10U);
}

// The area of a strip's triangles, each counted once.
double strip_area(std::vector<ZK_Point_D> const& s) {
    double area = 0;
    for (std::size_t k = 0; k + 2 < s.size(); ++k)
        area += std::abs((s[k + 1].x - s[k].x) * (s[k + 2].y - s[k].y) - (s[k + 2].x - s[k].x) * (s[k + 1].y - s[k].y));
    return area / 2;
}

// The area of a triangle cut by the planes, by clipping its polygon in double precision.
double reference_area(std::vector<ZK_Point_D> polygon, std::vector<ZK_Plane> const& planes) {
    for (ZK_Plane const& plane : planes) {
        std::vector<ZK_Point_D> out;
        auto const value = [&](ZK_Point_D const& p) { return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d; };
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            ZK_Point_D const& a = polygon[(k + polygon.size() - 1) % polygon.size()];
            ZK_Point_D const& b = polygon[k];
            double const va = value(a), vb = value(b);
            if ((va <= 0) != (vb <= 0)) {
                double const t = va / (va - vb);
                out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
            }
            if (vb <= 0)
                out.push_back(b);
        }
        polygon = out;
    }
    double area = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        ZK_Point_D const& a = polygon[k];
        ZK_Point_D const& b = polygon[(k + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::abs(area) / 2;
}

TEST(PlaneCut, AgreesWithAnIndependentClipperInBothPrecisions) {
    Cut_Fixture f;
    support::Random random(7);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<ZK_Plane> planes;
        for (int k = random.integer(1, 3); k > 0; --k) {
            float const angle = random.single(0, 6.283);
            planes.push_back({std::cos(angle), std::sin(angle), random.single(-0.1, 0.1), random.single(-40, 40)});
        }
        f.set_planes(planes);
        ZK_Point_D p[3];
        for (ZK_Point_D& q : p)
            q = {random.single(-50, 50), random.single(-50, 50), random.single(0, 1)};
        ZK_Point const single[3] = {{float(p[0].x), float(p[0].y), float(p[0].z)},
                                    {float(p[1].x), float(p[1].y), float(p[1].z)},
                                    {float(p[2].x), float(p[2].y), float(p[2].z)}};
        double const expected = reference_area({p[0], p[1], p[2]}, planes);
        for (bool is_double : {false, true}) {
            calls().clear();
            is_double ? f.cut(p) : f.cut(single);
            double const got = calls().empty() ? 0 : strip_area(calls()[0].points);
            EXPECT_NEAR(got, expected, 1e-3 * (1 + expected)) << (is_double ? "double" : "float");
            if (!calls().empty()) {
                EXPECT_EQ(calls()[0].record, is_double ? 14 : 10);
            }
        }
    }
}

} // namespace
