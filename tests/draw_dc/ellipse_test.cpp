/*
 * Runs the standard ellipse and elliptical arc routines against a device whose drawing actions are
 * replaced by recorders, so the tests judge the points handed on and not pixels. The recorders
 * append to one shared log, together with the clip and line join of the rendition they were given.
 * The fixture empties that log and installs the recorders before each test, and tests with several
 * cases empty it again between them. From the log the tests read point counts, the fallback to a
 * dot, rejected input, join style and clipping.
 */
#include "support/draw_fixture.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Id = ZK_Action_Id;
constexpr double pi = std::numbers::pi;

// What the tessellators hand on: the action, its points, and what the rendition it received says.
struct Call {
    Id action;
    std::vector<ZK_Point> points;
    // Tells whether the rendition still carried a complex clip when the action was called, that
    // is, whether clipping was left to the receiver.
    bool clipped;
    ZK_Line_Join_Style join;
};
std::vector<Call> log_;

// Integer and float points are brought to one type, so the same log and the same comparisons serve
// both the DCI and the DC actions.
template <class P> std::vector<ZK_Point> floats(int count, P const* points) {
    std::vector<ZK_Point> result;
    for (int i = 0; i < count; ++i)
        result.push_back({float(points[i].x), float(points[i].y), float(points[i].z)});
    return result;
}
// The action is a template argument because the recorders' parameters do not say which action was
// invoked.
template <Id Action, class P> void record_points(ZK_Rendition const* r, int count, P const* points) {
    log_.push_back({Action, floats(count, points), bool((*r)->transform->complex_clip), (*r)->line->join});
}
void polygon(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, ZK_DCI_Point const* points, ZK_RGB32 const*) {
    record_points<Id::draw_dci_polygon>(r, count, points);
}
void dci_polyline(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, ZK_DCI_Point const* points) {
    record_points<Id::draw_dci_polyline>(r, count, points);
}
void dc_polyline(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, ZK_Point const* points) {
    record_points<Id::draw_dc_polyline>(r, count, points);
}
template <Id Action, class P>
void dot(ZK_Renderer_Data const*, ZK_Rendition const* r, P const* point, ZK_RGB32 const*) {
    record_points<Action>(r, 1, point);
}
// An arc is logged by its centre alone. The tests need to know that it was handed on whole, not
// its radii or angles.
void dc_arc(ZK_Renderer_Data const*, ZK_Rendition const* r, ZK_Point const* center, ZK_Point const*, double, double,
            double, ZK_RGB32 const*) {
    record_points<Id::draw_dc_elliptical_arc>(r, 1, center);
}

struct Ellipse_Test : ::testing::Test {
    Pixel_Fixture fixture{200, 200};
    Ellipse_Test() {
        log_.clear();
        fixture.device->set_action<Id::draw_dci_polygon>(polygon);
        fixture.device->set_action<Id::draw_dci_polyline>(dci_polyline);
        fixture.device->set_action<Id::draw_dc_polyline>(dc_polyline);
        fixture.device->set_action<Id::draw_dc_dot>(dot<Id::draw_dc_dot, ZK_Point>);
        fixture.device->set_action<Id::draw_dci_dot>(dot<Id::draw_dci_dot, ZK_DCI_Point>);
        // The tests call the standard arc routine directly, so this recorder runs when that
        // routine hands an arc back to the device. It ends the call there instead of tessellating
        // again.
        fixture.device->set_action<Id::draw_dc_elliptical_arc>(dc_arc);
    }
    void ellipse(ZK_Point center, float radius, double start, double end) {
        ZK_Point const radii{radius, radius, 0};
        ZR_Standard_Draw_DC_Ellipse(fixture.device, &fixture.rendition, &center, &radii, start, end, 0, nullptr);
    }
    void arc(ZK_Point center, float radius, double start, double end) {
        ZK_Point const radii{radius, radius, 0};
        ZR_Standard_Draw_DC_Elliptical_Arc(fixture.device, &fixture.rendition, &center, &radii, start, end, 0, nullptr);
    }
};

TEST_F(Ellipse_Test, PointCountsGrowWithTheRootOfTheRadiusAndSectorsCloseThroughTheCentre) {
    struct Case {
        float radius;
        double start, end;
        std::size_t points;
        bool sector;
    };
    // The counts fit trunc(4 * sqrt(radius)) + 1 for a whole turn: radius 10 gives 12 + 1 = 13 and
    // radius 400 gives 80 + 1 = 81. A sector takes its share of the steps and adds the centre: a
    // quarter turn at radius 10 has 3 steps, so 4 arc points and the centre make 5. From 3 pi / 2
    // to pi / 2 the end lies before the start and the sweep wraps to a half turn: 6 steps, 7 arc
    // points and the centre make 8.
    Case const cases[] = {
        {10, 0, 2 * pi, 13, false}, {100, 0, 2 * pi, 41, false}, {400, 0, 2 * pi, 81, false},
        {1, 0, 2 * pi, 5, false},   {10, 0, pi / 2, 5, true},    {10, 3 * pi / 2, pi / 2, 8, true},
        {10, 5, -1.3, 13, false}, // a sweep beyond the limit is a whole turn
        {10, 1, 1, 3, true},
    };
    for (Case const& c : cases) {
        log_.clear();
        ellipse({100, 100, 0}, c.radius, c.start, c.end);
        ASSERT_EQ(log_.size(), 1U);
        std::vector<ZK_Point> const& p = log_[0].points;
        EXPECT_EQ(p.size(), c.points) << "radius " << c.radius << " from " << c.start << " to " << c.end;
        // A sector ends at the centre, while a whole turn ends on a copy of its first point.
        if (c.sector)
            EXPECT_EQ(p.back(), (ZK_Point{100, 100, 0}));
        else
            EXPECT_EQ(p.back(), p.front());
    }
    log_.clear();
    // The integer polygon truncates its centre towards zero, from (10.75, -2.5) to (10, -2), so
    // the first point lies at 10 + 10 = 20.
    ellipse({10.75F, -2.5F, 0}, 10, 0, pi / 2);
    EXPECT_EQ(log_[0].points.back(), (ZK_Point{10, -2, 0}));
    EXPECT_EQ(log_[0].points.front(), (ZK_Point{20, -2, 0}));
}

TEST_F(Ellipse_Test, TinyRadiiAreADotAndInputThatIsNotANumberDrawsNothing) {
    // Both radii below 1, or negative, reduce the shape to one dot, for the ellipse and for the
    // arc alike.
    for (ZK_Point radii : {ZK_Point{0.5F, 0.9F, 0}, ZK_Point{-5, -5, 0}}) {
        log_.clear();
        ZK_Point const center{7, 8, 0};
        ZR_Standard_Draw_DC_Ellipse(fixture.device, &fixture.rendition, &center, &radii, 0, 1, 0, nullptr);
        ZR_Standard_Draw_DC_Elliptical_Arc(fixture.device, &fixture.rendition, &center, &radii, 0, 1, 0, nullptr);
        ASSERT_EQ(log_.size(), 2U);
        EXPECT_EQ(log_[0].action, Id::draw_dc_dot);
        EXPECT_EQ(log_[1].action, Id::draw_dc_dot);
    }
    log_.clear();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The bad value is tried as end angle, as start angle and as an infinite radius. The log is
    // checked once after all three calls.
    ellipse({50, 50, 0}, 10, 0, nan);
    arc({50, 50, 0}, 10, nan, 1);
    ellipse({50, 50, 0}, std::numeric_limits<float>::infinity(), 0, 1);
    EXPECT_TRUE(log_.empty());
    // A huge radius is capped at the count of a radius of 2^31.
    ellipse({50, 50, 0}, 1.0e30F, 0, 2 * pi);
    // The count formula holds at the cap too: 4 * sqrt(2^31) is about 185363.8, which gives 185363
    // + 1 points.
    ASSERT_EQ(log_.size(), 1U);
    EXPECT_EQ(log_[0].points.size(), 185364U);
}

TEST_F(Ellipse_Test, ArcsAreStrokedWithBevelJoinsOnACopy) {
    fixture.rendition.modify_line().join = ZK_Line_Join_Style::miter;
    arc({100, 100, 0}, 10, 0, pi / 2);
    ASSERT_EQ(log_.size(), 1U);
    EXPECT_EQ(log_[0].action, Id::draw_dci_polyline);
    // A quarter arc has the same 3 steps as the sector of this radius, but no centre point: 4
    // points.
    EXPECT_EQ(log_[0].points.size(), 4U);
    EXPECT_EQ(log_[0].join, ZK_Line_Join_Style::bevel);
    // The caller's rendition must keep its mitre join, since the bevel belongs to the stroke
    // alone.
    EXPECT_EQ(fixture.rendition->line->join, ZK_Line_Join_Style::miter);
}

TEST_F(Ellipse_Test, UnderAClipOnlyAnUncutThinArcIsHandedBackWhole) {
    // The clip square reaches 50 to each side of the arcs' centre, so radius 20 stays inside and
    // radius 60 leaves it.
    ZK_Point const square[4] = {{50, 50, 0}, {150, 50, 0}, {150, 150, 0}, {50, 150, 0}};
    fixture.rendition.set_complex_clip(ZK_Contour_Set(4, square, true), false);
    struct Case {
        float radius;
        int weight;
        std::vector<Id> actions;
        bool clip_kept;
    };
    // At radius 60 the half turn starts above or below the square, at y = 40, enters at about
    // (133, 50) and leaves at about (150, 67). It comes back at about (150, 133) and leaves for
    // good at about (133, 150), hence two pieces.
    Case const cases[] = {
        {20, 1, {Id::draw_dc_elliptical_arc}, false},                 // inside: whole, without the clip
        {60, 1, {Id::draw_dc_polyline, Id::draw_dc_polyline}, false}, // cut: the two pieces inside
        {60, 4, {Id::draw_dc_polyline}, true},                        // wide: all of it, keeping the clip
        {20, 4, {Id::draw_dc_polyline}, true},                        // wide and uncut: still keeps the clip
    };
    for (Case const& c : cases) {
        log_.clear();
        fixture.rendition.modify_line().weight = c.weight;
        // A half turn from the right: a radius of 60 crosses the square near its two right corners.
        arc({100, 100, 0}, c.radius, -pi / 2, pi / 2);
        std::vector<Id> actions;
        for (Call const& call : log_) {
            actions.push_back(call.action);
            // Thin pieces are already cut to the square and arrive without a clip. A wide stroke
            // reaches past its centre line, so cutting that line would not bound it.
            EXPECT_EQ(call.clipped, c.clip_kept) << "radius " << c.radius << " weight " << c.weight;
        }
        EXPECT_EQ(actions, c.actions) << "radius " << c.radius << " weight " << c.weight;
    }
}

} // namespace
