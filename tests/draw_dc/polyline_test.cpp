/*
 * Draws polylines through the standard routines on a small pixel device and checks which path a
 * line takes: a shape engine, the thin drawer or the wider expander, and then how a clip region
 * cuts it. A test sets up the rendition, calls a ZR_Standard_Draw routine, and reads back the
 * device's write counts and colours. Engine calls are logged in the engine object itself, but the
 * DCI polyline action is a plain function that counts in a global, so a test must reset that count
 * before it draws.
 */
#include "support/draw_fixture.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Id = ZK_Action_Id;

// An engine that counts the polylines it receives, by the kind of points.
struct Counting_Engine : ZK_Shape_Engine_Data {
    void draw_2d_polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_DCI_Point const*, ZK_RGB32 const*,
                          ZK_Shape_Color const& mode, ZK_Parameter const*, int, float const*,
                          ZK_Vector const*) const override {
        // Keeps the point count and the colour mode as a number; the modes expected below are -1
        // without colours, 0 for a single colour and 2 for Gouraud colours.
        integer_calls.push_back({count, static_cast<int>(mode)});
    }
    void draw_2d_polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_Point const*, ZK_RGB32 const*,
                          ZK_Shape_Color const& mode, ZK_Parameter const*, int, float const*,
                          ZK_Vector const*) const override {
        float_calls.push_back({count, static_cast<int>(mode)});
    }
    // The overrides are const, so the logs have to be mutable for them to append.
    mutable std::vector<std::pair<int, int>> integer_calls, float_calls;
};

int dci_polylines = 0;
void count_dci_polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*) { ++dci_polylines; }

// Counts distinct pixels, not writes: a pixel hit twice still adds 1.
int painted(Pixel_Fixture const& fixture) {
    int n = 0;
    for (int y = 0; y < fixture.device->height; ++y)
        for (int x = 0; x < fixture.device->width; ++x)
            n += fixture.device->writes(x, y) > 0;
    return n;
}

TEST(Polyline, ShapesGoToTheEngineAndOnlyThinSolidLinesAreDrawnHere) {
    Pixel_Fixture fixture(40, 40);
    Counting_Engine engine;
    ZK_Line_Data& line = fixture.rendition.modify_line();
    line.pattern = ZK_Line_Pattern_Code::shape;
    line.line_shape = ZK_Line_Shape(&engine, 3);
    line.weight = 9;
    fixture.device->set_action<Id::draw_dci_polyline>(count_dci_polyline);
    dci_polylines = 0;
    ZK_Point const points[3] = {{1, 1, 0}, {30, 5, 0}, {30, 30, 0}};
    ZK_RGB32 const colors[2] = {{255, 0, 0}, {0, 255, 0}};
    ZR_Standard_Draw_DC_Polyline(fixture.device, &fixture.rendition, 3, points);
    ZR_Standard_Draw_DC_Colorized_Polyline(fixture.device, &fixture.rendition, 3, points, colors, true);
    ZK_DCI_Point const integers[2] = {{1, 1, 0}, {9, 9, 0}};
    ZR_Standard_Draw_DCI_Gouraud_Polyline(fixture.device, &fixture.rendition, 2, integers, colors);
    // The DC calls must reach the engine with float points and the DCI call with integer ones; a
    // conversion on the way would move an entry to the other vector.
    EXPECT_EQ(engine.float_calls, (std::vector<std::pair<int, int>>{{3, -1}, {3, 0}}));
    EXPECT_EQ(engine.integer_calls, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(dci_polylines, 0);

    struct Case {
        int pattern, weight;
        float thickness;
        bool thin;
    };
    // A NaN thickness must count as thin, and so must user dashes of weight 0. A weight of 2 or a
    // thickness of 1.5 is enough to leave the thin path.
    for (Case const c :
         {Case{ZK_Line_Pattern_Code::solid, 1, 1.0F, true}, Case{ZK_Line_Pattern_Code::solid, 2, 1.0F, false},
          Case{ZK_Line_Pattern_Code::solid, 1, 1.5F, false},
          Case{ZK_Line_Pattern_Code::solid, 1, std::numeric_limits<float>::quiet_NaN(), true},
          Case{ZK_Line_Pattern_Code::user_dashes, 0, 1.0F, true}}) {
        Pixel_Fixture local(40, 40);
        local.rendition.modify_line().pattern = c.pattern;
        local.rendition.modify_line().weight = c.weight;
        local.device->current_renderer_options.set_line_thickness(c.thickness);
        ZR_Standard_Draw_DC_Polyline(local.device, &local.rendition, 3, points);
        // Thin: 30 columns of the first segment and 26 rows of the second, sharing their corner. The expander draws
        // the others, at least as wide.
        int const thin = 30 + 26 - 1;
        // x = 1 to 30 is 30 columns, y = 5 to 30 is 26 rows, and (30, 5) belongs to both, so 55
        // pixels.
        if (c.thin)
            EXPECT_EQ(painted(local), thin) << "pattern " << c.pattern << " weight " << c.weight;
        else
            EXPECT_GE(painted(local), thin) << "pattern " << c.pattern << " weight " << c.weight;
    }
}

// The region: columns 5 to 20 of every row.
void clip_to_band(ZK_Rendition& rendition) {
    // The band runs from y = -1 to 41, past both ends of a 40-row device, so that only the columns
    // restrict the drawing.
    ZK_Point const band[4] = {{5, -1, 0}, {20, -1, 0}, {20, 41, 0}, {5, 41, 0}};
    rendition.set_complex_clip(ZK_Contour_Set(4, band, true), false);
}

struct Clip_Test : ::testing::Test {
    // Googletest builds a new fixture for each TEST_F, so write counts and clips don't carry over.
    Pixel_Fixture fixture{40, 40};
};

TEST(Polyline, AClipShowsTheMaskedLineAndEachSegmentKeepsItsColour) {
    // The third segment takes the first one's colour again after the second's.
    ZK_DCI_Point const points[4] = {{0, 10, 0}, {30, 10, 0}, {30, 12, 0}, {36, 12, 0}};
    ZK_RGB32 const colors[3] = {{255, 0, 0}, {0, 0, 255}, {255, 0, 0}};
    for (bool single : {false, true}) {
        for (bool clipped : {false, true}) {
            Pixel_Fixture local(40, 40);
            if (clipped)
                clip_to_band(local.rendition);
            ZR_Standard_Draw_DCI_Colorized_Polyline(local.device, &local.rendition, 4, points, colors, single);
            for (int x = 0; x <= 30; ++x) {
                bool const inside = x >= 5 && x <= 20;
                EXPECT_EQ(local.device->writes(x, 10) > 0, inside || !clipped) << x;
            }
            if (!clipped) {
                // (30, 11) and (34, 12) lie inside the second and third segments, away from the
                // shared corners, where the colour would depend on the drawing order.
                EXPECT_EQ(local.device->color(30, 11), single ? colors[0] : colors[1]);
                EXPECT_EQ(local.device->color(34, 12), colors[single ? 0 : 2]);
            }
            EXPECT_EQ(local.device->color(12, 10), colors[0]);
            EXPECT_EQ(static_cast<bool>(local.rendition->transform->complex_clip), clipped)
                << "the caller's rendition keeps its clip";
        }
    }
}

TEST_F(Clip_Test, GouraudPiecesTakeTheirColourFromAlongTheSegment) {
    clip_to_band(fixture.rendition);
    ZK_DCI_Point const points[4] = {{0, 10, 0}, {10, 10, 0}, {10, 10, 7}, {10, 10, 7}};
    ZK_RGB32 const colors[4] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {9, 9, 9, 9}, {9, 9, 9, 9}};
    ZR_Standard_Draw_DCI_Gouraud_Polyline(fixture.device, &fixture.rendition, 4, points, colors);
    EXPECT_EQ(fixture.device->writes(4, 10), 0);
    // Column 5 is half way from x = 0 to 10, so a channel is 255 x 5 / 10 = 127.5, cut to 127. A
    // ramp that started again at the clip edge would give 0 here.
    EXPECT_EQ(fixture.device->color(5, 10), (ZK_RGB32{127, 127, 127, 127}));
    // The last pixel may be shared with a piece of the segment that differs only in depth, which takes its first
    // end's colour.
    EXPECT_EQ(fixture.device->color(10, 10), (ZK_RGB32{255, 255, 255, 255}));
}

TEST_F(Clip_Test, APolylineWhollyInsideIsStillDrawnOnceThroughTheCopy) {
    clip_to_band(fixture.rendition);
    ZK_DCI_Point const points[2] = {{6, 3, 0}, {18, 30, 0}};
    ZR_Standard_Draw_DCI_Polyline(fixture.device, &fixture.rendition, 2, points);
    // The line is steeper than it is wide, so it has one pixel in each row from 3 to 30: 28.
    EXPECT_EQ(painted(fixture), 28);
    EXPECT_EQ(fixture.device->writes(6, 3), 1);
    EXPECT_EQ(fixture.device->writes(18, 30), 1);
}

} // namespace
