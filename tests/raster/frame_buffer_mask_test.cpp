/*
 * Checks the one-bit mask that keeps drawing within a clip region: a cleared bit lies inside the
 * region and a set bit outside. A mask must first be given its size and origin; then a region is
 * rasterized into it, and that region is kept so that it can be drawn again with another value.
 * The tests read single bits and compare them with hand-worked columns or with a point-in-polygon
 * test. The last one covers the bit arithmetic alone.
 */
#include "support/random.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/raster/frame_buffer_mask.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// Column 0 is the highest bit of a row's first byte, so column 10 is bit 0x20 of byte 1. Columns
// and rows count from the window's corner, while regions are given in coordinates that include the
// origin.
bool bit(Frame_Buffer_Mask const& m, int c, int r) {
    return (m.mask->rows_bottom_up[r][c / 8] & (0x80 >> (c % 8))) != 0;
}

ZK_Contour_Set region(std::initializer_list<ZK_Point> points) {
    return ZK_Contour_Set(static_cast<int>(points.size()), points.begin(), true);
}

TEST(Frame_Buffer_Mask, ARegionOverTheWholeWindowClearsEveryPixel) {
    Frame_Buffer_Mask m;
    // The window covers x from 100 to 119 and y from 50 to 59, so the first region encloses it and
    // the second misses it.
    EXPECT_EQ(m.establish_configuration(20, 10, 100, 50), 0);
    m.clear_and_rasterize_mask(region({{90, 40, 0}, {130, 40, 0}, {130, 70, 0}, {90, 70, 0}}));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 20; ++c)
            EXPECT_FALSE(bit(m, c, r)) << c << " " << r;

    // A region that misses the window leaves every bit set.
    m.clear_and_rasterize_mask(region({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 20; ++c)
            EXPECT_TRUE(bit(m, c, r));
}

TEST(Frame_Buffer_Mask, TheMaskMatchesAPointInPolygonTest) {
    support::Random random(11);
    for (int trial = 0; trial < 20; ++trial) {
        Frame_Buffer_Mask m;
        int const ox = random.integer(-40, 40), oy = random.integer(-40, 40);
        m.establish_configuration(37, 29, ox, oy);
        // A simple polygon, star-shaped around a point of the window, that may reach past its edges.
        ZK_Point p[7];
        float const cx = static_cast<float>(ox + random.integer(8, 28));
        float const cy = static_cast<float>(oy + random.integer(8, 20));
        // Corners taken in order of angle, less than half a turn apart, give a polygon that does
        // not cross itself whatever the radii are.
        for (int i = 0; i < 7; ++i) {
            float const angle = static_cast<float>(i) * 0.8975979F; // a seventh of a turn
            float const radius = static_cast<float>(random.integer(4, 30)) + 0.25F;
            p[i] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0};
        }
        ZK_Contour_Set const area(7, p, true);
        m.clear_and_rasterize_mask(area);
        // The mask notes the serial of the region it was drawn from.
        EXPECT_EQ(m.clip_serial, area->change_serial);
        // Away from the edges and corners, where rounding decides, a pixel is cleared exactly when its centre lies
        // inside.
        int checked = 0;
        for (int r = 0; r < 29; ++r)
            for (int c = 0; c < 37; ++c) {
                ZK_Point const centre{static_cast<float>(ox + c), static_cast<float>(oy + r), 0};
                bool near_edge = false;
                bool const inside = area->point_inside(centre);
                // If one of the four diagonal neighbours disagrees with the centre, an edge passes
                // close by and the pixel is not compared.
                for (float dx : {-1.0F, 1.0F})
                    for (float dy : {-1.0F, 1.0F})
                        near_edge =
                            near_edge || area->point_inside(ZK_Point{centre.x + dx, centre.y + dy, 0}) != inside;
                for (ZK_Point const& q : p) // vertices are rounded to pixels first
                    near_edge = near_edge || std::hypot(q.x - centre.x, q.y - centre.y) < 1.5F;
                if (near_edge)
                    continue;
                ++checked;
                EXPECT_EQ(bit(m, c, r), !inside) << "trial " << trial << " at " << c << " " << r;
            }
        // A trial that skipped all its pixels would otherwise pass without comparing anything.
        EXPECT_GT(checked, 0);
    }
}

TEST(Frame_Buffer_Mask, RasterizingWritesTheValueBitByColumn) {
    Frame_Buffer_Mask m;
    m.establish_configuration(16, 4, 0, 0);
    m.clear_and_rasterize_mask(region({{0, 0, 0}, {16, 0, 0}, {16, 4, 0}, {0, 4, 0}}));
    // This draws the kept region again. 0xAA is 10101010 with its highest bit on column 0, so the
    // even columns are set.
    m.rasterize_mask(0xAA);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(bit(m, c, 1), c % 2 == 0) << c;
    m.rasterize_mask(0xFF);
    for (int c = 0; c < 16; ++c)
        EXPECT_TRUE(bit(m, c, 2));

    // A run of 3 bits from column 6 writes bits 6 and 7 of one byte and bit 0 of the next.
    m.scan_triangle(0, {6, 0, 0}, {9, 0, 0}, {6, 2, 0});
    EXPECT_FALSE(bit(m, 6, 0));
    EXPECT_FALSE(bit(m, 7, 0));
    EXPECT_FALSE(bit(m, 8, 0));
    EXPECT_TRUE(bit(m, 5, 0));
    // The run is half open and stops before column 9, where the triangle has its corner.
    EXPECT_TRUE(bit(m, 9, 0));

    // Three points on one row draw nothing.
    m.rasterize_mask(0xFF);
    // The rows 1, 1.2 and 0.9 all round to 1, which leaves the triangle without height.
    m.scan_triangle(0, {1, 1, 0}, {9, 1.2F, 0}, {5, 0.9F, 0});
    for (int c = 0; c < 16; ++c)
        EXPECT_TRUE(bit(m, c, 1));
}

TEST(Frame_Buffer_Mask, ANewOriginIsTakenAndANewSizeForgetsTheClip) {
    Frame_Buffer_Mask m;
    m.establish_configuration(8, 8, 0, 0);
    m.clear_and_rasterize_mask(region({{0, 0, 0}, {4, 0, 0}, {4, 8, 0}, {0, 8, 0}}));
    ZK_Image_Data const* image = m.mask.get();
    // With the size unchanged the image is kept and only the origin moves. Mask columns 0 to 3 now
    // stand for x = 4 to 7, inside the next region, and columns 4 to 7 for x = 8 to 11, outside
    // it.
    m.establish_configuration(8, 8, 4, 0);
    EXPECT_EQ(m.mask.get(), image);
    EXPECT_EQ(m.origin_x, 4);
    m.clear_and_rasterize_mask(region({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}}));
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(bit(m, c, 3), c >= 4) << c;

    // Another width needs another image, and the region is dropped with the old one, so a caller
    // has to pass it again.
    m.establish_configuration(9, 8, 4, 0);
    EXPECT_NE(m.mask.get(), image);
    EXPECT_FALSE(m.clip);
    EXPECT_EQ(m.clip_serial, 0);
    m.rasterize_mask(0); // no clip: nothing to draw
}

TEST(Frame_Buffer_Mask, AMaskWithoutAnImageIsNeverWritten) {
    Frame_Buffer_Mask m;
    m.rasterize_mask(0); // never configured
    // A negative width leaves a mask object whose pixels are null, so testing the mask pointer
    // alone is not enough before writing. The calls that follow have no expectations of their own:
    // they pass by returning.
    m.establish_configuration(-4, 8, 0, 0);
    ASSERT_TRUE(m.mask);
    EXPECT_EQ(m.mask->pixels, nullptr);
    m.clear_and_rasterize_mask(region({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}}));
    m.rasterize_mask(0xFF);
    m.scan_triangle(0, {0, 0, 0}, {8, 0, 0}, {0, 8, 0});
}

TEST(Frame_Buffer_Mask, ATriangleWithACornerThatIsNotANumberDrawsNothing) {
    Frame_Buffer_Mask m;
    m.establish_configuration(16, 16, 0, 0);
    // This region reaches no further than the window's corner and leaves all bits set, so a single
    // bit cleared by the triangles would show.
    m.clear_and_rasterize_mask(region({{-1, -1, 0}, {0, -1, 0}, {0, 0, 0}}));
    float const nan = std::nanf("");
    m.scan_triangle(0, {0, 0, 0}, {16, 0, 0}, {nan, 16, 0});
    m.scan_triangle(0, {0, nan, 0}, {16, 0, 0}, {0, 16, 0});
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_TRUE(bit(m, c, r)) << c << " " << r;
}

TEST(Frame_Buffer_Mask, AdvancingBitsBackwardAndForward) {
    std::uint8_t bytes[4] = {};
    // Bit 3 + 7 = 10 is bit 2 of the next byte. From there 2 - 11 = -9 goes back two bytes to bit
    // 7; the division by 8 has to round down, or the bit would come out negative.
    Frame_Buffer_Mask::Bit_Pointer p{bytes + 2, 3};
    Frame_Buffer_Mask::advance_bits(p, 7);
    EXPECT_EQ(p.byte, bytes + 3);
    EXPECT_EQ(p.bit, 2);
    Frame_Buffer_Mask::advance_bits(p, -11);
    EXPECT_EQ(p.byte, bytes + 1);
    EXPECT_EQ(p.bit, 7);
}

} // namespace
