/*
 * Keeps a one-bit-per-pixel mask of a window; clearing leaves pixels inside a clip region 0 and
 * the others 1. Configuration sizes the image and sets the window's outline and origin, and must
 * come first, because the region is cut to that outline. The cut is stored and triangulated, and a
 * static callback passes the triangles on to be shifted by the origin and filled row by row as
 * runs of bits. A later repaint with another value reuses the stored cut.
 */
#include "core/small_sort.h"

#include <zorvi/raster/frame_buffer_mask.h>
#include <zorvi/raster/span.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int bits_per_byte = 8;
constexpr std::uint8_t all_set = 0xFF;
constexpr std::uint8_t first_bit = 0x80;

// Columns and rows are stepped in 16.16, so they are kept within 16 bits.
constexpr std::int64_t coordinate_limit = 32767;

// Rounds to the nearest pixel, halves up on both sides of 0.
int mask_coordinate(float v, int origin) {
    // Clamped while still a float, because converting a float beyond the integer's range is
    // undefined; NaN would pass the clamp, so scan_triangle drops it beforehand. For example, -2.5
    // becomes -2 and 2.5 becomes 3.
    float const rounded = std::floor(v + 0.5F);
    constexpr float limit = 1 << 30;
    std::int64_t const device = static_cast<std::int64_t>(std::clamp(rounded, -limit, limit));
    return static_cast<int>(std::clamp(device - origin, -coordinate_limit, coordinate_limit));
}

struct Mask_Point {
    int c, r;
};

} // namespace

// An image of the same size is kept with its pixels and stored cut, while the outline and origin
// are renewed on every call. A changed size drops the cut and its serial with the old image.
int Frame_Buffer_Mask::establish_configuration(int width, int height, int x, int y) {
    bool const same_size = mask && mask->width == width && mask->height == height;
    if (!same_size) {
        ZK_Shared_Image image(std::max(width, 0), std::max(height, 0), ZK_Image_Format::bitonal, 0, nullptr, false);
        mask = image;
        clip.release();
        clip_serial = 0;
    }
    // The outline runs along the far sides of the last column and row, so that a region covering the window
    // clears every pixel.
    float const left = static_cast<float>(x);
    float const bottom = static_cast<float>(y);
    // Summed in 64 bits so that a window near the integer limit does not overflow.
    float const right = static_cast<float>(std::int64_t{x} + width);
    float const top = static_cast<float>(std::int64_t{y} + height);
    ZK_Point const corners[4] = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    ZK_Contour_Set window(4, corners, true);
    outline = window;
    origin_x = x;
    origin_y = y;
    return 0;
}

void Frame_Buffer_Mask::clear_and_rasterize_mask(ZK_Contour_Set const& region) {
    ZK_Contour_Set cut;
    if (region && outline)
        cut = region.intersect(outline);
    clip = cut;
    clip_serial = region ? region->change_serial : 0;
    if (!mask || !mask->pixels)
        return;
    for (int r = 0; r < mask->height; ++r)
        std::memset(mask->rows[r], all_set, static_cast<std::size_t>(mask->bytes_per_row));
    rasterize(0);
}

void Frame_Buffer_Mask::rasterize_mask(std::uint8_t value) { rasterize(value); }

void Frame_Buffer_Mask::rasterize(std::uint8_t value) {
    if (!clip || !mask || !mask->pixels)
        return;
    // The context lives on this stack frame, so it is valid just until this function returns.
    Triangle_Context context{value, this};
    clip->triangulate(&Frame_Buffer_Mask::triangle_callback, &context);
}

void Frame_Buffer_Mask::triangle_callback(ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2, void* context) {
    auto const& c = *static_cast<Triangle_Context*>(context);
    ZK_Point const a = *p0, b = *p1, d = *p2;
    c.mask->scan_triangle(c.value, a, b, d);
}

void Frame_Buffer_Mask::advance_bits(Bit_Pointer& pointer, int n) {
    if (n < 0) {
        // Steps back in whole bytes, rounded up, then forward by the remainder: from bit 0, -1
        // goes back one byte and on 7 bits, while -8 goes back exactly one byte.
        pointer.byte -= (7 - std::int64_t{n}) / bits_per_byte;
        n = static_cast<int>(((std::int64_t{n} % bits_per_byte) + bits_per_byte) % bits_per_byte);
    }
    int const bit = pointer.bit + n;
    pointer.bit = bit % bits_per_byte;
    pointer.byte += bit / bits_per_byte;
}

Frame_Buffer_Mask::Bit_Pointer Frame_Buffer_Mask::row_bits(int r) const { return {mask->rows_bottom_up[r], 0}; }

// Columns from `from` up to but not including `to`, kept within the image.
void Frame_Buffer_Mask::write_run(std::uint8_t value, int row, int from, int to) {
    if (row < 0 || row >= mask->height)
        return;
    from = std::max(from, 0);
    to = std::min(to, mask->width);
    if (from >= to)
        return;
    Bit_Pointer p = row_bits(row);
    advance_bits(p, from);
    int n = to - from;
    auto write = [&](std::uint8_t bits) { *p.byte = static_cast<std::uint8_t>((value & bits) | (*p.byte & ~bits)); };
    // Column 0 is a byte's highest bit, and partial bytes are merged so that neighbouring pixels
    // survive. A run from 3 to 21 writes 5 bits under 0x1F, one whole byte, then 5 bits under
    // 0xF8.
    if (p.bit + n <= bits_per_byte) {
        for (int i = 0; i < n; ++i)
            write(static_cast<std::uint8_t>(first_bit >> (p.bit + i)));
        return;
    }
    if (p.bit != 0) {
        write(static_cast<std::uint8_t>(all_set >> p.bit));
        n -= bits_per_byte - p.bit;
        ++p.byte;
    }
    std::memset(p.byte, value, static_cast<std::size_t>(n / bits_per_byte));
    p.byte += n / bits_per_byte;
    if (n % bits_per_byte != 0)
        write(static_cast<std::uint8_t>(all_set << (bits_per_byte - n % bits_per_byte)));
}

// Rows from the top vertex's up to but not including the bottom vertex's, and in each the columns from the start
// edge up to but not including the end edge, stepped in 16.16 as the span producers step.
void Frame_Buffer_Mask::scan_triangle(std::uint8_t value, ZK_Point const& p0, ZK_Point const& p1, ZK_Point const& p2) {
    // A corner that is not a number has no pixel to round to.
    if (!mask || !mask->pixels || std::isnan(p0.x) || std::isnan(p0.y) || std::isnan(p1.x) || std::isnan(p1.y) ||
        std::isnan(p2.x) || std::isnan(p2.y))
        return;
    Mask_Point p[3] = {{mask_coordinate(p0.x, origin_x), mask_coordinate(p0.y, origin_y)},
                       {mask_coordinate(p1.x, origin_x), mask_coordinate(p1.y, origin_y)},
                       {mask_coordinate(p2.x, origin_x), mask_coordinate(p2.y, origin_y)}};
    zorvi::detail::stable_sort_few(p, p + 3, [](Mask_Point const& a, Mask_Point const& b) { return a.r < b.r; });
    Mask_Point const& top = p[0];
    Mask_Point const& middle = p[1];
    Mask_Point const& bottom = p[2];
    // Corners all in one row cover no pixels; past this test the long edge has a positive row
    // count.
    if (bottom.r <= top.r)
        return;
    ZK_Fixed_Step long_edge, short_edge;
    ZR_Setup_Fixed_Step(long_edge, top.c, bottom.c, bottom.r - top.r);
    int r = top.r;
    if (middle.r > top.r) {
        ZR_Setup_Fixed_Step(short_edge, top.c, middle.c, middle.r - top.r);
        // Both edges leave the top vertex at the same column, so the smaller step marks the left
        // one.
        bool const short_starts = short_edge.step <= long_edge.step;
        for (; r < middle.r; ++r) {
            ZK_Fixed_Step const& start = short_starts ? short_edge : long_edge;
            ZK_Fixed_Step const& end = short_starts ? long_edge : short_edge;
            write_run(value, r, start.integer(), end.integer());
            long_edge.advance();
            short_edge.advance();
        }
    }
    if (bottom.r > middle.r) {
        ZR_Setup_Fixed_Step(short_edge, middle.c, bottom.c, bottom.r - middle.r);
        // The long edge carries on from the rows above while the short one restarts at the middle
        // vertex, so their current columns decide which is left. With top (0,0), middle (6,2) and
        // bottom (2,4) as column and row, the long edge stands at 1.5 and the short at 6.5,
        // rounding half included, so row 2 fills columns 1 to 5.
        bool const short_starts = short_edge.value < long_edge.value;
        for (; r < bottom.r; ++r) {
            ZK_Fixed_Step const& start = short_starts ? short_edge : long_edge;
            ZK_Fixed_Step const& end = short_starts ? long_edge : short_edge;
            write_run(value, r, start.integer(), end.integer());
            long_edge.advance();
            short_edge.advance();
        }
    }
}
