/*
 * Checks the fills that cover an area with pen strokes, from the table of runs up to the integer
 * and float entry points. The fixture replaces the device's polyline action with a recorder, so
 * the tests compare the polylines themselves, including their order and direction. Hatches lay
 * parallel lines at multiples of the spacing and merge the runs that touch, while triangles and
 * quadrilaterals get one zig-zag. The entry points choose among these by the face pattern and may
 * add an outline. A final test lets allocations fail during whole fills.
 */
#include "support/counting_hooks.h"
#include "support/draw_fixture.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/raster/pen_fill.h>
#include <zorvi/raster/pen_hatch.h>
#include <zorvi/render/pattern.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Polyline = std::vector<ZK_DCI_Point>;

// Every polyline that reached draw_2di_polyline, with the line attributes it was drawn with.
struct Strokes {
    // These are static because the action is a plain function pointer. The Pen fixture clears the
    // lines only, while pattern and weight keep the values of the last polyline recorded.
    static inline std::vector<Polyline> lines;
    static inline int pattern = -1;
    static inline int weight = -1;

    static void record(ZK_Renderer_Data const*, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p) {
        // The points are copied so that they can be compared after the fill has returned.
        lines.emplace_back(p, p + count);
        pattern = (*rendition)->line->pattern;
        weight = (*rendition)->line->weight;
    }
};

class Pen : public ::testing::Test {
protected:
    Pen() {
        Strokes::lines.clear();
        fixture.device->set_action<ZK_Action_Id::draw_2di_polyline>(Strokes::record);
    }
    ZK_Renderer_Data const* renderer() const { return fixture.device; }
    ZK_Rendition const* rendition() const { return &fixture.rendition; }

    // Many areas below reach far beyond 16 x 16. This does no harm, because strokes are recorded
    // before they become pixels.
    support::Pixel_Fixture fixture{16, 16};
};

// ----- run table

TEST(Pen_Run_Table, RunsThatTouchMergeAndAGrowingRunAbsorbsEveryRunItReaches) {
    // The first line has key 0, lines are 4 apart and there are two of them, so keys 0 and 4
    // belong to the table while -4 and 8 do not.
    ZK_Pen_Run_Table table(0, 4, 2);
    table.add_run(0, 10, 12);
    table.add_run(0, 20, 22);
    table.add_run(0, 30, 32);
    table.add_run(0, 0, 2);
    table.add_run(0, 5, 5);  // no length
    // Runs count as touching when one ends at 2 and the next starts at 3. The new run grows down
    // to 0 and up to 32, and the four runs already there disappear into it.
    table.add_run(0, 3, 31); // touches 0..2 and reaches past 10..12 and 20..22 into 30..32
    ZK_Pen_Run const* run = table.line(0);
    EXPECT_EQ(run->start, 0);
    EXPECT_EQ(run->end, 32);
    EXPECT_TRUE(table.is_sentinel(run->next));

    // Line 1 is stored mirrored; keys off the table are ignored.
    table.add_run(4, 2, 9);
    table.add_run(-4, 0, 100);
    table.add_run(8, 0, 100);
    EXPECT_EQ(table.line(1)->start, -9);
    EXPECT_EQ(table.line(1)->end, -2);
    EXPECT_TRUE(table.is_sentinel(table.line(1)->next));
}

TEST(Pen_Run_Table, ARunInFrontThatReachesTheFirstExtendsIt) {
    ZK_Pen_Run_Table table(0, 1, 1);
    table.add_run(0, 10, 20);
    table.add_run(0, 25, 30);
    // The start moves down from 10 to 2. The new end of 26 falls within 25..30, so the end of that
    // run, 30, is kept.
    table.add_run(0, 2, 26);
    EXPECT_EQ(table.line(0)->start, 2);
    EXPECT_EQ(table.line(0)->end, 30);
    EXPECT_TRUE(table.is_sentinel(table.line(0)->next));
}

// ----- hatching

ZK_DCI_Point const rectangle[4] = {{0, 0, 0}, {10, 0, 0}, {10, 9, 0}, {0, 9, 0}};

TEST_F(Pen, HorizontalHatchAlternatesAndJoinsIntoOneSerpentine) {
    // A spacing of 4 puts lines at y = 0, 4 and 8. The flag after the spacing joins the lines into
    // one polyline, and the last one says that the points form a polygon and not a strip.
    ZR_Pen_Hatch_Horizontal(renderer(), rendition(), 4, rectangle, 4, false, true);
    std::vector<Polyline> const apart = {{{0, 0, 0}, {10, 0, 0}}, {{10, 4, 0}, {0, 4, 0}}, {{0, 8, 0}, {10, 8, 0}}};
    EXPECT_EQ(Strokes::lines, apart);

    Strokes::lines.clear();
    ZR_Pen_Hatch_Horizontal(renderer(), rendition(), 4, rectangle, 4, true, true);
    // Because directions alternate, each line ends beside the start of the next: (10, 0) leads to
    // (10, 4) and (0, 4) to (0, 8).
    std::vector<Polyline> const joined = {{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}, {0, 8, 0}, {10, 8, 0}}};
    EXPECT_EQ(Strokes::lines, joined);
}

TEST_F(Pen, VerticalHatchExchangesTheAxes) {
    // The lines stand at x = 0 and x = 5, and the second one runs back from y = 9 to 0.
    ZR_Pen_Hatch_Vertical(renderer(), rendition(), 4, rectangle, 5, false, true);
    std::vector<Polyline> const expected = {{{0, 0, 0}, {0, 9, 0}},
                                            {{5, 9, 0}, {5, 0, 0}}}; // x = 10 is the far edge, which no line takes
    EXPECT_EQ(Strokes::lines, expected);
}

TEST_F(Pen, DiagonalLinesLieOnMultiplesOfTwiceTheSpacingAlsoBelowZero) {
    ZK_DCI_Point const square[4] = {{-7, -3, 0}, {9, -3, 0}, {9, 13, 0}, {-7, 13, 0}};
    for (bool plus : {true, false}) {
        Strokes::lines.clear();
        if (plus)
            ZR_Pen_Hatch_X_Plus_Y(renderer(), rendition(), 4, square, 4, true);
        else
            ZR_Pen_Hatch_Y_Minus_X(renderer(), rendition(), 4, square, 4, true);
        ASSERT_FALSE(Strokes::lines.empty());
        int lowest = 1 << 30;
        for (Polyline const& line : Strokes::lines) {
            ASSERT_EQ(line.size(), 2U);
            // Along a diagonal either x + y or y - x stays constant, and this key names the line.
            // Both ends must give the same key, or the stroke is not at 45 degrees.
            int const k0 = plus ? line[0].x + line[0].y : line[0].y - line[0].x;
            int const k1 = plus ? line[1].x + line[1].y : line[1].y - line[1].x;
            EXPECT_EQ(k0, k1);
            // The keys are 8 apart for a spacing of 4, which puts the lines themselves 8 /
            // sqrt(2), about 5.7, apart.
            EXPECT_EQ(((k0 % 8) + 8) % 8, 0) << k0;
            lowest = std::min(lowest, k0);
        }
        // The smallest multiple of 8 at or above the least key: -10 and -12 give -8.
        EXPECT_EQ(lowest, -8);
    }
}

TEST_F(Pen, DashesRepeatWithTheSpacingAndShiftExactlyByWholePeriods) {
    ZK_DCI_Point const wide[4] = {{5, 0, 0}, {27, 0, 0}, {27, 1, 0}, {5, 1, 0}};
    // Dashes start at multiples of 10 and are 3 long, wherever the area begins. The dash 0..3 ends
    // before the area starts at 5, and those at 10 and 20 fit whole.
    ZR_Pen_Hatch_Horizontal_Dashes(renderer(), rendition(), 4, wide, 10, 3, 0, true);
    std::vector<Polyline> const expected = {{{10, 0, 0}, {13, 0, 0}}, {{20, 0, 0}, {23, 0, 0}}};
    EXPECT_EQ(Strokes::lines, expected);

    Strokes::lines.clear();
    ZK_DCI_Point const narrow[4] = {{1, 0, 0}, {12, 0, 0}, {12, 1, 0}, {1, 1, 0}};
    // The area's sides cut the dash 0..3 to 1..3 and the dash 10..13 to 10..12.
    ZR_Pen_Hatch_Horizontal_Dashes(renderer(), rendition(), 4, narrow, 10, 3, 0, true);
    std::vector<Polyline> const cut = {{{1, 0, 0}, {3, 0, 0}}, {{10, 0, 0}, {12, 0, 0}}};
    EXPECT_EQ(Strokes::lines, cut);

    // Every pattern moved by whole periods, into negative coordinates, moves its strokes exactly.
    ZK_DCI_Point const area[5] = {{3, 2, 0}, {37, 6, 0}, {31, 29, 0}, {12, 33, 0}, {-4, 17, 0}};
    for (int pattern = ZK_Face_Pattern_Code::solid; pattern <= ZK_Face_Pattern_Code::last_line; ++pattern) {
        fixture.rendition.set_face_pattern(pattern);
        Strokes::lines.clear();
        ZR_Fill_2DI_Polygon(renderer(), rendition(), 5, area, 2, 3, true, false);
        std::vector<Polyline> const there = Strokes::lines;
        ZK_DCI_Point moved[5];
        // All moved coordinates are negative: x runs from -124 to -83 and y from -118 to -87.
        // Finding the first line by rounding toward zero instead of down would displace the
        // strokes here.
        int const shift = -120; // a multiple of every period at pen 2 and spacing 3
        for (int i = 0; i < 5; ++i)
            moved[i] = {area[i].x + shift, area[i].y + shift, 0};
        Strokes::lines.clear();
        ZR_Fill_2DI_Polygon(renderer(), rendition(), 5, moved, 2, 3, true, false);
        // This has to be an assertion that ends the test, because the loop below uses one index
        // for both lists.
        ASSERT_EQ(Strokes::lines.size(), there.size()) << pattern;
        ASSERT_FALSE(there.empty()) << pattern;
        for (std::size_t i = 0; i < there.size(); ++i) {
            Polyline back = Strokes::lines[i];
            for (ZK_DCI_Point& p : back) {
                p.x -= shift;
                p.y -= shift;
            }
            EXPECT_EQ(back, there[i]) << "pattern " << pattern << " stroke " << i;
        }
    }
}

TEST_F(Pen, AStripIsScannedTriangleByTriangle) {
    // Two triangles of a strip that share an edge: their runs touch and each line gets one stroke.
    ZK_DCI_Point const strip[4] = {{0, 0, 0}, {0, 10, 0}, {20, 0, 0}, {20, 10, 0}};
    // With false as the last argument the points are read as a strip. The spacing of 2 gives rows
    // 0, 2, 4, 6 and 8; row 10 is the far edge and gets no line.
    ZR_Pen_Hatch_Horizontal(renderer(), rendition(), 4, strip, 2, false, false);
    ASSERT_EQ(Strokes::lines.size(), 5U);
    for (Polyline const& line : Strokes::lines) {
        // Every other line runs from right to left, so the ends are compared by least and greatest
        // x.
        EXPECT_EQ(std::min(line[0].x, line[1].x), 0);
        EXPECT_EQ(std::max(line[0].x, line[1].x), 20);
    }
    Strokes::lines.clear();
    // Two points make no triangle, so there is nothing to scan.
    ZR_Pen_Hatch_Horizontal(renderer(), rendition(), 2, strip, 2, false, false);
    EXPECT_TRUE(Strokes::lines.empty());

    // A spacing of 0 counts as 1: a line at every row but the top one.
    ZR_Pen_Hatch_Horizontal(renderer(), rendition(), 4, strip, 0, false, false);
    EXPECT_EQ(Strokes::lines.size(), 10U);
}

// ----- strokes over a triangle or quadrilateral

TEST_F(Pen, ATriangleIsOneZigZagParallelToItsLongestEdge) {
    // The longest edge joins (100, 0) and (0, 10) and lies 9.95 from the corner at the origin. Pen
    // 3 fits three times into that height, so strokes stand at 3/4, 1/2 and 1/4 of it. The first
    // goes from (75, 0) to (0, 7.5), where the half rounds up to 8.
    ZR_Pen_Fill_Triangle(renderer(), rendition(), {0, 0, 0}, {100, 0, 0}, {0, 10, 0}, 3);
    std::vector<Polyline> const expected = {{{75, 0, 0}, {0, 8, 0}, {0, 5, 0}, {50, 0, 0}, {25, 0, 0}, {0, 3, 0}}};
    EXPECT_EQ(Strokes::lines, expected);

    // No strokes fit, or the triangle has no area, or is a sliver.
    Strokes::lines.clear();
    // The first triangle is 300 / 100.04 high, just under one pen width. The second repeats a
    // corner and the third has its corners on one line. Twice the area of the last is 1, with an
    // edge about 5600 long.
    ZR_Pen_Fill_Triangle(renderer(), rendition(), {0, 0, 0}, {100, 0, 0}, {0, 3, 0}, 3);
    ZR_Pen_Fill_Triangle(renderer(), rendition(), {0, 0, 0}, {0, 0, 0}, {5, 9, 0}, 3);
    ZR_Pen_Fill_Triangle(renderer(), rendition(), {0, 0, 0}, {5, 5, 0}, {9, 9, 0}, 3);
    ZR_Pen_Fill_Triangle(renderer(), rendition(), {0, 0, 0}, {3961, 3959, 0}, {1980, 1979, 0}, 1);
    EXPECT_TRUE(Strokes::lines.empty());

    // Cross products of large coordinates do not overflow; a pen width of 0 counts as 1.
    ZR_Pen_Fill_Triangle(renderer(), rendition(), {0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}, 30000);
    ASSERT_EQ(Strokes::lines.size(), 1U);
    EXPECT_EQ(Strokes::lines[0].size(), 4U);
    Strokes::lines.clear();
    ZR_Pen_Fill_Triangle(renderer(), rendition(), {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0);
    ASSERT_EQ(Strokes::lines.size(), 1U);
    EXPECT_EQ(Strokes::lines[0].size(), 14U); // height 7.07 at pen 1: seven strokes
}

// Points sampled along every stroke of the polylines.
template <class Visit> void along_strokes(std::vector<Polyline> const& lines, Visit visit) {
    for (Polyline const& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            float const dx = static_cast<float>(line[i + 1].x - line[i].x);
            float const dy = static_cast<float>(line[i + 1].y - line[i].y);
            int const steps = 2 * static_cast<int>(std::hypot(dx, dy)) + 1;
            for (int t = 0; t <= steps; ++t)
                visit(static_cast<float>(line[i].x) + dx * static_cast<float>(t) / static_cast<float>(steps),
                      static_cast<float>(line[i].y) + dy * static_cast<float>(t) / static_cast<float>(steps));
        }
}

TEST_F(Pen, QuadrilateralStrokesCoverItAndStayWithinIt) {
    struct Case {
        ZK_DCI_Point p[4];
        int pen;
    };
    Case const cases[] = {
        {{{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {0, 10, 0}}, 3},
        {{{0, 0, 0}, {40, 5, 0}, {35, 30, 0}, {4, 22, 0}}, 2},
        {{{0, 0, 0}, {10, 5, 0}, {0, 10, 0}, {4, 5, 0}}, 1},    // a dart
        {{{0, 0, 0}, {7, 35, 0}, {10, 50, 0}, {-5, 25, 0}}, 2}, // a vertex in line with its neighbours
    };
    for (Case const& c : cases) {
        Strokes::lines.clear();
        ZR_Pen_Fill_Quadrilateral(renderer(), rendition(), c.p[0], c.p[1], c.p[2], c.p[3], c.pen);
        ASSERT_FALSE(Strokes::lines.empty()) << c.p[1].x;
        ZK_Point corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = {static_cast<float>(c.p[i].x), static_cast<float>(c.p[i].y), 0};
        // The corners are converted to float for the contour set, whose point_inside serves as an
        // independent judge of what the strokes may and must cover.
        ZK_Contour_Set const area(4, corners, true);
        // Within: every stroke point lies inside the area or within a unit of its boundary.
        along_strokes(Strokes::lines, [&](float x, float y) {
            bool near = false;
            for (float dx : {-1.0F, 0.0F, 1.0F})
                for (float dy : {-1.0F, 0.0F, 1.0F})
                    near = near || area->point_inside(ZK_Point{x + dx, y + dy, 0});
            EXPECT_TRUE(near) << x << " " << y;
        });
        // Cover: with the outline that the caller draws, every point of the area lies within a pen width of a
        // stroke.
        std::vector<ZK_Point> samples;
        along_strokes(Strokes::lines, [&](float x, float y) { samples.push_back({x, y, 0}); });
        // Each edge is written out with both its ends, because along_strokes takes points two at a
        // time and would skip every other edge of a plain closed outline.
        std::vector<Polyline> const outline = {{c.p[0], c.p[1], c.p[1], c.p[2], c.p[2], c.p[3], c.p[3], c.p[0]}};
        along_strokes(outline, [&](float x, float y) { samples.push_back({x, y, 0}); });
        // This grid spans the corners of all four cases, x from -5 to 100 and y from 0 to 50.
        for (int x = -5; x <= 100; ++x)
            for (int y = 0; y <= 50; ++y) {
                ZK_Point const p{static_cast<float>(x), static_cast<float>(y), 0};
                if (!area->point_inside(p))
                    continue;
                float best = 1e9F;
                for (ZK_Point const& s : samples)
                    best = std::min(best, std::hypot(s.x - p.x, s.y - p.y));
                // The 1.5 added to the pen width leaves room for stroke ends rounded to whole
                // units and for the gaps between samples.
                EXPECT_LE(best, static_cast<float>(c.pen) + 1.5F) << c.p[1].x << ": " << x << " " << y;
            }
    }
}

// A repeated corner leaves a triangle, taken from the corners in the order that fixes which of two equally long
// edges the strokes follow: the isosceles (0,0) (20,0) (10,30) gives other strokes when its corners are rotated.
TEST_F(Pen, ADegenerateQuadrilateralIsFilledAsItsTriangle) {
    struct Case {
        ZK_DCI_Point quad[4];
        ZK_DCI_Point triangle[3];
    } const cases[] = {
        {{{0, 0, 0}, {0, 0, 0}, {60, 10, 0}, {10, 40, 0}}, {{0, 0, 0}, {60, 10, 0}, {10, 40, 0}}},
        {{{0, 0, 0}, {20, 0, 0}, {10, 30, 0}, {0, 0, 0}}, {{0, 0, 0}, {20, 0, 0}, {10, 30, 0}}},
    };
    for (Case const& c : cases) {
        Strokes::lines.clear();
        // The triangle fill itself supplies the expected strokes, so this test holds even if the
        // zig-zag is laid out differently, as long as both fills agree.
        ZR_Pen_Fill_Triangle(renderer(), rendition(), c.triangle[0], c.triangle[1], c.triangle[2], 2);
        std::vector<Polyline> const as_triangle = Strokes::lines;
        Strokes::lines.clear();
        ZR_Pen_Fill_Quadrilateral(renderer(), rendition(), c.quad[0], c.quad[1], c.quad[2], c.quad[3], 2);
        EXPECT_EQ(Strokes::lines, as_triangle) << c.quad[1].x;
    }
}

// ----- shrinking

TEST(Shrink_Polygon, EdgesMoveInwardWhicheverWayThePolygonRuns) {
    struct Case {
        std::vector<ZK_Point> in, out;
    };
    // Edges move in by 2 and corners go to where the moved edges meet. In the long triangle x +
    // 10y = 100 becomes x + 10y = 79.9, which meets y = 2 at x = 59.9 and x = 2 at y = 7.79. A
    // repeated point gets the result of the point before it, so the closing point of the third
    // case lands on (2, 8) and not on the first corner. Two points, or points that enclose no
    // area, stay where they are.
    std::vector<Case> const cases = {
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}}},
        {{{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}}, {{2, 8, 0}, {8, 8, 0}, {8, 2, 0}, {2, 2, 0}}},
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
         {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}, {2, 8, 0}}},
        {{{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         {{2, 2, 0}, {8, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}}},
        {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}},
         {{2, 2, 0}, {10, 2, 0}, {18, 2, 0}, {18, 8, 0}, {2, 8, 0}}},
        {{{0, 0, 0}, {100, 0, 0}, {0, 10, 0}}, {{2, 2, 0}, {59.9F, 2, 0}, {2, 7.79F, 0}}},
        {{{0, 0, 5}, {10, 0, 0}}, {{0, 0, 5}, {10, 0, 0}}},
        {{{0, 0, 1}, {10, 0, 2}, {0, 0, 3}}, {{0, 0, 1}, {10, 0, 2}, {0, 0, 3}}},
        {{{1, 1, 7}, {1, 1, 7}, {1, 1, 7}}, {{1, 1, 7}, {1, 1, 7}, {1, 1, 7}}},
    };
    for (Case const& c : cases) {
        std::vector<ZK_Point> p = c.in;
        ZR_Shrink_DC_Polygon(static_cast<int>(p.size()), p.data(), 2);
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i].x, c.out[i].x, 0.02) << c.in.size() << " point " << i;
            EXPECT_NEAR(p[i].y, c.out[i].y, 0.02) << c.in.size() << " point " << i;
            // Only x and y move; z must come back exactly, so it is compared without a tolerance.
            EXPECT_EQ(p[i].z, c.in[i].z);
        }
    }
}

// ----- the fills

TEST_F(Pen, FillsStrokeThinSolidLinesAndLeaveTheRenditionAlone) {
    // Both attributes are set to values that must not show up in the strokes. The fill draws with
    // weight 0 and pattern 0, and the caller's 3 and 5 are still there afterwards.
    fixture.rendition.modify_line().weight = 3;
    fixture.rendition.set_line_pattern(5);
    ZK_DCI_Point const tri[3] = {{0, 0, 0}, {100, 0, 0}, {0, 10, 0}};
    ZR_Fill_2DI_Polygon(renderer(), rendition(), 3, tri, 3, 1, true, false);
    ASSERT_EQ(Strokes::lines.size(), 2U);
    EXPECT_EQ(Strokes::lines[0].size(), 6U); // the strokes
    // The outline follows the strokes as a polyline of its own and repeats its first point to
    // close.
    Polyline const outline = {tri[0], tri[1], tri[2], tri[0]};
    EXPECT_EQ(Strokes::lines[1], outline);
    EXPECT_EQ(Strokes::pattern, 0);
    EXPECT_EQ(Strokes::weight, 0);
    EXPECT_EQ(fixture.rendition->line->weight, 3);
    EXPECT_EQ(fixture.rendition->line->pattern, 5);

    // Patterns that are not strokes draw nothing, not even an outline.
    for (int pattern : {ZK_Face_Pattern_Code::hatch, ZK_Face_Pattern_Code::shape, 10}) {
        fixture.rendition.set_face_pattern(pattern);
        Strokes::lines.clear();
        ZR_Fill_2DI_Polygon(renderer(), rendition(), 3, tri, 3, 1, true, false);
        EXPECT_TRUE(Strokes::lines.empty()) << pattern;
    }
}

TEST_F(Pen, SquarePatternsTakeTheirSideFromPenAndSpacing) {
    ZK_DCI_Point const square[4] = {{0, 0, 0}, {16, 0, 0}, {16, 16, 0}, {0, 16, 0}};
    struct Case {
        int pattern, spacing, side, period;
    };
    // The pen is 2 in all three cases, and the period is twice the spacing: 8, 2 and 8. Pattern 65
    // takes the larger of spacing and pen as its side, so spacing 1 still gives 2, while pattern
    // 71 has the pen width as its side.
    for (Case c : {Case{65, 4, 4, 8}, Case{65, 1, 2, 2}, Case{71, 4, 2, 8}}) {
        fixture.rendition.set_face_pattern(c.pattern);
        Strokes::lines.clear();
        ZR_Fill_2DI_Polygon(renderer(), rendition(), 4, square, 2, c.spacing, true, false);
        ASSERT_FALSE(Strokes::lines.empty());
        for (Polyline const& line : Strokes::lines) {
            ASSERT_EQ(line.size(), 2U);
            bool const horizontal = line[0].y == line[1].y;
            int const key = horizontal ? line[0].y : line[0].x;
            int const from = horizontal ? line[0].x : line[0].y;
            int const to = horizontal ? line[1].x : line[1].y;
            // The strokes follow the sides of the squares, so within a period they lie at 0 or at
            // the side: at 0 and 4 of 8 for the first case.
            EXPECT_TRUE(key % c.period == 0 || key % c.period == c.side) << c.pattern << " " << key;
            // A stroke begins at the low corner of its square. In the first case one drawn
            // backward would begin at 4 of 8 and fail.
            EXPECT_EQ(from % c.period, 0) << c.pattern;
            EXPECT_LE(to - from, c.side);
        }
    }
}

TEST_F(Pen, AStripIsOutlinedAlongItsBoundary) {
    // A bent strip: its outline follows the boundary, not the strip order.
    ZK_DCI_Point const strip[5] = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {10, 10, 0}, {20, 4, 0}};
    ZR_Fill_2DI_Polytriangle(renderer(), rendition(), 5, strip, 2, 1, true);
    ASSERT_FALSE(Strokes::lines.empty());
    // The boundary goes up the even points 0, 2, 4, comes back down the odd points 3, 1 and closes
    // at 0.
    Polyline const outline = {strip[0], strip[2], strip[4], strip[3], strip[1], strip[0]};
    EXPECT_EQ(Strokes::lines.back(), outline);

    // A pen width and spacing of 0 or less count as 1.
    Strokes::lines.clear();
    // With both values taken as 1, the strokes of the four points join into a single polyline.
    ZR_Fill_2DI_Polytriangle(renderer(), rendition(), 4, strip, 0, -3, false);
    EXPECT_EQ(Strokes::lines.size(), 2U); // one serpentine and the outline
}

TEST_F(Pen, TheFloatFillsRoundAndShrink) {
    ZK_Point const square[4] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
    // Shrinking moves the edges in by half the pen width, here 2, so that a pen of 4 drawn along
    // the outline stays within the square.
    ZR_Fill_2D_Polygon(renderer(), rendition(), 4, square, 4, 1, true, true);
    Polyline const outline = {{2, 2, 0}, {38, 2, 0}, {38, 38, 0}, {2, 38, 0}, {2, 2, 0}};
    EXPECT_EQ(Strokes::lines.back(), outline);

    // Pen width 1 does not shrink.
    Strokes::lines.clear();
    ZR_Fill_2D_Polygon(renderer(), rendition(), 4, square, 1, 1, true, true);
    EXPECT_EQ(Strokes::lines.back()[1].x, 40);

    // A float strip is rounded, halves going up.
    Strokes::lines.clear();
    // Halves go up and not away from zero: -2.5 becomes -2 and 30.5 becomes 31, while 20.49
    // becomes 20. The outline then takes the points in the order 0, 2, 3, 1, 0.
    ZK_Point const strip[4] = {{0.4F, 0.6F, 0}, {-2.5F, 20, 0}, {30.5F, 0, 0}, {30, 20.49F, 0}};
    ZR_Fill_2D_Polytriangle(renderer(), rendition(), 4, strip, 2, 1, true);
    Polyline const boundary = {{0, 1, 0}, {31, 0, 0}, {30, 20, 0}, {-2, 20, 0}, {0, 1, 0}};
    EXPECT_EQ(Strokes::lines.back(), boundary);
}

} // namespace

namespace {

// Runs, the contour set and buffers beyond the frame are all given back when an allocation fails.
TEST(Pen_Allocation, AFailedAllocationLeavesNothingBehind) {
    // The polygon is built out here so that its own allocations are not among those made to fail.
    // It is an ellipse of about 400 x 300 with 100 corners, which asks for far more runs than the
    // small areas above.
    std::vector<ZK_DCI_Point> circle;
    for (int i = 0; i < 100; ++i) {
        double const angle = i * 0.06283185307179587;
        circle.push_back({static_cast<int>(200 * std::cos(angle)), static_cast<int>(150 * std::sin(angle)), 0});
    }
    support::with_each_allocation_failing([&] {
        // The fixture is made inside the function, so a run with one failing allocation does not
        // start from what the run before it left.
        support::Pixel_Fixture fixture(16, 16);
        // The strokes are dropped instead of recorded, because a recorder's vectors would allocate
        // too and mix with the allocations of the fill.
        fixture.device->set_action<ZK_Action_Id::draw_2di_polyline>(
            [](ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*) {});
        ZR_Fill_2DI_Polygon(fixture.device, &fixture.rendition, 100, circle.data(), 1, 1, true, false);
        // The first fill uses the pattern the fixture came with; this one sends the same polygon
        // through a line pattern.
        fixture.rendition.set_face_pattern(ZK_Face_Pattern_Code::first_line);
        ZR_Fill_2DI_Polygon(fixture.device, &fixture.rendition, 100, circle.data(), 1, 3, true, false);
    });
}

} // namespace
