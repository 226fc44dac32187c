/*
 * Sets a clip region of several contours on a rendition, calls the standard drawing procedures in
 * device coordinates and checks which pixels of a small recording device were written. Clip_Region
 * supplies a U with a hole, and expect_masked_picture compares a clipped drawing with an unclipped
 * one pixel by pixel. Other tests check image rows, dots and triangles outside the region, a table
 * of extreme regions, and how drawing behaves when allocations are counted or made to fail.
 */
#include "support/counting_hooks.h"
#include "support/draw_fixture.h"

#include <zorvi/draw_dc.h>
#include <zorvi/geometry/contour_set.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using support::Pixel_Fixture;

// A concave outline (a U) with a square hole in its base, even-odd.
struct Clip_Region {
    std::vector<ZK_Point> points = {{4, 4, 0},   {60, 4, 0}, {60, 44, 0}, {44, 44, 0}, {44, 20, 0}, {20, 20, 0},
                                    {20, 44, 0}, {4, 44, 0}, {26, 8, 0},  {38, 8, 0},  {38, 15, 0}, {26, 15, 0}};
    // The counts divide the points in order: the first eight are the outline and the last four the
    // hole. They must add up to the size of the array.
    int counts[2] = {8, 4};

    // In single or double precision.
    ZK_Contour_Set set(bool wide = false) const {
        // The coordinates are small whole numbers that float holds exactly, so both precisions
        // describe the same region and must clip alike.
        if (!wide)
            return ZK_Contour_Set(2, counts, points.data(), true);
        std::vector<ZK_Point_D> wide_points;
        for (ZK_Point const& p : points)
            wide_points.push_back(precision_cast<double>(p));
        return ZK_Contour_Set(2, counts, wide_points.data(), true);
    }

    double distance_to_edges(double x, double y) const {
        double nearest = 1e9;
        int start = 0;
        for (int count : counts) {
            // The remainder joins the last corner of a contour back to its first, and start moves
            // on by a whole contour so that no edge runs from the outline to the hole. No two
            // neighbouring corners coincide, which keeps the division by the squared length below
            // from being by zero.
            for (int i = 0; i < count; ++i) {
                ZK_Point const& a = points[start + i];
                ZK_Point const& b = points[start + (i + 1) % count];
                double const dx = b.x - a.x, dy = b.y - a.y;
                double t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
                // Without the clamp the distance would be to the endless line. For (0, 4) and the
                // edge from (4, 4) to (60, 4), t is about -0.07; clamped to 0 it gives 4, the
                // distance to the corner, instead of 0.
                t = std::clamp(t, 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
            }
            start += count;
        }
        return nearest;
    }
};

// From the diagonal that the strips below share between their two triangles.
double distance_to_diagonal(double x, double y) { return std::abs(0.6 * x + 0.8 * y - 38.4); }

// Drawing under the clip equals the unclipped picture masked by the region, away from the region's edges.
template <class Draw> void expect_masked_picture(Draw draw, bool wide = false) {
    Clip_Region const region;
    Pixel_Fixture plain(64, 48), clipped(64, 48);
    clipped.rendition.set_complex_clip(region.set(wide), false);
    draw(plain);
    draw(clipped);
    // The reference is the float region even when the clip is double, so both are judged by one
    // standard.
    ZK_Contour_Set const set = region.set();
    int inside = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Pixels within 2 of an edge may fall to either side by rounding, so they are left
            // out. The diagonal joins (0, 48) and (64, 0); its factors 0.6 and 0.8 form a unit
            // vector, which makes the result a distance in pixels.
            if (region.distance_to_edges(x, y) < 2 || distance_to_diagonal(x, y) < 2)
                continue;
            if (set->point_inside(ZK_Point{static_cast<float>(x), static_cast<float>(y), 0})) {
                ++inside;
                // Exactly one write means that the pieces cut from a triangle neither leave a gap
                // nor overlap; comparing colours alone would miss a pixel drawn twice.
                ASSERT_EQ(clipped.device->writes(x, y), 1) << x << ", " << y;
                ZK_RGB32 const a = plain.device->color(x, y), b = clipped.device->color(x, y);
                // Both place an edge's exact colour on its rounded column: about 4 levels a pixel here.
                EXPECT_LE(std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)}),
                          5)
                    << x << ", " << y;
                // Both place an edge's exact depth on its rounded column: about 16 units a pixel here.
                EXPECT_LE(std::abs(plain.device->depth(x, y) - clipped.device->depth(x, y)), 16) << x << ", " << y;
            } else {
                ASSERT_EQ(clipped.device->writes(x, y), 0) << x << ", " << y;
            }
        }
    // Guards against a loop that compared almost nothing. The region covers 56 x 40 less the notch
    // of 576 and the hole of 84, which is 1580 pixels before the margins are taken off.
    EXPECT_GT(inside, 500);
    // The caller's rendition keeps its clip.
    EXPECT_TRUE(clipped.rendition.net()->transform->complex_clip);
}

TEST(Complex_Clip, StripsUnderAConcaveClipWithAHoleEqualTheMaskedPicture) {
    // The strip covers the whole device. Its depths lie on one plane, rising 600 across and 300
    // up, so 2000 + 600 + 300 gives the last corner. The colours do not, and bend at the shared
    // diagonal.
    ZK_DCI_Point const strip[4] = {{0, 0, 2000}, {0, 48, 2300}, {64, 0, 2600}, {64, 48, 2900}};
    ZK_RGB32 const colors[4] = {{250, 0, 10}, {0, 250, 10}, {0, 0, 250}, {250, 250, 10}};
    expect_masked_picture(
        [&](Pixel_Fixture& f) { ZR_Standard_Draw_DCI_Gouraud_Polytriangle(f.device, &f.rendition, 4, strip, colors); });
    for (bool const wide : {false, true})
        expect_masked_picture(
            [&](Pixel_Fixture& f) { ZR_Standard_Draw_DCI_Polytriangle(f.device, &f.rendition, 4, strip); }, wide);
    expect_masked_picture([&](Pixel_Fixture& f) {
        ZR_Standard_Draw_DCI_Colorized_Polytriangle(f.device, &f.rendition, 4, strip, colors, false);
    });
}

TEST(Complex_Clip, ATriangleOutsideTheRegionDrawsNothingAndTheNextIsStillDrawn) {
    Clip_Region const region;
    Pixel_Fixture fixture(64, 48);
    fixture.rendition.set_complex_clip(region.set(), false);
    // The first triangle lies between y = 46 and 47, above the region's top at 44. The second adds
    // (40, 6) and reaches into the left arm, where (18, 30) must be written once. Giving up after
    // the first triangle would leave that pixel empty.
    ZK_DCI_Point const strip[4] = {{0, 47, 0}, {40, 47, 0}, {0, 46, 0}, {40, 6, 0}};
    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 4, strip);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(fixture.device->writes(x, 46), 0);
    EXPECT_EQ(fixture.device->writes(18, 30), 1);
}

TEST(Complex_Clip, ImageRowsAreSentAsTheRunsInsideTheRegion) {
    for (bool const wide : {false, true}) {
        SCOPED_TRACE(wide ? "double region" : "float region");
        Clip_Region const region;
        Pixel_Fixture fixture(64, 48);
        fixture.rendition.set_complex_clip(region.set(wide), false);
        std::vector<ZK_RGB32> row(64);
        // Red equals the column, so a pixel's colour tells which element of the row it came from.
        // A run that started reading at element 0 again after the hole would show up at column 40.
        for (int x = 0; x < 64; ++x)
            row[x] = ZK_RGB32(x, 0, 0);
        // Depth is ten times the column, so the cut ends at 4 and 26 must carry 40 and 260, worked
        // out along the row and not copied from its ends.
        ZK_DCI_Point const first{0, 10, 0}, second{63, 10, 630};
        ZK_Packing const packing;
        ZR_Standard_Draw_DCI_RGB32_Image(fixture.device, &fixture.rendition, &first, &second, 0, row.data(), 256,
                                         &packing);
        ASSERT_EQ(fixture.device->rows.size(), 2U); // the hole splits the row
        EXPECT_EQ(fixture.device->rows[0].first, (ZK_DCI_Point{4, 10, 40}));
        EXPECT_EQ(fixture.device->rows[0].second, (ZK_DCI_Point{26, 10, 260}));
        EXPECT_EQ(fixture.device->rows[1].first.x, 38);
        for (int x : {4, 20, 40, 59})
            EXPECT_EQ(fixture.device->color(x, 10).red, x);
        EXPECT_EQ(fixture.device->writes(30, 10), 0);

        // A block of one column keeps both its depths.
        fixture.device->clear();
        // Both corners share one x, so there is no width along which to work out a depth. The row
        // must pass 5 and 9 through as they are.
        ZK_DCI_Point const top{10, 10, 5}, bottom{10, 10, 9};
        ZR_Standard_Draw_DCI_RGB32_Image(fixture.device, &fixture.rendition, &top, &bottom, 0, row.data(), 256,
                                         &packing);
        ASSERT_EQ(fixture.device->rows.size(), 1U);
        EXPECT_EQ(fixture.device->rows[0].first.z, 5);
        EXPECT_EQ(fixture.device->rows[0].second.z, 9);
    }
}

TEST(Complex_Clip, DotsAreTestedAgainstTheRegion) {
    Clip_Region const region;
    Pixel_Fixture fixture(64, 48);
    fixture.rendition.set_complex_clip(region.set(), false);
    ZK_RGB32 const color(1, 2, 3);
    // Both dots lie at y = 10 within the outline, but x = 30 falls in the hole, which spans 26 to
    // 38. Testing against the outline alone would let it through.
    ZK_DCI_Point const in{10, 10, 5}, hole{30, 10, 5};
    ZR_Standard_Draw_DCI_Dot(fixture.device, &fixture.rendition, &in, &color);
    ZR_Standard_Draw_DCI_Dot(fixture.device, &fixture.rendition, &hole, &color);
    EXPECT_EQ(fixture.device->writes(10, 10), 1);
    EXPECT_EQ(fixture.device->writes(30, 10), 0);
}

} // namespace

namespace {

// Regions with infinite and far points, whose cuts once returned the region's own corners beyond the piece cut.
struct Wild_Cut {
    // The counts must add up to the number of region points, and a contour may be empty, as in the
    // row with {6, 0}.
    std::vector<int> counts;
    std::vector<ZK_Point> region;
    std::vector<ZK_Point> piece; // a DC triangle, or a segment drawn as a Gouraud polyline
};

constexpr float inf = std::numeric_limits<float>::infinity();

// The hexadecimal constants give each float exactly, with no decimal rounding that could change a
// cut. Far values stand in x, y and depth, and some rows hold an infinite coordinate.
std::vector<Wild_Cut> const wild_cuts = {
    {{4, 3},
     {{0x1.586868p+4F, 0x1.deea3p+4F, 0x1.473ffep+5F},
      {0x1.a30c88p+4F, 0x1.3c1c1cp+4F, 0x1.d5fffep+23F},
      {-inf, 0x1.3ababap+0F, 0x1.3abab8p+0F},
      {0x1.947614p+3F, 0x1.4d960ep+5F, 0x1.880588p+22F},
      {0x1.21919p+5F, 4, 0},
      {0x1p+31F, 0x1.ad7f2ap-24F, 0x1.ad7f2ap-24F},
      {0x1.219192p+5F, 0x1.0df586p+5F, 0x1.898a3p+22F}},
     {{5, 4, 0}, {5, 46, 0}, {49, 4, 0}}},
    {{6, 0},
     {{0x1.069d6cp+3F, 0x1.626262p+0F, 0x1.900ffp+20F},
      {0x1.1ba01p+3F, 0x1.ffffp+0F, 0x1.91924ep+20F},
      {-inf, 0x1.ad7f2ap-24F, 0x1.ad7f2ap-24F},
      {0x1.032324p+3F, 0x1.19193p+0F, 0x1.919194p+20F},
      {0x1.0c484cp+3F, 0x1.484848p+0F, 0},
      {0, -inf, 0x1.450002p+6F}},
     {{10, 1, 0}, {8, 3, 0}, {8, 1, 0}}},
    {{4, 2},
     {{0, 0, 0},
      {0, 0, 0x1.45351ep+7F},
      {0x1.7fe0fap+5F, 0x1.4a6972p+5F, 0x1.d0c862p+23F},
      {0x1.55e37p+4F, 0x1.09534ap+2F, 0},
      {0x1.4001a2p+2F, 0x1.7bd704p+4F, 0x1.698f5ap+21F},
      {0x1.586764p+4F, 0x1.3b409cp+4F, 0x1.737372p+23F}},
     {{46, 46, 0x1p+24F}, {5, 4, 4}, {46, 46, 46}}},
    {{4, 5},
     {{0x1.78676p+4F, 4, 0x1.473ffep+5F},
      {4, 0x1p+24F, -0x1.01fff4p-1F},
      {50, 0x1.67ffe2p+5F, 0x1.d1d0fap+23F},
      {0x1.c3f512p+4F, 0x1.0df5f6p+5F, 0x1.737372p+23F},
      {0x1.725408p+5F, 0x1.3c1c1cp+4F, 0x1.898998p+22F},
      {0x1.119408p+5F, 0x1.4a6a6ap+5F, 0x1.d1d0c2p+23F},
      {2, 0x1.93e594p+99F, -0x1.dcd65p+29F},
      {0x1.776p+4F, 4, 0x1.47473ep+13F},
      {0x1p+24F, -0x1.dcd65p+29F, 0}},
     {{7, 4, 0}, {7, 46, 0}, {51, 4, 0}}},
    // A segment that differs only in depth, running to 2^31.
    {{4, 3},
     {{0x1.586868p+4F, 0x1.deea3p+4F, 0x1.439ffep+5F},
      {4, 0x1p+24F, 0x1p+24F},
      {0x1.7fdfc2p+5F, 0x1.4769aap+3F, 0x1.d1dp+23F},
      {0, 0, 0},
      {0x1.3aa8a8p+0F, 0, 0x1.10909p+0F},
      {0x1p+31F, -0x1.dcd65p+29F, 0x1.350506p+7F},
      {0x1.585548p+5F, 0x1.0df5f6p+5F, 0x1.737372p+23F}},
     {{26, 26, 26}, {26, 26, 0x1p+31F}}},
};

TEST(Complex_Clip, PiecesOfAWildRegionStayInsideWhatWasCut) {
    for (std::size_t row = 0; row < wild_cuts.size(); ++row) {
        Wild_Cut const& c = wild_cuts[row];
        Pixel_Fixture fixture(64, 64);
        fixture.rendition.set_complex_clip(
            ZK_Contour_Set(static_cast<int>(c.counts.size()), c.counts.data(), c.region.data(), true), false);
        ZK_RGB32 const colors[3] = {{250, 0, 10}, {0, 250, 10}, {0, 0, 250}};
        int const n = static_cast<int>(c.piece.size());
        // The size of the piece selects the procedure: three points are drawn as one triangle, and
        // the two points of the last row as a line.
        if (n == 3)
            ZR_Standard_Draw_DC_Colorized_Polytriangle(fixture.device, &fixture.rendition, 3, c.piece.data(), colors,
                                                       true);
        else
            ZR_Standard_Draw_DC_Gouraud_Polyline(fixture.device, &fixture.rendition, n, c.piece.data(), colors);
        float left = 64, right = 0, bottom = 64, top = 0;
        for (ZK_Point const& p : c.piece) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        // Clipping can only take away, so a write beyond the box of the piece must come from a
        // wrong corner. Writes off the device count from the start. For the last row the box is
        // the single pixel (26, 26), and any other written pixel is stray.
        int stray = fixture.device->outside;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (x < left || x > right || y < bottom || y > top)
                    stray += fixture.device->writes(x, y);
        EXPECT_EQ(stray, 0) << "row " << row;
    }
}

TEST(Complex_Clip, TrianglesOutsideTheRegionCostNoAllocation) {
    Clip_Region const region;
    Pixel_Fixture fixture(64, 48);
    fixture.rendition.set_complex_clip(region.set(), false);
    std::vector<ZK_DCI_Point> strip;
    // The points alternate between y = 46 and 47 while the region ends at 44, so all of the
    // triangles miss it.
    for (int k = 0; k < 12; ++k)
        strip.push_back({k * 5, 46 + k % 2, 0});
    // The hooks are made anew for each measurement and live until it returns, so a count covers
    // one draw and not the setup of the region or fixture.
    auto allocations = [&](int count) {
        support::Counting_Hooks hooks;
        ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, count, strip.data());
        return hooks.allocations();
    };
    // Three points make one triangle and twelve make ten. Equal counts mean that whatever is
    // allocated belongs to the call and not to each rejected triangle.
    EXPECT_EQ(allocations(3), allocations(12));
    EXPECT_EQ(fixture.device->rows.size(), 0U);
}

TEST(Complex_Clip, NothingLeaksWhenAnAllocationFails) {
    Clip_Region const region;
    ZK_DCI_Point const strip[4] = {{0, 0, 0}, {0, 48, 100}, {64, 0, 200}, {64, 48, 300}};
    ZK_RGB32 const colors[4] = {{250, 0, 10}, {0, 250, 10}, {0, 0, 250}, {250, 250, 10}};
    std::vector<ZK_RGB32> row(64, ZK_RGB32(1, 2, 3));
    // The fixture is built inside the callback, so setting the clip can fail as well as drawing.
    // The strip and the image row are both drawn because they are cut in different ways, one into
    // pieces and the other into runs.
    support::with_each_allocation_failing([&] {
        Pixel_Fixture fixture(64, 48);
        fixture.rendition.set_complex_clip(region.set(), false);
        ZR_Standard_Draw_DCI_Gouraud_Polytriangle(fixture.device, &fixture.rendition, 4, strip, colors);
        ZK_DCI_Point const first{0, 10, 0}, second{63, 10, 0};
        ZK_Packing const packing;
        ZR_Standard_Draw_DCI_RGB32_Image(fixture.device, &fixture.rendition, &first, &second, 0, row.data(), 256,
                                         &packing);
    });
}

} // namespace
