/*
 * Runs 3D polylines, markers, text, linestrips and lattices through a device whose 2D actions are
 * replaced by recorders, then checks which action was reached and with which points, colours and
 * normals. Line_Fixture installs the recorders, which append to one shared list of calls. Building
 * a new fixture starts that list empty, so a result that must outlive the next fixture is copied
 * first. Some tests call the cutting functions directly, with planes already in screen space. The
 * expected pieces come from two kinds of cut: at the w limit near the eye and at the cutting
 * planes.
 */
#include "draw_2d/strip_capture.h"

#include <zorvi/draw_3d.h>
#include <zorvi/draw_3d/polyline_clip.h>
#include <zorvi/geometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::records;
using strip_test::Strip_Call;

// The default camera looks from (0, 0, -5) at the origin; a point further back than the eye lies behind the w limit.
struct Line_Fixture : strip_test::Fixture {
    Line_Fixture() {
        strip_test::capture<draw_2d_polyline, draw_2dd_polyline, draw_dc_polyline, draw_2d_colorized_polyline,
                            draw_2d_gouraud_polyline, draw_2d_phong_polyline, draw_2d_polymarker,
                            draw_2d_colorized_polymarker>(*device);
        device->set_action<draw_2d_ellipse>(record_ellipse);
        device->set_action<draw_2d_text>(record_text);
        // capture above also took this action. The recorder set last is the one in force, so this
        // line has to stay below capture.
        device->set_action<draw_2d_colorized_polyline>(record_colorized_line);
    }

    // A polyline has a colour per segment, one fewer than its points.
    static void record_colorized_line(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_Point const* points,
                                      ZK_RGB32 const* colors, bool single) {
        Strip_Call& call = calls().emplace_back();
        call.record = int(draw_2d_colorized_polyline);
        strip_test::add_points(call, count, points);
        // With single true there is one colour to read. Otherwise count points have count - 1
        // segments, so 4 points give 3 colours, and copying count of them would read past the
        // array.
        call.colors = strip_test::copy_of(colors, single ? 1 : count - 1);
        call.single_color = single;
    }

    // A set of screen planes, as a validation would leave them.
    static ZK_Cutting_Plane_Set screen_set(std::vector<ZK_Plane> const& screen) {
        // The first plane creates the set and later ones are added to it, because an empty handle
        // has nothing to add to. An empty list therefore returns an empty handle.
        ZK_Cutting_Plane_Set planes;
        for (ZK_Plane const& plane : screen) {
            ZK_Cutting_Plane const record(plane);
            record->screen_plane = plane;
            if (!planes)
                planes = ZK_Cutting_Plane_Set(record);
            else
                planes.shared().add(record);
        }
        return planes;
    }

    static void record_ellipse(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Point const* centre,
                               ZK_Point const* radii, double, double, double, ZK_RGB32 const*) {
        Strip_Call& call = calls().emplace_back();
        call.record = int(draw_2d_ellipse);
        // The record holds two points: the centre at index 0 and the radii at index 1, where the
        // marker test reads the radius.
        strip_test::add_points(call, 1, centre);
        strip_test::add_points(call, 1, radii);
    }
    static void record_text(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Point const* anchor, char const*, int) {
        Strip_Call& call = calls().emplace_back();
        call.record = int(draw_2d_text);
        strip_test::add_points(call, 1, anchor);
    }
};

TEST(Polyline3D, RunsEndAtTheWLimitAndNothingBehindItIsDrawn) {
    Line_Fixture f;
    // The eye is at z = -5, so point 2 at z = -9 is behind it. The line leaves the visible side
    // between 1 and 2 and comes back between 2 and 3, which gives one run 0, 1, limit and another
    // limit, 3.
    ZK_Point const points[4] = {{-0.5F, 0, 0}, {0.5F, 0, 0}, {0, 0.2F, -9}, {0, 0.5F, 0}};
    ZK_Polyline const polyline(4, points, false);
    f.device->call<draw_3d_polyline>(&f.rendition, &polyline);
    ASSERT_EQ(records(), (std::vector<int>{int(draw_2d_polyline), int(draw_2d_polyline)}));
    EXPECT_EQ(calls()[0].points.size(), 3U);
    EXPECT_EQ(calls()[1].points.size(), 2U);
    // The two ends at the limit have depth 0; the points in front keep theirs.
    EXPECT_EQ(calls()[0].points[2].z, 0);
    EXPECT_EQ(calls()[1].points[0].z, 0);
    // Points near the eye are divided by a small w. Ending the runs at the limit keeps that
    // divisor away from zero, so the results stay finite.
    for (auto const& call : calls())
        for (ZK_Point_D const& p : call.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    struct Case {
        std::vector<ZK_Point> points;
        int record;
    };
    // A segment that crosses the limit goes on to draw_2d_polyline, while one wholly inside the
    // window goes straight to draw_dc_polyline. A record of -1 stands for nothing drawn: both ends
    // behind the eye, or a single point, which has no segment.
    for (Case const& c : {Case{{{0, 0, 9}, {0, 0, -9}}, int(draw_2d_polyline)},
                          Case{{{-0.5F, 0, 0}, {0.5F, 0.5F, 0}}, int(draw_dc_polyline)},
                          Case{{{0, 0, -9}, {0.1F, 0, -8}}, -1}, Case{{{0, 0, 0}}, -1}}) {
        Line_Fixture local;
        ZK_Polyline const line(int(c.points.size()), c.points.data(), false);
        local.device->call<draw_3d_polyline>(&local.rendition, &line);
        EXPECT_EQ(records(), c.record < 0 ? std::vector<int>{} : std::vector<int>{c.record});
    }
    // Double points take the double 2D action even when wholly inside the window, where the same
    // line in floats went to draw_dc_polyline.
    Line_Fixture doubles;
    ZK_Point_D const inside[2] = {{-0.5, 0, 0}, {0.5, 0.5, 0}};
    ZK_Polyline const line_d(2, inside, false);
    doubles.device->call<draw_3d_polyline>(&doubles.rendition, &line_d);
    EXPECT_EQ(records(), std::vector<int>{int(draw_2dd_polyline)});
}

TEST(PolylineCut, EachSegmentKeepsWhatEveryPlaneLeaves) {
    struct Case {
        char const* name;
        std::vector<ZK_Plane> planes;
        ZK_Point from, to;
        std::vector<float> kept; // x of the piece's ends; empty when dropped
    };
    // A point is removed where a * x + b * y + c * z + d is above 0. For this plane x = 12 gives 2
    // and goes, x = 4 gives -6 and stays.
    ZK_Plane const right_of_10{1, 0, 0, -10}; // removes x > 10
    ZK_Plane const left_of_4{-1, 0, 0, 4};    // removes x < 4
    ZK_Plane const above_5{0, 1, 0, -5};      // removes y > 5
    // In the first case the ends give -10 and 10, so the crossing is at 10 / 20 of the segment, x
    // = 10. An end that gives 0 stays where it is. A parallel segment has the same value at both
    // ends, so there is no difference to divide by and the sign decides: y = 1 gives -4 and stays,
    // y = 6 gives 1 and goes. Where two planes leave nothing, one keeps x from 4 up and the other
    // x up to 3, so the kept ranges do not meet.
    for (Case const& c : {
             Case{"cut", {right_of_10}, {0, 0, 0}, {20, 0, 0}, {0, 10}},
             Case{"cut from the start", {right_of_10}, {20, 0, 0}, {0, 0, 0}, {10, 0}},
             Case{"start on the plane", {right_of_10}, {10, 0, 0}, {0, 0, 0}, {10, 0}},
             Case{"end on the plane", {right_of_10}, {0, 0, 0}, {10, 0, 0}, {0, 10}},
             Case{"removed", {left_of_4, right_of_10}, {12, 0, 0}, {30, 0, 0}, {}},
             Case{"parallel and kept", {above_5}, {0, 1, 0}, {9, 1, 0}, {0, 9}},
             Case{"parallel and removed", {above_5}, {0, 6, 0}, {9, 6, 0}, {}},
             Case{"two planes leave nothing", {left_of_4, {1, 0, 0, -3}}, {0, 0, 0}, {9, 0, 0}, {}},
             Case{"two planes", {left_of_4, right_of_10}, {0, 0, 0}, {20, 0, 0}, {4, 10}},
         }) {
        Line_Fixture f;
        ZK_Point const ends[2] = {c.from, c.to};
        ZR_Cut_2DW_Polyline(f.device, &f.rendition, Line_Fixture::screen_set(c.planes), 2, ends, nullptr, false,
                            nullptr, 1, nullptr, nullptr);
        SCOPED_TRACE(c.name);
        if (c.kept.empty()) {
            EXPECT_TRUE(calls().empty());
            continue;
        }
        ASSERT_EQ(calls().size(), 1U);
        // A piece keeps the direction of its segment, so kept lists the end nearer to from first:
        // going from 20 to 0 it is {10, 0}.
        EXPECT_NEAR(calls()[0].points[0].x, c.kept[0], 1e-5);
        EXPECT_NEAR(calls()[0].points[1].x, c.kept[1], 1e-5);
    }
}

TEST(PolylineCut, ColoursAndNormalsChooseThePiecesAction) {
    // The first segment crosses x = 10 half way, and the second lies at x = 20 on the removed
    // side. Each block below therefore expects one piece, whose far end is at one half of the
    // first segment.
    ZK_Point const points[3] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}};
    ZK_RGB32 const colors[3] = {ZK_RGB32(0, 0, 0), ZK_RGB32(200, 100, 0), ZK_RGB32(0, 0, 50)};
    ZK_Vector const normals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    ZK_Cutting_Plane_Set const planes = Line_Fixture::screen_set({{1, 0, 0, -10}});
    {
        Line_Fixture f;
        // With the flag true the colour is not blended along the segment: the piece carries
        // colors[0] as it is.
        ZR_Cut_2DW_Polyline(f.device, &f.rendition, planes, 3, points, colors, true, nullptr, 1, nullptr, nullptr);
        ASSERT_EQ(records(), std::vector<int>{int(draw_2d_colorized_polyline)}); // the second segment is removed
        EXPECT_EQ(calls()[0].colors, std::vector<ZK_RGB32>{colors[0]});
    }
    {
        Line_Fixture f;
        // With the flag false the colours belong to the points, so the cut end gets the blend of
        // (0, 0, 0) and (200, 100, 0) at one half, (100, 50, 0).
        ZR_Cut_2DW_Polyline(f.device, &f.rendition, planes, 3, points, colors, false, nullptr, 1, nullptr, nullptr);
        ASSERT_EQ(records(), std::vector<int>{int(draw_2d_gouraud_polyline)});
        EXPECT_EQ(calls()[0].colors, (std::vector<ZK_RGB32>{colors[0], ZK_RGB32(100, 50, 0)}));
    }
    {
        Line_Fixture f;
        // Normals lead to the phong action, which is given a colour for each point, so the
        // unblended segment colour is repeated at both ends.
        ZR_Cut_2DW_Polyline(f.device, &f.rendition, planes, 3, points, colors, true, nullptr, 1, nullptr, normals);
        ASSERT_EQ(records(), std::vector<int>{int(draw_2d_phong_polyline)});
        EXPECT_EQ(calls()[0].colors, (std::vector<ZK_RGB32>{colors[0], colors[0]}));
        // Half way between (0, 0, 1) and (0, 1, 0) lies (0, 0.5, 0.5), which is shorter than 1.
        // Scaled back to unit length it has y and z of about 0.707.
        float const half = std::sqrt(0.5F);
        EXPECT_NEAR(calls()[0].normals[1].y, half, 1e-6F);
        EXPECT_NEAR(calls()[0].normals[1].z, half, 1e-6F);
    }
}

TEST(PolylineCut, TheEndAtTheWLimitHasDepthOnlyWhenPlanesFollowWithoutADepthBuffer) {
    for (bool planes : {false, true}) {
        Line_Fixture f;
        f.rendition.modify_transform().scaled_w_limit = 1;
        if (planes)
            f.rendition.modify_misc().cutting_planes = Line_Fixture::screen_set({{1, 0, 0, -10}});
        // front is a screen point with w 2 and is multiplied back by it. back has w 0, by which
        // nothing can be divided, so it is taken as it stands in clip space. The limit 1 is
        // reached at t = (2 - 1) / (2 - 0) = 0.5.
        ZK_Point const front{4, 6, 0.5F}, back{2, 2, 2};
        ZK_RGB32 const c0(0, 0, 0), c1(100, 200, 50);
        ZK_Point out;
        ZK_RGB32 color;
        float const t = ZR_Clip_2DW_End_At_W_Limit(f.device, &f.rendition, &front, &back, 2, 0, &out, &c0, &c1, &color);
        EXPECT_FLOAT_EQ(t, 0.5F);
        // Clip space: front is (8, 12, 1) at w 2; half way to (2, 2, 2), divided by the limit 1.
        EXPECT_FLOAT_EQ(out.x, 5);
        EXPECT_FLOAT_EQ(out.y, 7);
        // The depth half way is (1 + 2) / 2 = 1.5. It matters when planes are still to test the
        // new end; without planes the end gets 0, as in the runs of the polyline test.
        EXPECT_FLOAT_EQ(out.z, planes ? 1.5F : 0.0F);
        EXPECT_EQ(color, ZK_RGB32(50, 100, 25));
    }
}

TEST(Markers3D, WeightsSizeTheDiscsAndPlanesDropWholeMarkers) {
    // The third point is behind the eye, so two markers are left, and each is recorded by a call
    // of its own.
    ZK_Point const points[3] = {{0, 0, 0}, {0.5F, 0, 0}, {0, 0, -9}};
    ZK_Polymarker const markers(3, points, false);
    struct Case {
        int weight;
        int record;
        double radius;
    };
    // The disc radius is (weight - 1) / 2 in whole numbers: weight 4 gives 3 / 2 = 1, the same as
    // weight 3. Weight 2 gives radius 0 and is still drawn as an ellipse, while weight 1 takes the
    // plain marker action.
    for (Case const c :
         {Case{1, int(draw_2d_polymarker), 0}, Case{2, int(draw_2d_ellipse), 0}, Case{3, int(draw_2d_ellipse), 1},
          Case{4, int(draw_2d_ellipse), 1}, Case{5, int(draw_2d_ellipse), 2}}) {
        Line_Fixture f;
        f.rendition.modify_line().weight = c.weight;
        f.device->call<draw_3d_polymarker>(&f.rendition, &markers);
        ASSERT_EQ(records(), (std::vector<int>{c.record, c.record})) << "weight " << c.weight;
        if (c.record == int(draw_2d_ellipse)) {
            EXPECT_EQ(calls()[0].points[1].x, c.radius);
        }
    }
    // A point exactly on a plane counts as cut.
    ZK_Cutting_Plane_Set const planes = Line_Fixture::screen_set({{0, 0, 1, 1}, {-1, 0, 0, 4}});
    // The planes give z + 1 and 4 - x, and one value of 0 or more cuts the point. on_plane gives
    // -1 and 0 and is cut, in_front gives -1 and -1 and stays, beyond gives 1 and -1 and is cut. A
    // segment differs here: its end on a plane is kept.
    ZK_Point const on_plane{4, 0, -2}, in_front{5, 0, -2}, beyond{5, 0, 0};
    EXPECT_TRUE(ZR_Is_2DW_Point_Cut(&on_plane, &planes));
    EXPECT_FALSE(ZR_Is_2DW_Point_Cut(&in_front, &planes));
    EXPECT_TRUE(ZR_Is_2DW_Point_Cut(&beyond, &planes));
}

TEST(Markers3D, AMarkerstripFollowsItsListAndItsColours) {
    ZK_Point points[6];
    for (int i = 0; i < 6; ++i)
        points[i] = {-0.5F + 0.2F * float(i), 0, 0};
    ZK_RGBA const rgba[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    // ~5 is -6: the complement marks the last entry and has to be undone before it serves as an
    // index. The list skips points 1, 3 and 4, so colours must be looked up by point and not by
    // place in the list: the second entry is point 2, which is blue.
    int const list[3] = {0, 2, ~5};
    ZK_Markerstrip strip(6, points, true);
    strip.modify().set_connectivity(3, list, false, true);
    strip.modify().natural_connectivity = false;
    strip.modify().set_vertex_colors(rgba, true);
    Line_Fixture f;
    f.device->call<draw_3d_markerstrip>(&f.rendition, &strip);
    ASSERT_EQ(records(), std::vector<int>(3, int(draw_2d_colorized_polymarker)));
    EXPECT_EQ(calls()[0].colors, std::vector<ZK_RGB32>{ZK_RGB32(255, 0, 0)});
    EXPECT_EQ(calls()[1].colors, std::vector<ZK_RGB32>{ZK_RGB32(0, 0, 255)});
    EXPECT_EQ(calls()[2].colors, std::vector<ZK_RGB32>{ZK_RGB32(255, 0, 255)});
}

TEST(Text3D, ATextIsDroppedWholeOutsideTheWindowBehindTheLimitOrCut) {
    struct Case {
        char const* name;
        ZK_Point anchor;
        bool cut;
        bool drawn;
    };
    // The anchor decides for the whole text, so no part of the label is drawn when the anchor is
    // outside. The cut case uses the same anchor as the inside case, which leaves the plane as the
    // one difference between them.
    for (Case const& c :
         {Case{"inside", {0, 0, 0}, false, true}, Case{"left of the window", {-1.2F, 0, 0}, false, false},
          Case{"behind the eye", {0, 0, -9}, false, false}, Case{"cut", {0, 0, 0}, true, false}}) {
        Line_Fixture f;
        if (c.cut) {
            // Every point of the screen lies on the removed side.
            ZK_Cutting_Plane_Set const planes = Line_Fixture::screen_set({{0, 0, 0, 1}});
            f.rendition.modify_misc().cutting_planes = planes;
        }
        ZK_Text const text(&c.anchor, "label", 5, true);
        f.device->call<draw_3d_text>(&f.rendition, &text);
        EXPECT_EQ(records().size(), c.drawn ? 1U : 0U) << c.name;
    }
}

ZK_Linestrip linestrip(std::vector<ZK_Point> const& points) {
    return ZK_Linestrip(int(points.size()), points.data(), true);
}

TEST(Linestrip3D, RunsEndAtTheWLimitAsThePolylinesDo) {
    // Point 2 is the one behind the eye. The runs are 0, 1, limit and limit, 3, 4, three points
    // each.
    std::vector<ZK_Point> const points = {{-0.5F, 0, 0}, {0.5F, 0, 0}, {0, 0.2F, -9}, {0, 0.5F, 0}, {0.3F, 0.6F, 0}};
    Line_Fixture strip_f;
    ZK_Linestrip const strip = linestrip(points);
    strip_f.device->call<draw_3d_linestrip>(&strip_f.rendition, &strip);
    // A copy, because the fixture built next empties the shared list of calls.
    std::vector<Strip_Call> const from_strip = calls();
    Line_Fixture line_f;
    ZK_Polyline const line(int(points.size()), points.data(), false);
    line_f.device->call<draw_3d_polyline>(&line_f.rendition, &line);
    ASSERT_EQ(from_strip.size(), 2U);
    ASSERT_EQ(calls().size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(from_strip[i].record, int(draw_2d_polyline));
        EXPECT_EQ(from_strip[i].points, calls()[i].points);
    }
    EXPECT_EQ(from_strip[0].points.size(), 3U);
    EXPECT_EQ(from_strip[1].points.size(), 3U);

    // A point that is not a number ends the runs on either side of it, inside the window too.
    float const nan = std::nanf("");
    struct Case {
        std::vector<ZK_Point> points;
        std::vector<int> records;
    };
    for (Case const& c : {Case{{{-0.5F, 0, 0}, {0.5F, 0.5F, 0}}, {int(draw_dc_polyline)}},
                          Case{{{0, 0, -9}, {0.1F, 0, -8}, {0.2F, 0, -7}}, {}}, Case{{{-9, 0, 0}, {-8, 0, 0}}, {}},
                          Case{{{-0.5F, 0, 0}, {0.5F, 0, 0}, {nan, 0, 0}, {0, 0.5F, 0}, {0.3F, 0.6F, 0}},
                               {int(draw_2d_polyline), int(draw_2d_polyline)}}}) {
        Line_Fixture f;
        ZK_Linestrip const s = linestrip(c.points);
        f.device->call<draw_3d_linestrip>(&f.rendition, &s);
        EXPECT_EQ(records(), c.records);
        for (Strip_Call const& call : calls()) {
            // The point that is not a number separates 0-1 from 3-4, and no end is interpolated
            // towards it as happens at the w limit, so each run keeps just its two points.
            EXPECT_EQ(call.points.size(), 2U);
            for (ZK_Point_D const& q : call.points)
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        }
    }
}

TEST(Linestrip3D, SegmentColoursGoWithTheirSegments) {
    std::vector<ZK_Point> const points = {{-0.5F, 0, 0}, {0.5F, 0, 0}, {0.5F, 0.5F, 0}, {0, 0.2F, -9}};
    ZK_RGB32 const colors[3] = {ZK_RGB32(255, 0, 0), ZK_RGB32(0, 255, 0), ZK_RGB32(0, 0, 255)};
    for (int count : {1, 3}) {
        Line_Fixture f;
        ZK_Linestrip strip = linestrip(points);
        // A single colour is spread over the segments before it reaches the recorder. With the
        // single flag set the recorder would store one entry, yet three are expected for a count
        // of 1 too.
        strip.modify().set_segment_colors(count, colors, true);
        f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
        ASSERT_EQ(records(), std::vector<int>{int(draw_2d_colorized_polyline)}) << count << " colours";
        // Points 0, 1, 2 and the point at the limit towards 3: three segments.
        std::vector<ZK_RGB32> const expected =
            count == 1 ? std::vector<ZK_RGB32>(3, colors[0]) : std::vector<ZK_RGB32>(colors, colors + 3);
        EXPECT_EQ(calls()[0].points.size(), 4U);
        EXPECT_EQ(calls()[0].colors, expected) << count << " colours";
    }
}

TEST(Lattice3D, LatticeLinestripAndPolylineDrawTheSameSegments) {
    std::vector<ZK_Point> const points = {{-0.6F, -0.2F, 0}, {0.5F, 0, 0.3F}, {0, 0.2F, -9},
                                          {0, 0.5F, 0},      {0.4F, 0.6F, 0}, {-0.3F, 0.7F, 0.2F}};
    // Two faces, 0-1-2-3 and 3-4-5; as a strip list, the same two runs.
    int const lengths[2] = {4, 3};
    int const indices[7] = {0, 1, 2, 3, 3, 4, 5};
    // A run is its first vertex followed by pairs of a vertex and a segment number. The first run
    // is 0, then (1, 0), (2, 1) and (~3, 2); the second is 3, then (4, 3) and (~5, ~4). A
    // complemented vertex ends its run, and the segment number is complemented in the last pair of
    // the list. That makes 7 + 5 = 12 entries.
    int const list[12] = {0, 1, 0, 2, 1, ~3, 2, 3, 4, 3, ~5, ~4};
    for (bool cut : {false, true}) {
        std::vector<std::vector<Strip_Call>> drawn;
        for (int kind = 0; kind < 3; ++kind) {
            Line_Fixture f;
            if (cut) // off goes everything right of x = 0.2
                f.rendition.modify_misc().cutting_planes =
                    ZK_Cutting_Plane_Set(ZK_Cutting_Plane(ZK_Plane{1, 0, 0, -0.2F}));
            if (kind == 0) {
                ZK_Lattice lattice(int(points.size()), points.data(), true);
                lattice.modify().set_indices(2, lengths, indices, true);
                f.device->call<draw_3d_lattice>(&f.rendition, &lattice);
            } else if (kind == 1) {
                ZK_Linestrip strip = linestrip(points);
                strip.modify().set_connectivity(12, list, false, true);
                strip.modify().natural_connectivity = false;
                f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
            } else {
                // The faces share point 3 and stay open: the lattice must match these polylines,
                // which have no segment from 3 back to 0 or from 5 back to 3.
                for (auto const& face : {std::vector<ZK_Point>(points.begin(), points.begin() + 4),
                                         std::vector<ZK_Point>(points.begin() + 3, points.end())}) {
                    ZK_Polyline const line(int(face.size()), face.data(), false);
                    f.device->call<draw_3d_polyline>(&f.rendition, &line);
                }
            }
            drawn.push_back(calls());
        }
        SCOPED_TRACE(cut ? "cut" : "whole");
        // Kind 0, the lattice, is what the other two are compared with. Without this check three
        // empty results would count as equal.
        ASSERT_FALSE(drawn[0].empty());
        for (int kind = 1; kind < 3; ++kind) {
            ASSERT_EQ(drawn[kind].size(), drawn[0].size()) << "kind " << kind;
            for (std::size_t i = 0; i < drawn[0].size(); ++i)
                EXPECT_EQ(drawn[kind][i].points, drawn[0][i].points) << "kind " << kind << " call " << i;
        }
        // The cut draws each segment's surviving piece alone; without it the runs go whole.
        std::size_t longest = 0;
        for (auto const& call : drawn[0]) {
            longest = std::max(longest, call.points.size());
            for (ZK_Point_D const& p : call.points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        EXPECT_EQ(longest, cut ? 2U : 3U);
    }
    // A lattice of two points draws nothing.
    Line_Fixture f;
    ZK_Lattice const two(2, points.data(), true);
    f.device->call<draw_3d_lattice>(&f.rendition, &two);
    EXPECT_TRUE(calls().empty());
}

// A list may visit its points again and again: a run longer than the point array is drawn whole.
TEST(Linestrip3D, ARunLongerThanThePointsIsDrawnWhole) {
    std::vector<ZK_Point> const points = {{-0.5F, 0, 0}, {0.5F, 0, 0}, {0, 0.5F, 0}};
    int const vertices = 200;
    // 200 vertices have 199 segments, so the list has 1 + 2 * 199 = 399 entries and a coloured
    // strip needs 199 colours. The vertices go round 0, 1, 2 while the segment numbers keep
    // rising; the last pair, at k = 199, is ~1 and ~198. Storage for a run must follow the list,
    // since the point array has just 3 entries.
    std::vector<int> list = {0};
    for (int k = 1; k < vertices; ++k) {
        bool const last = k + 1 == vertices;
        list.push_back(last ? ~(k % 3) : k % 3);
        list.push_back(last ? ~(k - 1) : k - 1);
    }
    for (bool colored : {false, true}) {
        Line_Fixture f;
        ZK_Linestrip strip = linestrip(points);
        strip.modify().set_connectivity(int(list.size()), list.data(), false, true);
        strip.modify().natural_connectivity = false;
        std::vector<ZK_RGB32> const colors(vertices - 1, ZK_RGB32(0, 0, 255));
        if (colored)
            strip.modify().set_segment_colors(vertices - 1, colors.data(), true);
        f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
        ASSERT_EQ(records(), std::vector<int>{colored ? int(draw_2d_colorized_polyline) : int(draw_2d_polyline)});
        ASSERT_EQ(calls()[0].points.size(), std::size_t(vertices));
        // 199 % 3 = 1, so the last vertex is point 1 again.
        EXPECT_EQ(calls()[0].points[199], calls()[0].points[1]);
        if (colored) {
            EXPECT_EQ(calls()[0].colors, colors);
        }
    }
}

// The natural list that a draw makes stays in the caller's record for the next draw.
TEST(Lattice3D, TheNaturalListsStayInTheRecord) {
    std::vector<ZK_Point> const points = {{-0.5F, 0, 0}, {0.5F, 0, 0}, {0.5F, 0.5F, 0}};
    Line_Fixture f;
    ZK_Linestrip const strip = linestrip({points[0], points[1]});
    f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
    ASSERT_EQ(strip->connectivity_length, 3);
    // Two points have one segment: vertex 0, then vertex 1 and segment 0, both complemented
    // because this pair ends the run and the list.
    EXPECT_EQ(std::vector<int>(strip->connectivity, strip->connectivity + 3), (std::vector<int>{0, ~1, ~0}));
    ZK_Lattice const lattice(3, points.data(), true);
    f.device->call<draw_3d_lattice>(&f.rendition, &lattice);
    // A lattice that was given no indices gets one face that takes its points in order.
    ASSERT_EQ(lattice->face_count, 1);
    EXPECT_EQ(lattice->face_lengths[0], 3);
    EXPECT_EQ(std::vector<int>(lattice->connectivity, lattice->connectivity + 3), (std::vector<int>{0, 1, 2}));
    // Both shapes lie wholly inside the window, so they go straight to the device action.
    EXPECT_EQ(records(), (std::vector<int>{int(draw_dc_polyline), int(draw_dc_polyline)}));
}

} // namespace
