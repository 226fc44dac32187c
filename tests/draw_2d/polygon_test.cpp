/*
 * Checks the 2D polygon routines first by what they call and then by what they paint. In the first
 * test, recorders replace the lower actions and log the action reached with its point count, so a
 * whole, cut or dropped polygon can be told apart without pixels. The second test leaves the
 * standard actions in place and compares pictures of random polygons, in a small window and
 * between the float and integer forms.
 */
#include "draw_2d/crop.h"
#include "support/random.h"

#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Id = ZK_Action_Id;

// Shared by the recorders below, which append and never clear, so a test has to empty it before
// the drawing it wants to look at.
std::vector<std::pair<Id, int>> calls; // action and point count
template <Id Action, class P> void strip(ZK_Renderer_Data const*, ZK_Rendition const*, int n, P const*) {
    calls.push_back({Action, n});
}
template <Id Action, class P>
void colorized(ZK_Renderer_Data const*, ZK_Rendition const*, int n, P const*, ZK_RGB32 const*, bool single) {
    calls.push_back({Action, single ? -n : n}); // a negative count marks single_color
}
template <Id Action, class P>
void polygon(ZK_Renderer_Data const*, ZK_Rendition const*, int n, P const*, ZK_RGB32 const*) {
    calls.push_back({Action, n});
}

TEST(Polygon_2D, WholePolygonsGoToTheDeviceLevelAndCrossingOnesAreCutIntoTriangles) {
    Pixel_Fixture fixture(100, 100);
    ZK_Renderer_Data& d = *fixture.device;
    d.set_action<Id::draw_dc_polygon>(polygon<Id::draw_dc_polygon, ZK_Point>);
    d.set_action<Id::draw_dci_polygon>(polygon<Id::draw_dci_polygon, ZK_DCI_Point>);
    d.set_action<Id::draw_2d_polytriangle>(strip<Id::draw_2d_polytriangle, ZK_Point>);
    d.set_action<Id::draw_2d_colorized_polytriangle>(colorized<Id::draw_2d_colorized_polytriangle, ZK_Point>);
    d.set_action<Id::draw_2di_colorized_polytriangle>(colorized<Id::draw_2di_colorized_polytriangle, ZK_DCI_Point>);
    ZK_RGB32 const color{9, 9, 9};
    // Returns a copy of the log, so the result kept in crossing is not touched when a later run
    // clears it.
    auto run = [&](std::vector<ZK_Point> const& p, ZK_RGB32 const* c) {
        calls.clear();
        ZR_Standard_Draw_2D_Polygon(fixture.device, &fixture.rendition, int(p.size()), p.data(), c);
        return calls;
    };
    using Calls = std::vector<std::pair<Id, int>>;
    EXPECT_EQ(run({{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}}, nullptr), (Calls{{Id::draw_dc_polygon, 4}}));
    // The corner at x = 150 is beyond the 100 pixel window. Three points are already a triangle,
    // so one strip goes on uncut, and -3 shows that it was flagged as single colour.
    EXPECT_EQ(run({{10, 10, 0}, {150, 10, 0}, {50, 50, 0}}, &color), (Calls{{Id::draw_2d_colorized_polytriangle, -3}}));
    EXPECT_EQ(run({{-10, 10, 0}, {-50, 10, 0}, {-50, 50, 0}}, nullptr), Calls{});
    // Points left and right of the window but none in it: triangulated.
    Calls const crossing = run({{-10, 10, 0}, {150, 10, 0}, {150, 50, 0}, {-10, 50, 0}}, nullptr);
    // Four points give 4 - 2 = 2 triangles, each sent as a strip of its own.
    ASSERT_EQ(crossing.size(), 2U);
    EXPECT_EQ(crossing[0], (std::pair{Id::draw_2d_polytriangle, 3}));
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN coordinate drops the whole polygon; nothing is sent on for the valid points.
    EXPECT_EQ(run({{10, 10, 0}, {nan, 10, 0}, {50, 50, 0}}, nullptr), Calls{});

    calls.clear();
    ZK_DCI_Point const integers[5] = {{-10, 10, 0}, {50, 10, 0}, {30, 30, 0}, {50, 50, 0}, {-10, 50, 0}};
    ZR_Standard_Draw_2DI_Polygon(fixture.device, &fixture.rendition, 3, integers, &color);
    ZR_Standard_Draw_2DI_Polygon(fixture.device, &fixture.rendition, 5, integers, &color);
    // One call comes from the triangle, which keeps its integer form. The five points, with an
    // inward corner at (30, 30), give at least 5 - 2 = 3 more, and those arrive through the float
    // action.
    ASSERT_GE(calls.size(), 4U);
    EXPECT_EQ(calls[0], (std::pair{Id::draw_2di_colorized_polytriangle, 3}));
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], (std::pair{Id::draw_2d_colorized_polytriangle, 3}));
}

TEST(Polygon_2D, ASmallWindowShowsTheCropOfPolygonsInEveryForm) {
    support::Random random(8109);
    for (int trial = 0; trial < 30; ++trial) {
        int const n = random.integer(3, 9);
        std::vector<ZK_DCI_Point> integers;
        std::vector<ZK_Point> floats;
        for (int i = 0; i < n; ++i) {
            // The random part stays below 1, so the angles rise with i and the corners go round
            // (80, 70) in order. Radii up to 90 let corners fall outside a 160 by 140 picture, for
            // example at x = 170.
            double const a = 2 * std::numbers::pi * (i + random.real(0, 0.9)) / n;
            double const r = random.real(10, 90);
            ZK_DCI_Point const p{80 + int(r * std::cos(a)), 70 + int(r * std::sin(a)), 0};
            integers.push_back(p);
            // Built from the truncated integers and not from the real values, so both forms get
            // identical corners and their pictures can be compared exactly.
            floats.push_back({float(p.x), float(p.y), 0});
        }
        EXPECT_TRUE(crop_test::shows_crop([&](Pixel_Fixture& f) {
            ZR_Standard_Draw_2D_Polygon(f.device, &f.rendition, n, floats.data(), nullptr);
        })) << "trial "
            << trial;
        Pixel_Fixture as_float(160, 140), as_integer(160, 140);
        ZR_Standard_Draw_2D_Polygon(as_float.device, &as_float.rendition, n, floats.data(), nullptr);
        ZR_Standard_Draw_2DI_Polygon(as_integer.device, &as_integer.rendition, n, integers.data(), nullptr);
        EXPECT_EQ(crop_test::drawn(as_float), crop_test::drawn(as_integer)) << "trial " << trial;
    }
}

} // namespace
