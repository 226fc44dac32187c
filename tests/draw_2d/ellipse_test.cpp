/*
 * Checks which action the standard 2D ellipse routines hand their work to, which dots are drawn at
 * the window's edge, and that clipped ellipses and arcs match a crop of the unclipped drawing. The
 * routing tests replace device actions with recorders that append an action id to the global
 * routed and draw nothing, so a test reads the decision and not the pixels. The other tests keep
 * the fixture's own actions and look at the pixels written.
 */
#include "draw_2d/crop.h"
#include "support/random.h"

#include <zorvi/draw_2d/ellipse.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Id = ZK_Action_Id;
constexpr double two_pi = 2 * std::numbers::pi;

// Global because the actions are plain functions that get no pointer to the test; it outlives each
// test and has to be cleared before use.
std::vector<Id> routed;
// The id is a template argument, so that one body serves several actions and each instance still
// knows which one it stands in for.
template <Id Action, class P>
void record(ZK_Renderer_Data const*, ZK_Rendition const*, P const*, P const*, double, double, double, ZK_RGB32 const*) {
    routed.push_back(Action);
}
void record_dot(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Point const*, ZK_RGB32 const*) {
    routed.push_back(Id::draw_2d_dot);
}
template <Id Action, class P>
void record_polygon(ZK_Renderer_Data const*, ZK_Rendition const*, int, P const*, ZK_RGB32 const*) {
    routed.push_back(Action);
}

struct Routing : ::testing::Test {
    Pixel_Fixture fixture{100, 100};
    Routing() {
        routed.clear();
        fixture.device->set_action<Id::draw_dc_ellipse>(record<Id::draw_dc_ellipse, ZK_Point>);
        fixture.device->set_action<Id::draw_dci_ellipse>(record<Id::draw_dci_ellipse, ZK_DCI_Point>);
        fixture.device->set_action<Id::draw_2d_dot>(record_dot);
        fixture.device->set_action<Id::draw_2di_polygon>(record_polygon<Id::draw_2di_polygon, ZK_DCI_Point>);
    }
};

TEST_F(Routing, EllipsesInsideTheWindowGoToTheDeviceLevelAndOthersAreTessellated) {
    struct Case {
        ZK_Point center, radii;
        double rotation;
        Id action;
    };
    // The window runs from 0 to 99. Radii 20 and 45 about (50, 50) reach from 5 to 95 in y and
    // stay inside. About (50, 15) the radius of 10 reaches down to 5, but any rotation makes the
    // larger radius count both ways, and 15 - 20 = -5 is outside.
    Case const cases[] = {
        {{50, 50, 0}, {20, 10, 0}, 0, Id::draw_dc_ellipse},
        {{20, 50, 0}, {20, 10, 0}, 0, Id::draw_2di_polygon}, // touches the left edge: tessellated
        {{50, 50, 0}, {20, 45, 0}, 0, Id::draw_dc_ellipse},
        {{50, 15, 0}, {20, 10, 0}, 0, Id::draw_dc_ellipse},
        {{50, 15, 0}, {20, 10, 0}, 1e-9, Id::draw_2di_polygon}, // turned: the square of the larger radius
        // Negative radii reach as far as positive ones: not inside, so tessellated, and below one unit a dot.
        {{5, 5, 0}, {-30, -30, 0}, 0.5, Id::draw_2d_dot},
    };
    for (Case const& c : cases) {
        routed.clear();
        ZR_Standard_Draw_2D_Ellipse(fixture.device, &fixture.rendition, &c.center, &c.radii, 0, two_pi, c.rotation,
                                    nullptr);
        EXPECT_EQ(routed, std::vector<Id>{c.action}) << c.center.x << " radii " << c.radii.x << "," << c.radii.y;
    }
    routed.clear();
    // The integer routine accepts an ellipse that reaches x = 0 exactly, where the float one above
    // tessellates it.
    ZK_DCI_Point const touching{20, 50, 0}, radii{20, 10, 0};
    ZR_Standard_Draw_2DI_Ellipse(fixture.device, &fixture.rendition, &touching, &radii, 0, two_pi, 0, nullptr);
    // The right end would lie 15 past the largest int, so a bounds test that added in int would
    // overflow. The expected route is the polygon.
    ZK_DCI_Point const far{std::numeric_limits<int>::max() - 5, 50, 0};
    ZR_Standard_Draw_2DI_Ellipse(fixture.device, &fixture.rendition, &far, &radii, 0, two_pi, 0, nullptr);
    EXPECT_EQ(routed, (std::vector<Id>{Id::draw_dci_ellipse, Id::draw_2di_polygon}));

    routed.clear();
    float const nan = std::numeric_limits<float>::quiet_NaN();
    ZK_Point const bad{nan, 50, 0}, radii_f{10, 10, 0};
    ZR_Standard_Draw_2D_Ellipse(fixture.device, &fixture.rendition, &bad, &radii_f, 0, two_pi, 0, nullptr);
    ZK_Point const center{50, 50, 0}, huge{std::numeric_limits<float>::infinity(), 10, 0};
    ZR_Standard_Draw_2D_Ellipse(fixture.device, &fixture.rendition, &center, &huge, 0, two_pi, 0, nullptr);
    EXPECT_TRUE(routed.empty());
}

TEST(Dot_2D, DotsOnTheEdgeAreDrawnAndOthersDropped) {
    Pixel_Fixture fixture(100, 100);
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        ZK_Point point;
        bool drawn;
    };
    // The limits apply to the coordinate before rounding: 99.25 is dropped although it would round
    // to 99, the last column.
    for (Case const c : {Case{{99, 0, 0}, true}, Case{{99.25F, 5, 0}, false}, Case{{-0.5F, 5, 0}, false},
                         Case{{nan, 5, 0}, false}, Case{{5, 5, nan}, false}}) {
        // Write counts add up over draws, so without this a dot from an earlier case would be
        // counted again.
        fixture.device->clear();
        ZR_Standard_Draw_2D_Dot(fixture.device, &fixture.rendition, &c.point, nullptr);
        EXPECT_EQ(crop_test::drawn(fixture).size(), c.drawn ? 1U : 0U) << c.point.x << "," << c.point.y;
    }
}

TEST(Ellipse_2D, ASmallWindowShowsTheCropOfEllipsesSectorsAndArcs) {
    support::Random random(8107);
    for (int trial = 0; trial < 40; ++trial) {
        // Centres lie up to 20 pixels outside the 160 x 140 window, so that shapes are also cut by
        // the window itself. The angles go beyond a full turn both ways, and the start may lie
        // after the end.
        ZK_Point const center{random.single(-20, 180), random.single(-20, 160), 0};
        ZK_Point const radii{random.single(2, 70), random.single(2, 70), 0};
        double const start = random.real(-7, 7), end = random.real(-7, 7), rotation = random.real(-1, 1);
        bool const arc = trial % 2 == 1;
        // shows_crop calls this twice, once for each window. The random values are therefore drawn
        // before it; drawn inside, they would give the two windows different shapes.
        EXPECT_TRUE(crop_test::shows_crop([&](Pixel_Fixture& f) {
            if (arc)
                ZR_Standard_Draw_2D_Elliptical_Arc(f.device, &f.rendition, &center, &radii, start, end, rotation,
                                                   nullptr);
            else
                ZR_Standard_Draw_2D_Ellipse(f.device, &f.rendition, &center, &radii, start, end, rotation, nullptr);
        })) << "trial "
            << trial;
    }
}

} // namespace
