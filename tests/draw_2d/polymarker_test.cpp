/*
 * Tests markers at two levels. A recorder on the device-level action shows which markers the 2D
 * routine passes on whole, and pixels show which ones were drawn clipped instead. Further tests
 * check the colour each marker gets, that shape markers go to their engine in one call, and that
 * glyphs in a small window match the crop of a large one. The recorder's log is global and is
 * emptied before each drawing that is checked.
 */
#include "draw_2d/crop.h"

#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Id = ZK_Action_Id;

// Markers that reached the device level whole, and the colour each had.
std::vector<std::pair<ZK_Point, ZK_RGB32>> whole;
// Demands that markers arrive one at a time and logs nothing if they do not. It paints nothing
// itself, and a null colour pointer is logged as black.
void dc_colorized(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_Point const* p, ZK_RGB32 const* c, bool) {
    ASSERT_EQ(n, 1);
    whole.push_back({*p, c ? *c : ZK_RGB32(0, 0, 0)});
}

// Takes the place of a shape engine and logs the count, the colour mode and whether colours were
// given. The using declaration keeps the base class's other overloads visible, which the override
// would otherwise hide.
struct Counting_Engine : ZK_Shape_Engine_Data {
    using ZK_Shape_Engine_Data::draw_2d_polymarker;
    void draw_2d_polymarker(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_Point const*,
                            ZK_RGB32 const* colors, ZK_Shape_Color const& mode, ZK_Parameter const*, int,
                            ZK_Vector const*) const override {
        calls.push_back({count, static_cast<int>(mode), colors != nullptr});
    }
    // Mutable because the overridden draw function is const.
    mutable std::vector<std::tuple<int, int, bool>> calls;
};

TEST(Polymarker_2D, MarkersAreJudgedByTheBoxTheirGlyphReaches) {
    Pixel_Fixture fixture(100, 100);
    fixture.device->set_action<Id::draw_dc_colorized_polymarker>(dc_colorized);
    struct Case {
        int symbol, size;
        float x;
        bool inside, painted;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // The box reaches a full size to each side for symbol 4: at x = 10 with size 10 it ends
    // exactly at 0 and is inside, at 9 it ends at -1 and is clipped. Symbol 26 reaches 15, so even
    // x = 14 crosses the edge. NaN counts as neither inside nor painted.
    Case const cases[] = {
        {4, 10, 10, true, false},                                 // x - h = left
        {4, 10, 9, false, true},                                  // overlaps: drawn clipped
        {4, 10, -9, false, true},                                 // reaching in from beyond the edge
        {4, 10, -10.5F, false, false},                            // beyond
        {4, -10, 9, false, true},                                 // a negative size reaches as far
        {21, 10, 50, true, false},     {26, 10, 14, false, true}, // the apex triangles reach 1.5 sizes
        {4, 10, nan, false, false},
    };
    for (Case const& c : cases) {
        // A new device for each case, so pixels from an earlier one cannot count as painted.
        Pixel_Fixture local(100, 100);
        local.device->set_action<Id::draw_dc_colorized_polymarker>(dc_colorized);
        local.rendition.modify_marker().symbol = c.symbol;
        local.rendition.modify_marker().size = c.size;
        whole.clear();
        ZK_Point const point{c.x, 50, 0};
        ZK_RGB32 const color{1, 2, 3};
        ZR_Standard_Draw_2D_Colorized_Polymarker(local.device, &local.rendition, 1, &point, &color, true);
        EXPECT_EQ(whole.size(), c.inside ? 1U : 0U) << "symbol " << c.symbol << " at " << c.x;
        // A marker that is inside ends in the recorder and leaves the device blank, so inside and
        // painted are never both true.
        EXPECT_EQ(!crop_test::drawn(local).empty(), c.painted) << "symbol " << c.symbol << " at " << c.x;
        EXPECT_EQ(local.device->outside, 0);
    }

    // One colour a marker, dropped ones included.
    whole.clear();
    ZK_Point const points[3] = {{20, 20, 0}, {-500, 20, 0}, {60, 60, 0}};
    ZK_RGB32 const colors[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    ZR_Standard_Draw_2D_Colorized_Polymarker(fixture.device, &fixture.rendition, 3, points, colors, false);
    ASSERT_EQ(whole.size(), 2U);
    // The second marker is dropped, but it still uses up its colour: the second one logged is the
    // third marker, with red 3.
    EXPECT_EQ(whole[1].second, colors[2]);

    // Without colours every marker takes the rendition's own, however many there are.
    whole.clear();
    ZR_Standard_Draw_2D_Colorized_Polymarker(fixture.device, &fixture.rendition, 3, points, nullptr, false);
    ASSERT_EQ(whole.size(), 2U);
    EXPECT_EQ(whole[1].second, ZK_RGB32(0, 0, 0));
}

TEST(Polymarker_DC, GlyphsAreDrawnOneByOneAndShapesAllAtOnce) {
    Pixel_Fixture fixture(100, 100);
    fixture.rendition.modify_marker().symbol = 13; // filled square
    fixture.rendition.modify_marker().size = 4;
    // Twenty pixels apart at size 4, so no square covers the centre of another.
    ZK_DCI_Point const points[3] = {{10, 10, 0}, {30, 10, 0}, {50, 10, 0}};
    ZK_RGB32 const colors[3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    for (bool single : {false, true}) {
        fixture.device->clear();
        ZR_Standard_Draw_DCI_Colorized_Polymarker(fixture.device, &fixture.rendition, 3, points, colors, single);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fixture.device->color(points[i].x, points[i].y), colors[single ? 0 : i]) << i;
    }
    Pixel_Fixture as_float(100, 100);
    as_float.rendition = fixture.rendition;
    fixture.device->clear();
    ZK_Point const floats[1] = {{30, 10, 0}};
    // points + 1 is (30, 10), the same place as the float point, and the rendition was copied, so
    // both pictures must be equal.
    ZR_Standard_Draw_DCI_Polymarker(fixture.device, &fixture.rendition, 1, points + 1);
    ZR_Standard_Draw_DC_Polymarker(as_float.device, &as_float.rendition, 1, floats);
    EXPECT_EQ(crop_test::drawn(fixture), crop_test::drawn(as_float));

    Counting_Engine engine;
    fixture.rendition.modify_marker().symbol = ZK_Marker_Data::shape_symbol;
    fixture.rendition.modify_marker().marker_shape = ZK_Marker_Shape(&engine, 0);
    ZK_Point const none[1] = {{0, 0, 0}};
    // Even a count of zero reaches the engine, where a glyph symbol would have nothing to draw.
    ZR_Standard_Draw_DC_Polymarker(fixture.device, &fixture.rendition, 0, none);
    ZR_Standard_Draw_DC_Colorized_Polymarker(fixture.device, &fixture.rendition, 1, none, colors, false);
    ZR_Standard_Draw_2D_Colorized_Polymarker(fixture.device, &fixture.rendition, 1, none, colors, true);
    // The mode is -1 without colours, 1 with a colour for each marker and 0 with a single colour.
    // The last call comes from the 2D level and still reaches the engine whole.
    EXPECT_EQ(engine.calls, (std::vector<std::tuple<int, int, bool>>{{0, -1, false}, {1, 1, true}, {1, 0, true}}));
}

TEST(Polymarker_2D, ASmallWindowShowsTheCropOfEveryGlyph) {
    for (int symbol = 0; symbol <= 37; ++symbol) {
        // The marker is set inside the callback because each fixture has a rendition of its own.
        EXPECT_TRUE(crop_test::shows_crop([&](Pixel_Fixture& f) {
            f.rendition.modify_marker().symbol = symbol;
            f.rendition.modify_marker().size = 12;
            ZK_Point const points[4] = {{40, 60, 0}, {119, 109, 0}, {80, 30, 0}, {75, 70, 0}};
            ZR_Standard_Draw_2D_Polymarker(f.device, &f.rendition, 4, points);
        })) << "symbol "
            << symbol;
    }
}

} // namespace
