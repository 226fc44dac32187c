#include "draw_dc/piece_log.h"
#include "support/counting_hooks.h"
#include "support/draw_fixture.h"

#include <zorvi/draw_dc/line_caps.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The 2D expanders, reached through the 2D polyline actions.

namespace {

using pieces::Call;
using pieces::Fixture;
using pieces::Id;

bool same_calls(std::vector<Call> const& a, std::vector<Call> const& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].points != b[i].points || a[i].colors != b[i].colors)
            return false;
    return true;
}

void style_line(ZK_Rendition& rendition, int pattern, int weight) {
    ZK_Line_Data& line = rendition.modify_line();
    line.pattern = pattern;
    line.weight = weight;
    line.start_cap = ZK_Line_Cap_Style::round;
    line.end_cap = ZK_Line_Cap_Style::square;
    line.dash_start_cap = ZK_Line_Cap_Style::triangle;
    line.dash_end_cap = ZK_Line_Cap_Style::round;
    line.join = ZK_Line_Join_Style::miter;
}

TEST(LineExpansion2D, NearTheBorderItDrawsWhatTheDeviceExpanderDraws) {
    // Inside the 64-pixel window but within six widths of its border, so that the line is expanded here.
    ZK_Point const points[4] = {{3, 3, 0}, {60, 5, 1}, {58, 60, 2}, {6, 40, 3}};
    for (int pattern : {0, 1, 3, 13}) {
        Fixture f;
        style_line(f.rendition, pattern, 4);
        ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, 4, points);
        std::vector<Call> const device = f.calls();
        pieces::log().clear();
        ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, 4, points);
        EXPECT_GT(device.size(), 4U);
        EXPECT_TRUE(same_calls(device, f.calls())) << "pattern " << pattern;
    }
}

TEST(LineExpansion2D, MidWindowLinesGoToTheDeviceActionUnchanged) {
    Fixture f;
    style_line(f.rendition, 1, 3);
    ZK_Point const points[2] = {{20, 30, 0}, {44, 30, 0}};
    ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, 2, points);
    ASSERT_EQ(f.calls().size(), 1U);
    EXPECT_EQ(f.calls()[0].id, Id::draw_dc_polyline);
    EXPECT_EQ(f.calls()[0].points, std::vector<ZK_Point>(points, points + 2));
}

TEST(LineExpansion2D, OnlyLinesInsideTheWindowTakeTheShortWay) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        char const* name;
        int weight;
        ZK_Point outer; // the line's other end; (30, 30) is the first
    };
    // A negative width must not widen the window it is tested against, and no point that is not a number is inside.
    for (Case const c : {Case{"negative width", -5, {-10, 30, 0}}, Case{"not a number", 3, {nan, 30, 0}}}) {
        Fixture f;
        style_line(f.rendition, 1, c.weight);
        ZK_Point const points[2] = {{30, 30, 0}, c.outer};
        ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, 2, points);
        for (Call const& call : f.calls())
            EXPECT_NE(call.id, Id::draw_dc_polyline) << c.name;
    }
}

TEST(LineExpansion2D, AVeryLongLineCostsWhatItsVisibleStretchCosts) {
    struct Case {
        int weight;
        ZK_Point from, to;
    };
    // Across the window both ways, and far from it.
    for (Case const c : {Case{3, {-1e9F, 30, 0}, {1e9F, 30, 0}}, Case{1, {-1e9F, 30, 0}, {1e9F, 30, 0}},
                         Case{3, {1e9F, 20, 0}, {-1e9F, 40, 0}}, Case{3, {-1e9F, 1e9F, 0}, {1e9F, 1e9F, 0}}}) {
        Fixture f;
        style_line(f.rendition, 1, c.weight); // a period of 25 pixels
        ZK_Point const points[3] = {c.from, c.to, {30, 30, 0}};
        ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, 3, points);
        std::size_t visible_dashes = 0;
        for (Call const& call : f.calls())
            visible_dashes += call.id == Id::draw_2d_polygon || call.id == Id::draw_2d_polyline;
        // Some 64 + 2 x 6 widths of line in the window, and the way back to its centre.
        EXPECT_LT(f.calls().size(), 400U) << "weight " << c.weight << " from " << c.from.x;
        EXPECT_GT(visible_dashes, 2U) << "weight " << c.weight << " from " << c.from.x << " calls " << f.calls().size();
    }
}

// A pixel device that counts the polygons it is given, bodies, caps and joins, and the Gouraud bodies.
struct Counted_Pixels : support::Pixel_Fixture {
    Counted_Pixels() {
        polygons() = 0;
        device->set_action<Id::draw_2d_polygon>(
            [](ZK_Renderer_Data const* r, ZK_Rendition const* given, int n, ZK_Point const* p, ZK_RGB32 const* c) {
                ++polygons();
                ZR_Standard_Draw_2D_Polygon(r, given, n, p, c);
            });
        device->set_action<Id::draw_2d_gouraud_polytriangle>(
            [](ZK_Renderer_Data const* r, ZK_Rendition const* given, int n, ZK_Point const* p, ZK_RGB32 const* c) {
                ++polygons();
                ZR_Standard_Draw_2D_Gouraud_Polytriangle(r, given, n, p, c);
            });
    }
    static long& polygons() {
        static long count = 0;
        return count;
    }
};

TEST(LineExpansion2D, ALineFarWiderThanTheWindowDrawsOnlyWhatReachesIt) {
    struct Case {
        char const* name;
        int weight;
        ZK_Line_Cap_Style dash_cap;
        std::vector<ZK_Point> points;
        long most_polygons;
        bool shaded = false; // from black to white along the line
    };
    // Dashes of 3 and gaps of 3 pixels along 6000 pixels, through the 64-pixel window or with an edge across it. Bodies
    // reach the window only across the line, so that their number is the window's; dash caps reach it from half a
    // width along the line as well. Out and back, the dashes keep their phase over the stretch that is passed over.
    Case const cases[] = {
        {"bodies", 1 << 30, ZK_Line_Cap_Style::none, {{-3000, 30, 0}, {3000, 30, 0}}, 30},
        {"bodies, down", 1 << 30, ZK_Line_Cap_Style::none, {{20, 3000, 0}, {20, -3000, 0}}, 30},
        {"bodies, across", 1 << 20, ZK_Line_Cap_Style::none, {{-3000, -2990, 0}, {3000, 3010, 0}}, 40},
        {"out and back", 40, ZK_Line_Cap_Style::none, {{-3000, 30, 0}, {3000, 30, 0}, {-3000, 90, 0}}, 60},
        {"shaded", 1000, ZK_Line_Cap_Style::none, {{-3000, 30, 0}, {3000, 30, 0}}, 30, true},
        {"round dash caps", 1000, ZK_Line_Cap_Style::round, {{-3000, -470, 0}, {3000, -470, 0}}, 3 * (1000 + 80) / 6},
        {"square dash caps", 1000, ZK_Line_Cap_Style::square, {{3000, 510, 0}, {-3000, 510, 0}}, 3 * (1000 + 80) / 6},
    };
    for (Case const& c : cases) {
        int const n = int(c.points.size());
        ZK_Point const* points = c.points.data();
        auto const style = [&](Counted_Pixels& f) {
            ZK_Rendition& rendition = f.rendition;
            style_line(rendition, 17, c.weight);
            rendition.modify_line().dash_start_cap = c.dash_cap;
            rendition.modify_line().dash_end_cap = c.dash_cap;
        };
        // The device expander takes the same points and walks every piece of the line, as wide as it can be and
        // still tell its far edges to a pixel: any wider line covers the window alike.
        Counted_Pixels every;
        style(every);
        every.rendition.modify_line().weight = std::min(c.weight, 1 << 20);
        std::vector<ZK_RGB32> const colors = {ZK_RGB32(0, 0, 0), ZK_RGB32(255, 255, 255), ZK_RGB32(0, 0, 0)};
        auto const draw = [&](Counted_Pixels& f, auto plain, auto shaded) {
            if (c.shaded)
                shaded(f.device, &f.rendition, n, points, colors.data());
            else
                plain(f.device, &f.rendition, n, points);
        };
        draw(every, ZR_Standard_Draw_DC_Polyline, ZR_Standard_Draw_DC_Gouraud_Polyline);
        long const walked = Counted_Pixels::polygons();
        Counted_Pixels culled;
        style(culled);
        draw(culled, ZR_Standard_Draw_2D_Polyline, ZR_Standard_Draw_2D_Gouraud_Polyline);
        EXPECT_LE(Counted_Pixels::polygons(), c.most_polygons) << c.name << ", of " << walked;
        EXPECT_GT(walked, 1000) << c.name;
        EXPECT_EQ(culled.device->colors, every.device->colors) << c.name;
        auto const unwritten = std::count(culled.device->counts.begin(), culled.device->counts.end(), 0);
        EXPECT_GT(unwritten, 64) << c.name;
        EXPECT_LT(unwritten, 64 * 63) << c.name;
    }
}

TEST(LineExpansion2D, ALineOfNoFiniteWidthDrawsNothing) {
    // Its edges would lie at infinity on either side, in no direction, however the line runs: on every level, and
    // for each of the many segments of a large arc.
    ZK_Point const across[2] = {{-30, 20, 0}, {90, 40, 0}};
    ZK_Point const inside[3] = {{10, 10, 0}, {50, 12, 0}, {30, 50, 0}};
    ZK_Point const center{30, 30, 0}, radii{1e6F, 1e6F, 0};
    for (int pattern : {0, 1}) {
        Fixture f;
        f.device->current_renderer_options.set_line_thickness(std::numeric_limits<float>::infinity());
        f.rendition.modify_line().pattern = pattern;
        ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, 2, across);
        ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, 3, inside);
        ZR_Standard_Draw_2D_Elliptical_Arc(f.device, &f.rendition, &center, &radii, 0, 6.2831854820251465, 0, nullptr);
        EXPECT_TRUE(f.calls().empty()) << "pattern " << pattern << ": " << f.calls().size() << " pieces";
    }
}

TEST(LineExpansion2D, AWalkThatLeavesTheWindowKeepsItsPhaseForTheWayBack) {
    // Out past the left border and back: the dashes drawn on the way back lie where the device expander, which walks
    // every piece, puts them.
    auto const in_window = [](Call const& call) {
        for (ZK_Point const& p : call.points)
            if (!(p.x >= 0 && p.x <= 64 && p.y >= 0 && p.y <= 64))
                return false;
        return true;
    };
    auto const near = [](Call const& a, Call const& b) {
        // Thin pieces go to the device polyline from one expander and to the 2D one from the other.
        if (a.points.size() != b.points.size())
            return false;
        for (std::size_t i = 0; i < a.points.size(); ++i)
            if (std::fabs(a.points[i].x - b.points[i].x) > 0.01F || std::fabs(a.points[i].y - b.points[i].y) > 0.01F)
                return false;
        return true;
    };
    // The second way out passes over a whole segment beside the window, to just outside where the walk starts to
    // cull, with a period that is not the sum of its entries.
    std::vector<short> const dashes = {7, 4, 3};
    for (bool beside : {false, true})
        for (int weight : {1, 4}) {
            SCOPED_TRACE(beside ? "beside the window" : "out and back");
            float const edge = -6.0F * static_cast<float>(weight) - 1;
            std::vector<ZK_Point> const line =
                beside ? std::vector<ZK_Point>{{30, 20, 0}, {edge, 20, 0}, {-1013, 30, 0}, {edge, 40, 0}, {30, 44, 0}}
                       : std::vector<ZK_Point>{{30, 20, 0}, {-1013, 20, 0}, {30, 44, 0}};
            ZK_Point const* points = line.data();
            int const n = static_cast<int>(line.size());
            Fixture f;
            style_line(f.rendition, 1, weight);
            if (beside) {
                f.rendition.modify_line().pattern = ZK_Line_Pattern_Code::user_dashes;
                f.rendition.modify_line().dash_pattern = ZK_Dash_Pattern(3, dashes.data(), 9);
            }
            ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, n, points);
            std::vector<Call> device;
            for (Call const& call : f.calls())
                if (in_window(call))
                    device.push_back(call);
            pieces::log().clear();
            ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, n, points);
            std::vector<Call> expanded;
            for (Call const& call : f.calls())
                if (in_window(call))
                    expanded.push_back(call);
            ASSERT_EQ(device.size(), expanded.size()) << "weight " << weight;
            EXPECT_GE(device.size(), 2U);
            for (std::size_t i = 0; i < device.size(); ++i)
                EXPECT_TRUE(near(device[i], expanded[i])) << "weight " << weight << " call " << i;
        }
}

TEST(LineExpansion2D, ColorizedJoinsTakeTheLeavingColour) {
    ZK_RGB32 const colors[2] = {ZK_RGB32(255, 0, 0), ZK_RGB32(0, 0, 255)};
    ZK_Point const points[3] = {{2, 2, 0}, {40, 2, 0}, {40, 40, 0}};
    for (bool two_d : {false, true}) {
        Fixture f;
        f.rendition.modify_line().weight = 5;
        f.rendition.modify_line().join = ZK_Line_Join_Style::bevel;
        if (two_d)
            ZR_Standard_Draw_2D_Colorized_Polyline(f.device, &f.rendition, 3, points, colors, false);
        else
            ZR_Standard_Draw_DC_Colorized_Polyline(f.device, &f.rendition, 3, points, colors, false);
        std::vector<ZK_RGB32> join;
        for (Call const& call : f.calls())
            if (call.id == Id::draw_2d_polygon && call.points.size() == 3)
                join = call.colors;
        EXPECT_EQ(join, std::vector<ZK_RGB32>{colors[two_d ? 1 : 0]}) << (two_d ? "2D" : "DC");
    }
}

TEST(LineExpansion2D, APhongWalkThatEntersTheWindowStartsWithAUnitNormal) {
    // The normal turns from x to y along a line that comes in from far beyond the left border, so that the walk
    // skips to the window with a normal in between; every normal handed on is of unit length.
    ZK_Point const points[2] = {{-2000, 30, 0}, {40, 30, 0}};
    ZK_Vector const normals[2] = {{1, 0, 0}, {0, 1, 0}};
    Fixture f;
    style_line(f.rendition, 1, 4);
    ZR_Standard_Draw_2D_Phong_Polyline(f.device, &f.rendition, 2, points, normals, nullptr, nullptr, nullptr);
    ASSERT_FALSE(pieces::normal_log().empty());
    for (std::vector<ZK_Vector> const& call : pieces::normal_log())
        for (ZK_Vector const& n : call)
            EXPECT_NEAR(n.length(), 1.0F, 1e-4F) << n.x << " " << n.y << " " << n.z;
}

TEST(LineExpansion2D, LongLinesGiveBackTheirBlocksWhenAnAllocationFails) {
    Fixture f;
    style_line(f.rendition, 1, 5);
    std::vector<ZK_Point> line;
    for (int i = 0; i < 70; ++i) // more points than the frame holds codes for, some beyond the window
        line.push_back({float(i % 2 == 0 ? -20 : 80), float(i), 0});
    ZK_RGB32 const red(255, 0, 0);
    auto const draw = [&] {
        pieces::log().clear();
        ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, int(line.size()), line.data());
        ZR_Standard_Draw_2D_Colorized_Polyline(f.device, &f.rendition, int(line.size()), line.data(), &red, true);
    };
    support::with_each_allocation_failing(draw);
    support::Counting_Hooks hooks;
    draw();
    EXPECT_GT(hooks.allocations(), 0);
    EXPECT_EQ(hooks.live_blocks(), 0);
    EXPECT_FALSE(f.calls().empty());
}

TEST(LineExpansion2D, AStretchBesideTheWindowCostsLittleHoweverFineItsDashes) {
    // Dashes far finer than the rounding of each segment's length, along tens of thousands of segments beside the
    // window and then one into it, which draws the line solid: passing over each costs a few passes of the pattern,
    // not a walk through dashes until the float position no longer moves.
    std::vector<ZK_Point> points;
    for (int i = 0; i < 1 << 15; ++i)
        points.push_back({i % 2 == 0 ? -1000.0F : -744.0F, 20, 0});
    points.push_back({30, 30, 0});
    Fixture f;
    style_line(f.rendition, 1, 3);
    f.rendition.modify_line().pattern_scale = 1e-30F;
    f.rendition.modify_line().end_cap_in_gaps = true; // the end cap whatever the phase
    ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, static_cast<int>(points.size()), points.data());
    std::vector<Call> const along = f.calls();
    pieces::log().clear();
    ZR_Standard_Draw_2D_Polyline(f.device, &f.rendition, 2, points.data() + points.size() - 2);
    EXPECT_FALSE(f.calls().empty());
    EXPECT_TRUE(same_calls(along, f.calls()));
}

} // namespace
