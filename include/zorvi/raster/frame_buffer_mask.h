#pragma once

#include <zorvi/core/api.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/point.h>
#include <zorvi/shading/image.h>

#include <cstdint>

// A mask of one bit a pixel over a window, for drivers: the pixels inside a clip region are cleared, all others set.
// Mask pixel (c, r) stands for device pixel (origin x + c, origin y + r); row r is the image's r-th row from the
// bottom, and column c is bit 0x80 >> (c % 8) of byte c / 8 of that row.
class ZORVI_API Frame_Buffer_Mask {
public:
    // A place in a row of bits: the byte and the bit within it, 0 the most significant.
    struct Bit_Pointer {
        std::uint8_t* byte;
        int bit;
    };

    // A new size makes a new image and forgets the clip; the origin is always taken. Returns 0.
    int establish_configuration(int width, int height, int x, int y);
    // Sets every bit, then clears those inside the region cut to the window.
    void clear_and_rasterize_mask(ZK_Contour_Set const& region);
    // Writes the bits of `value` into the stored clip's pixels, bit for bit by column within each byte; without a
    // clip nothing happens.
    void rasterize_mask(std::uint8_t value);

    static void advance_bits(Bit_Pointer& pointer, int n);
    Bit_Pointer row_bits(int r) const;
    // Writes the value's bits into the pixels of one triangle, given in device coordinates.
    void scan_triangle(std::uint8_t value, ZK_Point const& p0, ZK_Point const& p1, ZK_Point const& p2);
    // A plain triangle callback whose user data is a Triangle_Context.
    static void triangle_callback(ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2, void* context);

    struct Triangle_Context {
        std::uint8_t value;
        Frame_Buffer_Mask* mask;
    };

    ZK_Shared_Image mask;
    ZK_Contour_Set clip;    // the region last given, cut to the window
    int clip_serial = 0;    // the change serial of the region last given
    ZK_Contour_Set outline; // the window's outline
    int origin_x = 0, origin_y = 0;

private:
    void write_run(std::uint8_t value, int row, int from, int to);
    void rasterize(std::uint8_t value);
};
