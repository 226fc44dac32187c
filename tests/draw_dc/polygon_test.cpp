/*
 * Draws polygons, ellipses and hatches on a small pixel device and reads back writes, colours and
 * depths, or records the strips handed to the polytriangle action. Expected pixels come from a
 * separate point-in-polygon test or from arithmetic on the hatch spacing, and pixels close to an
 * outline are skipped where rounding decides them. Hatch tests call hatch() to set up the
 * rendition and then draw(). The last test repeats a mix of these drawings while allocations fail.
 */
#include "support/counting_hooks.h"
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/draw_dc/polygon.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Id = ZK_Action_Id;

// The recorder is a plain function with nowhere to keep state, so the strips go here. They must be
// cleared before each drawing that is checked.
std::vector<std::vector<ZK_Point>> strips;
void record_strip(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_Point const* points) {
    strips.emplace_back(points, points + count);
}

// Corners start at the largest x and run with growing angle, evenly spaced on the circle.
std::vector<ZK_Point> regular(int n, float radius, float cx = 50, float cy = 50) {
    std::vector<ZK_Point> points;
    for (int i = 0; i < n; ++i) {
        double const a = 2 * std::numbers::pi * i / n;
        points.push_back({cx + radius * float(std::cos(a)), cy + radius * float(std::sin(a)), 0});
    }
    return points;
}

TEST(Polygon, ConvexPolygonsAreOneZigZagStripAndOthersAreTriangulated) {
    Pixel_Fixture fixture(100, 100);
    fixture.device->set_action<Id::draw_dc_polytriangle>(record_strip);
    auto draw = [&](std::vector<ZK_Point> const& p) {
        strips.clear();
        ZR_Standard_Draw_DC_Polygon(fixture.device, &fixture.rendition, int(p.size()), p.data(), nullptr);
    };
    draw({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    ASSERT_EQ(strips.size(), 1U);
    // The corners come as 0, 1, 3, 2, taken in turn from the front and the back, so that any three
    // neighbours in the strip form a triangle. For five corners this gives 0, 1, 4, 2, 3 and the
    // triangles 0 1 4, 1 4 2 and 4 2 3.
    EXPECT_EQ(strips[0], (std::vector<ZK_Point>{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}));
    for (auto const& [n, order] : {std::pair<int, std::vector<int>>{5, {0, 1, 4, 2, 3}}, {6, {0, 1, 5, 2, 4, 3}}}) {
        std::vector<ZK_Point> const p = regular(n, 20);
        draw(p);
        ASSERT_EQ(strips.size(), 1U);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(strips[0][i], p[order[i]]) << n << " points, place " << i;
    }
    // An L of area 300 is triangulated: single triangles that add up to its area.
    draw({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}});
    // Six corners need at least four triangles.
    EXPECT_GE(strips.size(), 4U);
    double area = 0;
    for (auto const& t : strips) {
        ASSERT_EQ(t.size(), 3U);
        // Half the cross product of two sides. The absolute value makes the winding of a triangle
        // irrelevant.
        area += std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2.0;
    }
    EXPECT_DOUBLE_EQ(area, 300);
    draw(regular(65, 40));
    // With 65 corners even a convex polygon comes out as single triangles, 65 - 2 = 63 of them.
    EXPECT_EQ(strips.size(), 63U);
    // Two points enclose nothing, so no strip may be handed on.
    draw({{0, 0, 0}, {10, 0, 0}});
    EXPECT_TRUE(strips.empty());
}

// Even-odd inside, and the distance from the outline.
bool inside(std::vector<ZK_Point> const& p, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
            in = !in;
    return in;
}
float distance_to_outline(std::vector<ZK_Point> const& p, float x, float y) {
    float best = 1e30F;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        float const dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
        float const length2 = dx * dx + dy * dy;
        // An edge of no length is measured as a point, which avoids dividing by zero.
        float t = length2 > 0 ? ((x - p[j].x) * dx + (y - p[j].y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0F, 1.0F);
        best = std::min(best, std::hypot(x - (p[j].x + t * dx), y - (p[j].y + t * dy)));
    }
    return best;
}

// Random star-shaped polygons: convex, concave, sometimes crossing themselves.
std::vector<ZK_Point> random_polygon(support::Random& random) {
    int const n = random.integer(3, 12);
    std::vector<ZK_Point> p;
    for (int i = 0; i < n; ++i) {
        // Each corner stays within the first nine tenths of its own slice of the circle, so the
        // corners keep their order around the centre.
        double const a = 2 * std::numbers::pi * (i + random.real(0, 0.9)) / n;
        // The radius is at most 45 around (50, 50), so the polygon stays between 5 and 95 on a
        // device of 100 by 100.
        float const r = random.single(8, 45);
        p.push_back({50 + r * float(std::cos(a)), 50 + r * float(std::sin(a)), 0});
    }
    // Exchanging two corners in about one polygon out of five makes edges that can cross.
    if (random.chance(0.2))
        std::swap(p[0], p[n / 2]);
    return p;
}

TEST(Polygon, PixelsMatchAPointInPolygonTestAwayFromTheEdgesWithAndWithoutAClip) {
    support::Random random(7113);
    // The band reaches past the device at top and bottom, so only its sides at x 30 and x 70 cut
    // anything.
    std::vector<ZK_Point> const band = {{30, -5, 0}, {70, -5, 0}, {70, 105, 0}, {30, 105, 0}};
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<ZK_Point> const p = random_polygon(random);
        bool const clipped = trial % 2 == 1;
        Pixel_Fixture fixture(100, 100);
        if (clipped)
            fixture.rendition.set_complex_clip(ZK_Contour_Set(4, band.data(), true), false);
        ZR_Standard_Draw_DC_Polygon(fixture.device, &fixture.rendition, int(p.size()), p.data(), nullptr);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                float const fx = float(x), fy = float(y);
                // Within a pixel of an outline either answer is acceptable. The clip's outline
                // matters only in the odd trials, which are the clipped ones.
                if (distance_to_outline(p, fx, fy) < 1.0F || (clipped && distance_to_outline(band, fx, fy) < 1.0F))
                    continue;
                bool const expected = inside(p, fx, fy) && (!clipped || inside(band, fx, fy));
                // Rounded pieces may overlap by a pixel along their shared edges, so coverage is what is checked.
                ASSERT_EQ(fixture.device->writes(x, y) > 0, expected)
                    << "trial " << trial << " pixel " << x << "," << y;
            }
    }
}

TEST(Polygon, ClippedPiecesTakeTheirDepthFromThePolygonsPlane) {
    Pixel_Fixture fixture(100, 100);
    std::vector<ZK_Point> const band = {{30, -5, 0}, {70, -5, 0}, {70, 105, 0}, {30, 105, 0}};
    // The band's corners have depth 0, so a corner made by the cut must not take its depth from
    // the clip. Where the side at x 30 meets the edge at y 10, the plane gives 10 * 30 + 3 * 10 =
    // 330.
    fixture.rendition.set_complex_clip(ZK_Contour_Set(4, band.data(), true), false);
    // Depth 10 x + 3 y over the square.
    ZK_Point const square[4] = {{10, 10, 130}, {90, 10, 930}, {90, 90, 1170}, {10, 90, 370}};
    ZR_Standard_Draw_DC_Polygon(fixture.device, &fixture.rendition, 4, square, nullptr);
    for (int x : {35, 50, 65})
        for (int y : {20, 50, 80}) {
            ASSERT_EQ(fixture.device->writes(x, y), 1);
            // Depth grows by 10 for a pixel in x, so 12 allows a shift of about one pixel.
            EXPECT_NEAR(fixture.device->depth(x, y), 10 * x + 3 * y, 12) << x << "," << y;
        }
}

TEST(Polygon, EllipsesFillTheirOutline) {
    Pixel_Fixture fixture(100, 100);
    ZK_DCI_Point const center{50, 50, 0}, radii{30, 20, 0};
    ZR_Standard_Draw_DCI_Ellipse(fixture.device, &fixture.rendition, &center, &radii, 0, 2 * std::numbers::pi, 0,
                                 nullptr);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // This is 1 on the outline, less inside and more outside.
            double const e = std::hypot((x - 50) / 30.0, (y - 50) / 20.0);
            if (std::abs(e - 1) > 0.12) {
                // Exactly one write is expected inside, so the ellipse may not paint a pixel
                // twice.
                ASSERT_EQ(fixture.device->writes(x, y), e < 1 ? 1 : 0) << x << "," << y;
            }
        }
}

TEST(Newell, PlaneOfAPolygonFacesTheWayItRuns) {
    ZK_Point const square[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    ZK_Point const clockwise[4] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    auto same = [](ZK_Plane const& p, ZK_Plane const& q) {
        return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d;
    };
    EXPECT_TRUE(same(ZR_Newell_Plane(4, square), ZK_Plane{0, 0, 1, 0}));
    // The same square run the other way round turns the normal over.
    EXPECT_TRUE(same(ZR_Newell_Plane(4, clockwise), ZK_Plane{0, 0, -1, 0}));
    // Two points span no plane, and the result is all zeros.
    EXPECT_TRUE(same(ZR_Newell_Plane(2, square), ZK_Plane{0, 0, 0, 0}));
}

constexpr ZK_RGB32 hatch_color{200, 0, 0};
constexpr ZK_RGB32 contrast{0, 0, 200};
std::vector<ZK_Point> const square{{0, 0, 0}, {25, 0, 0}, {25, 25, 0}, {0, 25, 0}};

// A face hatched with one line set, at ten pixels a unit.
void hatch(Pixel_Fixture& f, ZK_Parallel_Line_Set const& set) {
    // At this scale a spacing of 1 is ten pixels, and a dash length of 0.2 is two.
    f.device->current_renderer_options.set_pattern_scale(10);
    f.rendition.set_contrast_color(contrast, false);
    f.rendition.modify_face().pattern = ZK_Face_Pattern_Code::hatch;
    f.rendition.modify_face().hatch_pattern = ZK_Hatch_Pattern(1, &set, true);
}
void draw(Pixel_Fixture& f, std::vector<ZK_Point> const& p) {
    // The colour passed is the face's own; the hatch lines take the contrast colour unless the
    // pattern is inverted.
    ZR_Standard_Draw_DC_Polygon(f.device, &f.rendition, int(p.size()), p.data(), &hatch_color);
}

struct Hatch_Test : ::testing::Test {
    Pixel_Fixture fixture{60, 60};
};

TEST_F(Hatch_Test, LinesLieEveryUnitInsideThePolygonInTheContrastColour) {
    hatch(fixture, ZK_Parallel_Line_Set());
    draw(fixture, square);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // The square ends at 25, so a line at 30 would already lie outside it.
            bool const on_line = (y == 0 || y == 10 || y == 20) && x <= 25;
            if (x == 25 || x == 26)
                continue; // the outline's own column
            EXPECT_EQ(fixture.device->writes(x, y) > 0, on_line) << x << "," << y;
            if (on_line) {
                EXPECT_EQ(fixture.device->color(x, y), contrast);
            }
        }
}

TEST_F(Hatch_Test, OpaqueHatchesFillFirstAndInvertedOnesSwapTheColours) {
    for (int flags : {ZK_Pattern_Flags::opaque, ZK_Pattern_Flags::opaque | ZK_Pattern_Flags::inverted}) {
        Pixel_Fixture local(60, 60);
        hatch(local, ZK_Parallel_Line_Set());
        local.rendition.modify_misc().pattern_flags = flags;
        // Kept fills must not bring the background back to the hatch.
        local.rendition.modify_line().keep_fill_in_plain_form = true;
        draw(local, square);
        bool const inverted = flags & ZK_Pattern_Flags::inverted;
        // Row 5 lies between two lines and shows the fill, while row 10 lies on a line.
        EXPECT_EQ(local.device->color(5, 5), inverted ? contrast : hatch_color);
        EXPECT_EQ(local.device->color(5, 10), inverted ? hatch_color : contrast);
    }
}

TEST_F(Hatch_Test, DashesAlternateDrawnAndSkippedLengths) {
    // Thin dashes cover both their ends: a dash of 2 pixels paints 3, and a gap of 2 leaves 1.
    float const dashes[2] = {0.2F, 0.2F};
    hatch(fixture, ZK_Parallel_Line_Set(0, 0, 0, 1, 0, 2, dashes));
    draw(fixture, square);
    // A period is 4 pixels. The dash from 4 to 6 paints 4, 5 and 6 and leaves 7, which is where x
    // % 4 is 3.
    for (int x = 1; x < 24; ++x)
        EXPECT_EQ(fixture.device->writes(x, 10) > 0, x % 4 != 3) << x;

    // A length of 0 draws a dot, and the gap of 0.5 is five pixels, so dots fall on multiples of
    // 5.
    float const dots[2] = {0, 0.5F};
    Pixel_Fixture dotted(60, 60);
    hatch(dotted, ZK_Parallel_Line_Set(0, 0, 0, 1, 0, 2, dots));
    draw(dotted, square);
    for (int x = 1; x < 24; ++x)
        EXPECT_EQ(dotted.device->writes(x, 10) > 0, x % 5 == 0) << x;
}

TEST_F(Hatch_Test, LinesCarryTheDepthOfThePolygonsPlane) {
    hatch(fixture, ZK_Parallel_Line_Set());
    // Depth 4 x + 100, sloping across the lines.
    draw(fixture, {{0, 0, 100}, {25, 0, 200}, {25, 25, 200}, {0, 25, 100}});
    for (int x : {2, 10, 20}) {
        ASSERT_GT(fixture.device->writes(x, 10), 0) << x;
        // At x 10 the plane gives 4 * 10 + 100 = 140. The tolerance is the change over one pixel.
        EXPECT_NEAR(fixture.device->depth(x, 10), 4 * x + 100, 4) << x;
    }
}

TEST_F(Hatch_Test, LinesAndDashesFinerThanAPixelAreDrawnAPixelApart) {
    // A millionth of a unit apart, the lines would number tens of millions; a pixel apart, they cover every row.
    struct Case {
        char const* name;
        float spacing;
        int dash_count;
        float dashes[2];
    };
    for (Case const& c : {Case{"lines", 1e-6F, 0, {}}, Case{"dashes", 1, 2, {1e-6F, 1e-6F}},
                          Case{"both", 1e-30F, 2, {1e-30F, 1e-30F}}}) {
        Pixel_Fixture local(60, 60);
        hatch(local, ZK_Parallel_Line_Set(0, 0, 0, c.spacing, 0, c.dash_count, c.dashes));
        support::Counting_Hooks hooks;
        draw(local, square);
        // The case with spacing 1 has fine dashes on lines ten pixels apart, so of the rows
        // checked only row 10 must be covered. The other two must fill each row.
        bool const every_row = c.spacing < 1;
        for (int y = 1; y < 24; ++y)
            for (int x = 1; x < 24; ++x)
                if (every_row || y == 10) {
                    ASSERT_GT(local.device->writes(x, y), 0) << c.name << " " << x << "," << y;
                }
        // The limit is 3600 and does not depend on the spacing, so the work is bounded by the
        // pixels covered and not by how fine the pattern is.
        EXPECT_LT(local.device->rows.size(), 30U * 30U * 4U) << c.name;
        // A dash clear of the outline is drawn without being cut against it: the blocks go to the few dashes that
        // meet the outline, not a cut's worth to every dash.
        if (c.dash_count > 0) {
            EXPECT_LT(hooks.allocations(), 8 * static_cast<int>(local.device->rows.size())) << c.name;
        }
    }
}

TEST_F(Hatch_Test, NothingIsDrawnWithoutSpacingOrSeenEdgeOn) {
    hatch(fixture, ZK_Parallel_Line_Set(0, 0, 0, 0, 0, 0, nullptr));
    draw(fixture, square);
    // All three corners have x 10, so the triangle has depth but no area in x and y.
    ZK_Point const edge_on[3] = {{10, 0, 0}, {10, 20, 5}, {10, 20, 50}};
    // Back to a set that does have a spacing, so that the two drawings below can stay empty only
    // for reasons of their own.
    hatch(fixture, ZK_Parallel_Line_Set());
    ZR_Hatch_DC_Polygon(fixture.device, &fixture.rendition, 3, edge_on, &hatch_color);
    // A clip that misses the polygon leaves nothing to hatch.
    ZK_Point const away[4] = {{40, 40, 0}, {50, 40, 0}, {50, 50, 0}, {40, 50, 0}};
    fixture.rendition.set_complex_clip(ZK_Contour_Set(4, away, true), false);
    draw(fixture, square);
    // The three attempts share one fixture, so this single pass covers them all.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(fixture.device->writes(x, y), 0) << x << "," << y;
}

TEST(Shapes, NothingLeaksWhenAnAllocationFails) {
    std::vector<ZK_Point> const band = {{10, -5, 0}, {30, -5, 0}, {30, 45, 0}, {10, 45, 0}};
    std::vector<ZK_DCI_Point> line;
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < 70; ++i) {
        // The remainders keep the points within the device of 40 by 40, while the depth keeps
        // growing.
        line.push_back({i % 40, (i * 7) % 40, i});
        colors.push_back(ZK_RGB32(i, 2 * i, 3 * i));
    }
    std::vector<ZK_Point> const l_shape = {{2, 2, 0}, {35, 2, 0}, {35, 12, 0}, {12, 12, 0}, {12, 35, 0}, {2, 35, 0}};
    support::with_each_allocation_failing([&] {
        // The fixture is built inside the callback, so each run starts from a new device and
        // rendition and its own allocations take part.
        Pixel_Fixture fixture(40, 40);
        fixture.rendition.set_complex_clip(ZK_Contour_Set(4, band.data(), true), false);
        ZR_Standard_Draw_DCI_Polyline(fixture.device, &fixture.rendition, 70, line.data());
        ZR_Standard_Draw_DCI_Gouraud_Polyline(fixture.device, &fixture.rendition, 4, line.data(), colors.data());
        ZR_Standard_Draw_DC_Polygon(fixture.device, &fixture.rendition, 6, l_shape.data(), nullptr);
        // The same shape is drawn first with a plain face and then hatched, so both ways of
        // filling run under the clip.
        hatch(fixture, ZK_Parallel_Line_Set());
        ZR_Standard_Draw_DC_Polygon(fixture.device, &fixture.rendition, 6, l_shape.data(), nullptr);
        ZK_Point const center{20, 20, 0}, radii{15, 10, 0};
        ZR_Standard_Draw_DC_Elliptical_Arc(fixture.device, &fixture.rendition, &center, &radii, 0, 3, 0, nullptr);
        fixture.rendition.modify_marker().symbol = 17;
        ZR_Standard_Draw_2D_Polymarker(fixture.device, &fixture.rendition, 1, &center);
    });
}

} // namespace
