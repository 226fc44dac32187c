#include "support/counting_hooks.h"
#include "support/draw_fixture.h"

#include <zorvi/draw_dc.h>
#include <zorvi/geometry/contour_set.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using support::Pixel_Fixture;

// A concave outline (a U) with a square hole in its base, even-odd.
struct Clip_Region {
    std::vector<ZK_Point> points = {{4, 4, 0},   {60, 4, 0}, {60, 44, 0}, {44, 44, 0}, {44, 20, 0}, {20, 20, 0},
                                    {20, 44, 0}, {4, 44, 0}, {26, 8, 0},  {38, 8, 0},  {38, 15, 0}, {26, 15, 0}};
    int counts[2] = {8, 4};

    // In single or double precision.
    ZK_Contour_Set set(bool wide = false) const {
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
            for (int i = 0; i < count; ++i) {
                ZK_Point const& a = points[start + i];
                ZK_Point const& b = points[start + (i + 1) % count];
                double const dx = b.x - a.x, dy = b.y - a.y;
                double t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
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
    ZK_Contour_Set const set = region.set();
    int inside = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            if (region.distance_to_edges(x, y) < 2 || distance_to_diagonal(x, y) < 2)
                continue;
            if (set->point_inside(ZK_Point{static_cast<float>(x), static_cast<float>(y), 0})) {
                ++inside;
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
    EXPECT_GT(inside, 500);
    // The caller's rendition keeps its clip.
    EXPECT_TRUE(clipped.rendition.net()->transform->complex_clip);
}

TEST(Complex_Clip, StripsUnderAConcaveClipWithAHoleEqualTheMaskedPicture) {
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
        for (int x = 0; x < 64; ++x)
            row[x] = ZK_RGB32(x, 0, 0);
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
    ZK_DCI_Point const in{10, 10, 5}, hole{30, 10, 5};
    ZR_Standard_Draw_DCI_Dot(fixture.device, &fixture.rendition, &in, &color);
    ZR_Standard_Draw_DCI_Dot(fixture.device, &fixture.rendition, &hole, &color);
    EXPECT_EQ(fixture.device->writes(10, 10), 1);
    EXPECT_EQ(fixture.device->writes(30, 10), 0);
}

} // namespace

namespace {

TEST(Complex_Clip, TrianglesOutsideTheRegionCostNoAllocation) {
    Clip_Region const region;
    Pixel_Fixture fixture(64, 48);
    fixture.rendition.set_complex_clip(region.set(), false);
    std::vector<ZK_DCI_Point> strip;
    for (int k = 0; k < 12; ++k)
        strip.push_back({k * 5, 46 + k % 2, 0});
    auto allocations = [&](int count) {
        support::Counting_Hooks hooks;
        ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, count, strip.data());
        return hooks.allocations();
    };
    EXPECT_EQ(allocations(3), allocations(12));
    EXPECT_EQ(fixture.device->rows.size(), 0U);
}

TEST(Complex_Clip, NothingLeaksWhenAnAllocationFails) {
    Clip_Region const region;
    ZK_DCI_Point const strip[4] = {{0, 0, 0}, {0, 48, 100}, {64, 0, 200}, {64, 48, 300}};
    ZK_RGB32 const colors[4] = {{250, 0, 10}, {0, 250, 10}, {0, 0, 250}, {250, 250, 10}};
    std::vector<ZK_RGB32> row(64, ZK_RGB32(1, 2, 3));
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
