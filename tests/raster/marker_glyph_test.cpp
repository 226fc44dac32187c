/*
 * Checks how marker symbols turn into drawing calls, and the circle through three points. The
 * fixture puts recorders into the device's action slots, so a marker drawn by the standard routine
 * ends up as entries in one shared list instead of pixels. A test sets symbol and size through the
 * fixture, draws, and compares the actions, points, colour pointer and line weight it finds there.
 * The circle test stands alone and uses neither device nor list.
 */
#include "support/draw_fixture.h"

#include <zorvi/raster/marker_glyph.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Id = ZK_Action_Id;

struct Drawn {
    Id action;
    std::vector<ZK_Point> points; // an ellipse's centre and radii
    ZK_RGB32 const* color;
    int line_weight;
};
// The recorders are plain functions without an object to write to, so they share this list. The
// fixture clears it for each test, and a test clears it between markers whose calls it wants to
// count.
std::vector<Drawn> drawn;

// The action is a template argument because the call itself does not tell through which slot it
// came. The weight is read during the call, so it is the one the glyph was really drawn with.
template <Id Action> void polyline(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p) {
    drawn.push_back({Action, {p, p + n}, nullptr, (*r)->line->weight});
}
template <Id Action>
void colorized(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p, ZK_RGB32 const* c, bool) {
    drawn.push_back({Action, {p, p + n}, c, (*r)->line->weight});
}
template <Id Action>
void polygon(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p, ZK_RGB32 const* c) {
    drawn.push_back({Action, {p, p + n}, c, (*r)->line->weight});
}
template <Id Action>
void ellipse(ZK_Renderer_Data const*, ZK_Rendition const* r, ZK_Point const* center, ZK_Point const* radii,
             double start, double end, double, ZK_RGB32 const* c) {
    EXPECT_EQ(start, 0);
    // The end is a full turn in float precision, widened to double. The comparison is exact, so
    // two pi computed in double would not pass.
    EXPECT_EQ(end, double(6.2831855F));
    drawn.push_back({Action, {*center, *radii}, c, (*r)->line->weight});
}
void dot(ZK_Renderer_Data const*, ZK_Rendition const* r, ZK_Point const* p, ZK_RGB32 const* c) {
    drawn.push_back({Id::draw_2d_dot, {*p}, c, (*r)->line->weight});
}

struct Marker_Test : ::testing::Test {
    Pixel_Fixture fixture{200, 200};
    Marker_Test() {
        drawn.clear();
        ZK_Renderer_Data& d = *fixture.device;
        d.set_action<Id::draw_dc_polyline>(polyline<Id::draw_dc_polyline>);
        d.set_action<Id::draw_2d_polyline>(polyline<Id::draw_2d_polyline>);
        d.set_action<Id::draw_dc_colorized_polyline>(colorized<Id::draw_dc_colorized_polyline>);
        d.set_action<Id::draw_dc_polygon>(polygon<Id::draw_dc_polygon>);
        d.set_action<Id::draw_2d_polygon>(polygon<Id::draw_2d_polygon>);
        d.set_action<Id::draw_dc_elliptical_arc>(ellipse<Id::draw_dc_elliptical_arc>);
        d.set_action<Id::draw_dc_ellipse>(ellipse<Id::draw_dc_ellipse>);
        d.set_action<Id::draw_2d_dot>(dot);
    }
    // A colour selects the colorized polylines, and through_2d sends a polyline glyph to the
    // draw_2d action instead of the draw_dc one.
    void marker(int symbol, int size, ZK_Point at, ZK_RGB32 const* color = nullptr, bool through_2d = false) {
        fixture.rendition.modify_marker().symbol = symbol;
        fixture.rendition.modify_marker().size = size;
        ZR_Draw_Standard_Marker(fixture.device, &fixture.rendition, &at, color, through_2d);
    }
};

TEST_F(Marker_Test, GlyphsMapToTheMarkerPointAndSize) {
    // This weight must not reach the glyph, which is drawn with weight 1, and it must still be 5
    // afterwards.
    fixture.rendition.modify_line().weight = 5;
    marker(1, 10, {100, 100, 5});
    // The size is half the glyph's width: 10 around x = 100 reaches from 90 to 110. The z of the
    // marker point is passed on.
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[0].action, Id::draw_dc_polyline);
    EXPECT_EQ(drawn[0].points, (std::vector<ZK_Point>{{90, 100, 5}, {110, 100, 5}}));
    EXPECT_EQ(drawn[1].points, (std::vector<ZK_Point>{{100, 90, 5}, {100, 110, 5}}));
    EXPECT_EQ(drawn[0].line_weight, 1);
    EXPECT_EQ(fixture.rendition->line->weight, 5);

    struct Case {
        int symbol;
        Id action;
        std::vector<ZK_Point> points;
    };
    Case const cases[] = {
        {4, Id::draw_dc_elliptical_arc, {{100, 100, 0}, {10, 10, 0}}},
        {9, Id::draw_dc_ellipse, {{100, 100, 0}, {10, 10, 0}}},
        {0, Id::draw_2d_dot, {{100, 100, 0}}},
        {17, Id::draw_dc_polygon, {{90, 100, 0}, {100, 110, 0}, {110, 100, 0}, {100, 90, 0}}},
    };
    for (Case const& c : cases) {
        drawn.clear();
        marker(c.symbol, 10, {100, 100, 0});
        ASSERT_EQ(drawn.size(), 1U) << c.symbol;
        EXPECT_EQ(drawn[0].action, c.action) << c.symbol;
        EXPECT_EQ(drawn[0].points, c.points) << c.symbol;
    }
    drawn.clear();
    marker(13, 10, {0, 0, 0});
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].points.size(), 4U);
    drawn.clear();
    // At size 64 this glyph reaches 96 from its point, 1.5 times its size. The next test allows
    // the same ratio, 15 at size 10.
    marker(21, 64, {0, 0, 0});
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].points, (std::vector<ZK_Point>{{0, 0, 0}, {-55, -96, 0}, {55, -96, 0}, {0, 0, 0}}));
}

TEST_F(Marker_Test, ColoursChooseTheColorizedActionsAndEveryGlyphDraws) {
    ZK_RGB32 const color{1, 2, 3};
    marker(2, 10, {50, 50, 0}, &color);
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[0].action, Id::draw_dc_colorized_polyline);
    EXPECT_EQ(drawn[0].color, &color);
    drawn.clear();
    marker(10, 10, {50, 50, 0}, nullptr, true);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].action, Id::draw_2d_polyline);
    // Symbols 0 to 37 must all draw something; 38 and -1, just outside that range, draw nothing.
    for (int symbol = 0; symbol <= 37; ++symbol) {
        drawn.clear();
        marker(symbol, 10, {50, 50, 0});
        EXPECT_FALSE(drawn.empty()) << symbol;
        // The second point of an arc or ellipse holds its radii and is no position, so these two
        // actions are left out of the distance check.
        for (Drawn const& d : drawn)
            for (ZK_Point const& p : d.points)
                if (d.action != Id::draw_dc_elliptical_arc && d.action != Id::draw_dc_ellipse) {
                    EXPECT_LE(std::fabs(p.x - 50), 15.0F) << symbol;
                    EXPECT_LE(std::fabs(p.y - 50), 15.0F) << symbol;
                }
    }
    drawn.clear();
    marker(38, 10, {50, 50, 0});
    marker(-1, 10, {50, 50, 0});
    EXPECT_TRUE(drawn.empty());
}

TEST(Circle_Through_Three_Points, FindsTheCentreAndTheSweepThroughTheMiddle) {
    ZK_Point center;
    ZK_Vector r, v;
    float sweep;
    // The sweep is positive whichever way the arc runs; v, the direction in which it leaves the
    // first point, tells the way.
    ASSERT_TRUE(ZR_Circle_Through_Three_Points({10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, center, r, v, sweep));
    EXPECT_NEAR(center.x, 0, 1e-5);
    EXPECT_NEAR(center.y, 0, 1e-5);
    EXPECT_NEAR(sweep, 3.14159F, 1e-4);
    EXPECT_NEAR(v.y, 10, 1e-4); // leaving (10, 0) towards (0, 10)
    // Through the long way round.
    ASSERT_TRUE(ZR_Circle_Through_Three_Points({10, 0, 0}, {-10, 0, 0}, {0, 10, 0}, center, r, v, sweep));
    EXPECT_NEAR(sweep, 3 * 3.14159F / 2, 1e-3);
    // No circle passes through three points on one line, so the function returns false.
    EXPECT_FALSE(ZR_Circle_Through_Three_Points({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, center, r, v, sweep));
}

} // namespace
