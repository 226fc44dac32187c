/*
 * Draws blocks of pixels in device coordinates, whatever their format, by bringing them step by
 * step to the form the device takes. ZR_Standard_Draw_DCI_Image picks the row action for the
 * image's format; the standard routines for those actions choose a converter by the device's
 * colour system, or an adapter when the block is already of the device's kind. An adapter first
 * settles packing, resolution or bit order and calls the action again, and cuts to the complex
 * clip only once the block matches. Corners are inclusive, with the first at the top left and the
 * second at the bottom right.
 */
#include <zorvi/core/scratch_array.h>
#include <zorvi/core/shared_tables.h>
#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/draw_dc/image.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/renderer_options.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/shading/image.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

constexpr int rgb32_bytes = 4;
// This holds 1280 four-byte pixels, as many as one_byte_stack holds of one byte each.
constexpr int four_byte_stack = 5120; // converted blocks on the stack, in bytes
constexpr int one_byte_stack = 1280;
constexpr int bit_row_alignment = 4;  // bytes, for blocks of more than one row
constexpr int gray_row_alignment = 4; // bytes
// Only these two flags decide whether two bitonal formats differ; a difference in any other bit
// causes no conversion.
constexpr std::uint32_t bitonal_meaningful_bits = ZK_Bitonal_Format::high_bit_first | ZK_Bitonal_Format::set_is_dark;
constexpr int channel_max = 255;

ZK_Renderer_Options const& options(ZK_Renderer_Data const* renderer) { return renderer->current_renderer_options; }

// The device's kind; every value past Gray8 acts as CMYK32.
ZK_Color_System color_system(ZK_Renderer_Data const* renderer) {
    // Negative values count as CMYK32 too. The range is checked on the plain integer before the
    // cast back, because the dispatch switches below have no default case.
    auto const system = static_cast<int>(options(renderer).color_system());
    return system >= 0 && system <= static_cast<int>(ZK_Color_System::gray8) ? static_cast<ZK_Color_System>(system)
                                                                             : ZK_Color_System::cmyk32;
}

bool has_complex_clip(ZK_Rendition const* rendition) {
    return static_cast<bool>(rendition->net()->transform->complex_clip);
}

struct Block_Size {
    int width, height;
    bool empty() const { return width < 1 || height < 1; }
};

// Both corners belong to the block and y grows upwards, so first (10, 20) and second (13, 18) give
// 4 by 3. The differences are taken in 64 bits because two int coordinates can lie further apart
// than an int can hold. Corners in the wrong order clamp to 0, which empty() reports.
Block_Size block_size(ZK_DCI_Point const* first, ZK_DCI_Point const* second) {
    std::int64_t const w = std::int64_t{second->x} - first->x + 1;
    std::int64_t const h = std::int64_t{first->y} - second->y + 1;
    return {static_cast<int>(std::clamp<std::int64_t>(w, 0, INT32_MAX)),
            static_cast<int>(std::clamp<std::int64_t>(h, 0, INT32_MAX))};
}

// Row steps are counted in bytes, not pixels, so the pointer is moved as a byte pointer and cast
// back. The 64-bit offset keeps row times step from overflowing an int.
template <class Pixel> Pixel const* advance_bytes(Pixel const* pixels, std::int64_t bytes) {
    return reinterpret_cast<Pixel const*>(reinterpret_cast<unsigned char const*>(pixels) + bytes);
}

// The depth at column x of a row from x0 (depth z0) to x0 + width - 1 (depth z1); `fallback` when the row has one
// depth or one pixel.
int partial_depth(int x, int x0, int width, int z0, int z1, int fallback) {
    // A one-pixel row would divide by zero below. A flat row returns its depth untouched, where
    // the trip through float could alter a large integer.
    if (z0 == z1 || width <= 1)
        return fallback;
    // With x0 = 100, width 5 and depths 0 to 8, column 102 gives t = 2 / 4 = 0.5 and a depth of 4.
    float const t = static_cast<float>(std::int64_t{x} - x0) / static_cast<float>(width - 1);
    return to_int(static_cast<float>(z0) + t * (static_cast<float>(z1) - static_cast<float>(z0)));
}

// The rounded column of point i of a row's pieces, in whichever precision they came.
int piece_column(ZK_Contour_Set_Data const& pieces, int i) {
    // The double points are used whenever they are present; with neither array the column is 0.
    if (pieces.points_d)
        return round_to_pixel(pieces.points_d[i].x);
    return pieces.points ? round_to_pixel(pieces.points[i].x) : 0;
}

// Every piece of every row of the block that lies inside the complex clip, as (row, first column, last column);
// `send` draws it on the rendition copy without complex clip.
template <class Send>
void for_pieces_in_clip(ZK_Rendition const* rendition, ZK_DCI_Point const* first, ZK_DCI_Point const* second,
                        Send send) {
    Block_Size const size = block_size(first, second);
    ZK_Contour_Set const region = rendition->net()->transform->complex_clip;
    if (size.empty() || !region) // a matching block without a clip has nothing left to adapt
        return;
    // The clip has to be gone from the copy that is sent on. Otherwise the action would find it
    // again, return to the adapter and cut the same row without end. One copy serves all the
    // pieces.
    ZK_Rendition const copy = ZR_Rendition_Without_Complex_Clip(*rendition);
    for (int k = 0; k < size.height; ++k) {
        // Rows run downwards from the first corner, so k = 0 is the top row. A double holds every
        // int coordinate exactly.
        double const y = static_cast<double>(std::int64_t{first->y} - k);
        ZK_Contour_Set pieces;
        // A row clear of every edge of the region is its own one piece, or none.
        auto const cut = [&](auto const& ends) {
            // Only an unsettled row goes through parts_inside. An inside row is taken whole, and
            // any other answer leaves pieces empty, so that the row is skipped below.
            auto const side = region->clear_segment_side(ends[0], ends[1]);
            if (side == ZK_Contour_Set_Data::Segment_Side::inside)
                pieces = ZK_Contour_Set(2, ends, true);
            else if (side == ZK_Contour_Set_Data::Segment_Side::unsettled)
                region.parts_inside(pieces, ZK_Contour_Set(2, ends, false));
        };
        // The row's segment is built in the same precision as the region's own points.
        if (region->points_d) {
            ZK_Point_D const ends[2] = {{static_cast<double>(first->x), y, 0}, {static_cast<double>(second->x), y, 0}};
            cut(ends);
        } else {
            auto const fy = static_cast<float>(y);
            ZK_Point const ends[2] = {{static_cast<float>(first->x), fy, 0}, {static_cast<float>(second->x), fy, 0}};
            cut(ends);
        }
        if (!pieces)
            continue;
        // The points of all contours lie in one array, and start is the index where the current
        // contour begins. It has to advance by n even when a contour sends nothing, or every later
        // piece would read the wrong points.
        int start = 0;
        for (int c = 0; c < pieces->contour_count; ++c) {
            int const n = pieces->counts[c];
            if (n > 0) {
                int xa = piece_column(*pieces, start);
                int xb = piece_column(*pieces, start + n - 1);
                // A piece may run from right to left, but the actions expect the left end first.
                if (xa > xb)
                    std::swap(xa, xb);
                // Rounding must not carry an end outside the block, since clip_rows turns these
                // columns into pixel addresses.
                xa = std::max(xa, first->x);
                xb = std::min(xb, second->x);
                if (xa <= xb)
                    send(copy, k, xa, xb);
            }
            start += n;
        }
    }
}

// Sends each piece of each row with its pixels and the depths of its ends.
template <Id Action, class Pixel, class... Rest>
void clip_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
               ZK_DCI_Point const* second, int row_step, Pixel const* pixels, int pixel_bytes, Rest... rest) {
    // This is the width of the whole block, not of a piece, so that a piece gets the depths it
    // would have had in the uncut row.
    int const width = block_size(first, second).width;
    for_pieces_in_clip(rendition, first, second, [&](ZK_Rendition const& copy, int k, int xa, int xb) {
        int const y = static_cast<int>(std::int64_t{first->y} - k);
        // Depth changes along a row only: each row goes from the first corner's depth at its left
        // to the second corner's at its right. The fallbacks differ for the two ends so that a
        // block one pixel wide still passes on both corner depths.
        ZK_DCI_Point const a{xa, y, partial_depth(xa, first->x, width, first->z, second->z, first->z)};
        ZK_DCI_Point const b{xb, y, partial_depth(xb, first->x, width, first->z, second->z, second->z)};
        // Finds the piece's first pixel in the caller's block without copying. With a row step of
        // 64 and 4-byte pixels, row 2 at 3 columns in starts 2 * 64 + 3 * 4 = 140 bytes on.
        Pixel const* row =
            advance_bytes(pixels, std::int64_t{k} * row_step + (std::int64_t{xa} - first->x) * pixel_bytes);
        renderer->call<Action>(&copy, &a, &b, row_step, row, rest...);
    });
}

// A converted block: on the stack up to `Stack` bytes, else from the memory hooks, for the call.
// A size too large to count is asked for as the largest one, and the memory hooks refuse it.
template <int Stack> class Converted_Block {
public:
    // The block owns its bytes, so it has to outlive the action that is given data(); the adapters
    // keep it as a local until that call returns.
    Converted_Block(std::int64_t row_bytes, int rows) : room(block_bytes(row_bytes, rows)) {}
    std::uint8_t* data() { return room.data(); }

private:
    static std::ptrdiff_t block_bytes(std::int64_t row_bytes, int rows) {
        constexpr std::int64_t largest = std::numeric_limits<std::ptrdiff_t>::max();
        // A request for nothing becomes one byte; it also keeps a zero row count out of the
        // division below.
        if (row_bytes <= 0 || rows <= 0)
            return 1;
        // Dividing the limit by the rows tests for overflow before the product is formed, as a
        // signed product that overflowed could not be tested afterwards.
        return static_cast<std::ptrdiff_t>(row_bytes > largest / rows ? largest : row_bytes * rows);
    }

    ZK_Scratch_Array<std::uint8_t, Stack> room;
};

std::uint8_t byte_at(ZK_RGB32 const* pixel, int position) {
    return reinterpret_cast<std::uint8_t const*>(pixel)[position];
}

// Channel bytes moved from the block's packing to the device's: red, green, blue, alpha.
void repack(ZK_RGB32 const* in, ZK_Packing from, ZK_Packing to, std::uint8_t* out) {
    // The input and output must be different pixels. If red and blue trade places, the first write
    // would destroy a byte that is still to be read.
    out[to.red_byte()] = byte_at(in, from.red_byte());
    out[to.green_byte()] = byte_at(in, from.green_byte());
    out[to.blue_byte()] = byte_at(in, from.blue_byte());
    out[to.alpha_byte()] = byte_at(in, from.alpha_byte());
}

// Levels are scaled in 16.16 fixed point.
constexpr int level_fraction_bits = 16;

std::int64_t requantise_scale(int device_resolution, int resolution) {
    // Going from 256 levels to 32 gives 31 * 65536 / 255 = 7967, with the fraction dropped. The
    // resolution has to be at least 2, or the divisor is zero or negative; the caller checks this.
    return (std::int64_t{device_resolution - 1} << level_fraction_bits) / (resolution - 1);
}

// The threshold is added before the fraction is cut off, so it decides which of two neighbouring
// levels a pixel gets. With scale 7967, level 128 becomes 1019776, or about 15.56: thresholds from
// 28800 up give 16 and smaller ones give 15. The clamp covers input levels above their stated
// resolution and device resolutions above 256.
std::uint8_t requantised(std::int64_t scale, unsigned threshold, unsigned level) {
    return static_cast<std::uint8_t>(
        std::clamp<std::int64_t>((threshold + scale * level) >> level_fraction_bits, 0, channel_max));
}

// The table is indexed by device position rather than by position in the block, so the pattern
// runs on across neighbouring blocks. Masking with size - 1 works only while the size is a power
// of two, and it also brings negative coordinates into range: -1 becomes the last row or column.
unsigned dither_threshold(int x, int y) {
    constexpr int size = Zorvi_Shared::dither_size;
    return SHARED.dither_thresholds[(y & (size - 1)) * size + (x & (size - 1))];
}

} // namespace

// ----- the native kinds: adaptation

void ZR_Adapt_DCI_RGB32_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                              ZK_RGB32 const* pixels, int resolution, ZK_Packing const* packing) {
    Block_Size const size = block_size(first, second);
    if (size.empty())
        return;
    ZK_Packing const device_packing = options(renderer).packing_order();
    int const device_resolution = options(renderer).color_resolution();
    bool const requantise = resolution != device_resolution;
    bool const other_packing = *packing != device_packing;
    // The clip is cut only when nothing else differs. Otherwise the whole block is converted first
    // and sent on with the clip still in the rendition, to be cut when it comes back matching.
    if (!requantise && !other_packing) {
        clip_rows<Id::draw_dci_rgb32_image>(renderer, rendition, first, second, row_step, pixels, rgb32_bytes,
                                            resolution, packing);
        return;
    }
    // Fewer than two levels leave nothing to scale between, and a resolution of 1 would make the
    // scale divide by zero.
    if (requantise && (resolution < 2 || device_resolution < 2))
        return;
    // Converted rows are packed without padding, so this step replaces the caller's row_step from
    // here on.
    std::int64_t const out_step = std::int64_t{size.width} * rgb32_bytes;
    Converted_Block<four_byte_stack> block(out_step, size.height);
    std::int64_t const scale = requantise ? requantise_scale(device_resolution, resolution) : 0;
    for (int k = 0; k < size.height; ++k) {
        ZK_RGB32 const* in = advance_bytes(pixels, std::int64_t{k} * row_step);
        std::uint8_t* out = block.data() + k * out_step;
        int const y = static_cast<int>(std::int64_t{first->y} - k);
        for (int i = 0; i < size.width; ++i, out += rgb32_bytes) {
            // Bytes are put in the device's order first, and the requantising below then works in
            // place on the output.
            if (other_packing)
                repack(in + i, *packing, device_packing, out);
            else
                std::copy_n(reinterpret_cast<std::uint8_t const*>(in + i), rgb32_bytes, out);
            if (requantise) {
                // One threshold serves all four bytes of a pixel, so channels that were equal stay
                // equal and a grey gains no tint.
                unsigned const threshold = dither_threshold(static_cast<int>(std::int64_t{first->x} + i), y);
                // The loop makes no exception for alpha, which is scaled and dithered like the
                // colours.
                for (int b = 0; b < rgb32_bytes; ++b)
                    out[b] = requantised(scale, threshold, out[b]);
            }
        }
    }
    // The description has to match the bytes just written: were the old packing or resolution
    // passed on, the block would be converted a second time. The block and device_packing are
    // locals, so the pointers hold only during this call.
    renderer->call<Id::draw_dci_rgb32_image>(rendition, first, second, static_cast<int>(out_step),
                                             reinterpret_cast<ZK_RGB32 const*>(block.data()),
                                             requantise ? device_resolution : resolution, &device_packing);
}

void ZR_Adapt_DCI_Index8_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                               ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                               unsigned char const* pixels) {
    // An index has neither packing nor resolution to adapt, so the complex clip is all that is
    // left to apply.
    clip_rows<Id::draw_dci_index8_image>(renderer, rendition, first, second, row_step, pixels, 1);
}

// Levels g of `resolution` become g (CR - 1) / (resolution - 1) of the device's CR, so white stays white.
void ZR_Adapt_DCI_Gray8_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                              unsigned char const* pixels, int resolution) {
    Block_Size const size = block_size(first, second);
    if (size.empty())
        return;
    int const device_resolution = options(renderer).color_resolution();
    // As with RGB32, a block at the device's resolution is only cut to the clip, and any other is
    // converted first and keeps its clip for the next pass.
    if (resolution == device_resolution) {
        clip_rows<Id::draw_dci_gray8_image>(renderer, rendition, first, second, row_step, pixels, 1, resolution);
        return;
    }
    // This keeps the divisor resolution - 1 below from being zero or negative.
    if (resolution < 2 || device_resolution < 2)
        return;
    // Rounds the row up to a multiple of 4 bytes, so a width of 5 gives a step of 8. The padding
    // bytes are never written.
    std::int64_t const out_step =
        (std::int64_t{size.width} + gray_row_alignment - 1) & ~std::int64_t{gray_row_alignment - 1};
    Converted_Block<one_byte_stack> block(out_step, size.height);
    for (int k = 0; k < size.height; ++k) {
        unsigned char const* in = pixels + std::int64_t{k} * row_step;
        std::uint8_t* out = block.data() + k * out_step;
        for (int i = 0; i < size.width; ++i) {
            // Multiplying before dividing keeps the precision: from 16 levels to 256, level 7
            // becomes 7 * 255 / 15 = 119. The other way, 200 becomes 200 * 15 / 255 = 11 with the
            // fraction dropped, as there is no dithering here.
            std::int64_t const level = std::int64_t{in[i]} * (device_resolution - 1) / (resolution - 1);
            out[i] = static_cast<std::uint8_t>(std::min<std::int64_t>(level, channel_max));
        }
    }
    renderer->call<Id::draw_dci_gray8_image>(rendition, first, second, static_cast<int>(out_step), block.data(),
                                             device_resolution);
}

void ZR_Adapt_DCI_Bitonal_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                unsigned char const* pixels, ZK_Bitonal_Format const* format) {
    Block_Size const size = block_size(first, second);
    if (size.empty())
        return;
    ZK_Bitonal_Format const device_format = options(renderer).bitonal_format();
    // A set bit marks a property in which the two formats disagree, so each one calls for its own
    // change of the bytes, and both may apply.
    std::uint32_t const difference = (format->flags ^ device_format.flags) & bitonal_meaningful_bits;
    if (difference != 0) {
        // Ten pixels take 2 bytes. When there are several rows each is padded to 4 bytes, while a
        // single row keeps its 2.
        std::int64_t const row_bytes = (std::int64_t{size.width} + 7) / 8;
        std::int64_t const out_step =
            size.height > 1 ? (row_bytes + bit_row_alignment - 1) & ~std::int64_t{bit_row_alignment - 1} : row_bytes;
        Converted_Block<one_byte_stack> block(out_step, size.height);
        bool const reverse = (difference & ZK_Bitonal_Format::high_bit_first) != 0;
        bool const invert = (difference & ZK_Bitonal_Format::set_is_dark) != 0;
        for (int k = 0; k < size.height; ++k) {
            unsigned char const* in = pixels + std::int64_t{k} * row_step;
            std::uint8_t* out = block.data() + k * out_step;
            // Whole bytes are changed, including the unused bits at the end of a row whose width
            // is not a multiple of 8.
            for (std::int64_t i = 0; i < row_bytes; ++i) {
                std::uint8_t byte = reverse ? SHARED.bit_reverse[in[i]] : in[i];
                out[i] = invert ? static_cast<std::uint8_t>(~byte) : byte;
            }
        }
        // The rendition still carries any complex clip; the block comes back in the device's
        // format and then takes the path below.
        renderer->call<Id::draw_dci_bitonal_image>(rendition, first, second, static_cast<int>(out_step), block.data(),
                                                   &device_format);
        return;
    }
    // Under a complex clip each piece of a row is drawn as the whole image clipped to that piece.
    ZK_Shared_Image const image(size.width, size.height, ZK_Image_Format::bitonal, row_step, pixels, *format, true);
    // A piece may begin in the middle of a byte, and the row action takes no bit offset, so
    // clip_rows cannot serve here. Each piece instead narrows the hard clip to its own columns on
    // one row.
    for_pieces_in_clip(rendition, first, second, [&](ZK_Rendition const& copy, int k, int xa, int xb) {
        int const y = static_cast<int>(std::int64_t{first->y} - k);
        ZK_Rendition piece = copy;
        piece.set_hard_clip(ZK_Int_Rectangle{xa, xb, y, y}, false);
        // The anchor stays the block's first corner for every piece, so the image does not shift;
        // only the hard clip changes.
        renderer->call<Id::draw_2di_image>(&piece, first, &image);
    });
}

// ----- the DCI row images: dispatch by the device's colour system

void ZR_Standard_Draw_DCI_RGB32_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                      ZK_RGB32 const* pixels, int resolution, ZK_Packing const* packing) {
    // The option matters for the mapped, Gray8 and CMYK32 conversions only; the bitonal one has a
    // single form.
    bool const cutout = options(renderer).alpha_blending();
    switch (color_system(renderer)) {
    case ZK_Color_System::mapped:
        (cutout ? ZR_Convert_RGB32_To_Index8_Cutout : ZR_Convert_RGB32_To_Index8)(
            renderer, rendition, first, second, row_step, pixels, resolution, packing);
        return;
    case ZK_Color_System::rgb32:
        // A block in the device's own form and without a complex clip ends the chain here with no
        // further call. Without this test the adapter's own call could lead back to it for ever.
        if (*packing != options(renderer).packing_order() || resolution != options(renderer).color_resolution() ||
            has_complex_clip(rendition))
            ZR_Adapt_DCI_RGB32_Image(renderer, rendition, first, second, row_step, pixels, resolution, packing);
        return;
    case ZK_Color_System::bitonal:
        ZR_Convert_RGB32_To_Bitonal(renderer, rendition, first, second, row_step, pixels, resolution, packing);
        return;
    case ZK_Color_System::gray8:
        (cutout ? ZR_Convert_RGB32_To_Gray8_Cutout : ZR_Convert_RGB32_To_Gray8)(renderer, rendition, first, second,
                                                                                row_step, pixels, resolution, packing);
        return;
    case ZK_Color_System::cmyk32:
        (cutout ? ZR_Convert_RGB32_To_CMYK32_Cutout : ZR_Convert_RGB32_To_CMYK32)(
            renderer, rendition, first, second, row_step, pixels, resolution, packing);
        return;
    }
}

void ZR_Standard_Draw_DCI_Index8_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                       unsigned char const* pixels) {
    switch (color_system(renderer)) {
    case ZK_Color_System::mapped:
        // Indices need no conversion on a mapped device, so only a complex clip leads to the
        // adapter.
        if (has_complex_clip(rendition))
            ZR_Adapt_DCI_Index8_Image(renderer, rendition, first, second, row_step, pixels);
        return;
    case ZK_Color_System::rgb32:
        ZR_Convert_Index8_To_RGB32(renderer, rendition, first, second, row_step, pixels);
        return;
    case ZK_Color_System::bitonal:
        ZR_Convert_Index8_To_Bitonal(renderer, rendition, first, second, row_step, pixels);
        return;
    case ZK_Color_System::gray8:
        ZR_Convert_Index8_To_Gray8(renderer, rendition, first, second, row_step, pixels);
        return;
    case ZK_Color_System::cmyk32:
        ZR_Convert_Index8_To_CMYK32(renderer, rendition, first, second, row_step, pixels);
        return;
    }
}

void ZR_Standard_Draw_DCI_Gray8_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                      unsigned char const* pixels, int resolution) {
    switch (color_system(renderer)) {
    case ZK_Color_System::mapped:
        ZR_Convert_Gray8_To_Index8(renderer, rendition, first, second, row_step, pixels, resolution);
        return;
    case ZK_Color_System::rgb32:
        ZR_Convert_Gray8_To_RGB32(renderer, rendition, first, second, row_step, pixels, resolution);
        return;
    case ZK_Color_System::bitonal:
        ZR_Convert_Gray8_To_Bitonal(renderer, rendition, first, second, row_step, pixels, resolution);
        return;
    case ZK_Color_System::gray8:
        // Resolution is the only property of a Gray8 block that can differ from the device's,
        // which is why nothing else is compared.
        if (resolution != options(renderer).color_resolution() || has_complex_clip(rendition))
            ZR_Adapt_DCI_Gray8_Image(renderer, rendition, first, second, row_step, pixels, resolution);
        return;
    case ZK_Color_System::cmyk32:
        ZR_Convert_Gray8_To_CMYK32(renderer, rendition, first, second, row_step, pixels, resolution);
        return;
    }
}

void ZR_Standard_Draw_DCI_Bitonal_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                        unsigned char const* pixels, ZK_Bitonal_Format const* format) {
    switch (color_system(renderer)) {
    case ZK_Color_System::mapped:
        ZR_Convert_Bitonal_To_Index8(renderer, rendition, first, second, row_step, pixels, format);
        return;
    case ZK_Color_System::rgb32:
        ZR_Convert_Bitonal_To_RGB32(renderer, rendition, first, second, row_step, pixels, format);
        return;
    case ZK_Color_System::bitonal:
        // This has to use the same mask as the adapter. If it reacted to a further flag, the
        // adapter would see no difference and go to its clip path, which draws nothing when there
        // is no clip.
        if (((format->flags ^ options(renderer).bitonal_format().flags) & bitonal_meaningful_bits) != 0 ||
            has_complex_clip(rendition))
            ZR_Adapt_DCI_Bitonal_Image(renderer, rendition, first, second, row_step, pixels, format);
        return;
    case ZK_Color_System::gray8:
        ZR_Convert_Bitonal_To_Gray8(renderer, rendition, first, second, row_step, pixels, format);
        return;
    case ZK_Color_System::cmyk32:
        ZR_Convert_Bitonal_To_CMYK32(renderer, rendition, first, second, row_step, pixels, format);
        return;
    }
}

// A device of colour system CMYK32 brings its own routine; no other kind is made from CMYK32.
void ZR_Standard_Draw_DCI_CMYK32_Image(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                       ZK_DCI_Point const*, int, ZK_CMYK32 const*, int) {}

void ZR_Standard_Draw_DCI_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* anchor, ZK_Shared_Image const* image) {
    ZK_Image_Data const* data = image ? image->get() : nullptr;
    // A null image, one without pixels and an empty one all draw nothing; the anchor is read only
    // after this.
    if (!data || !data->pixels || data->width < 1 || data->height < 1)
        return;
    ZK_DCI_Point const first = *anchor;
    // The anchor is the top left pixel, so a 4 by 3 image at (10, 20) ends at (13, 18). Near the
    // int limits the corner saturates, and the block then covers fewer columns or rows than the
    // image has while the row step stays correct. Both corners share the anchor's depth, so the
    // image is flat.
    ZK_DCI_Point const second{saturating_add(anchor->x, data->width - 1),
                              saturating_subtract(anchor->y, data->height - 1), anchor->z};
    int const step = data->bytes_per_row;
    void const* pixels = data->pixels;
    switch (data->format) {
    case ZK_Image_Format::bitonal: {
        ZK_Bitonal_Format const format = data->bitonal_format;
        renderer->call<Id::draw_dci_bitonal_image>(rendition, &first, &second, step,
                                                   static_cast<unsigned char const*>(pixels), &format);
        return;
    }
    case ZK_Image_Format::index8:
        renderer->call<Id::draw_dci_index8_image>(rendition, &first, &second, step,
                                                  static_cast<unsigned char const*>(pixels));
        return;
    case ZK_Image_Format::rgb32: {
        ZK_Packing const packing = data->packing;
        renderer->call<Id::draw_dci_rgb32_image>(rendition, &first, &second, step, static_cast<ZK_RGB32 const*>(pixels),
                                                 data->color_resolution, &packing);
        return;
    }
    case ZK_Image_Format::depth16:
        renderer->call<Id::draw_dci_depth16_image>(rendition, &first, &second, step,
                                                   static_cast<std::uint16_t const*>(pixels));
        return;
    case ZK_Image_Format::depth32:
        renderer->call<Id::draw_dci_depth32_image>(rendition, &first, &second, step,
                                                   static_cast<std::uint32_t const*>(pixels));
        return;
    case ZK_Image_Format::gray8:
        renderer->call<Id::draw_dci_gray8_image>(rendition, &first, &second, step,
                                                 static_cast<unsigned char const*>(pixels), data->color_resolution);
        return;
    case ZK_Image_Format::cmyk32:
        // On a device that keeps the standard CMYK32 routine this call draws nothing, since that
        // routine is empty.
        renderer->call<Id::draw_dci_cmyk32_image>(rendition, &first, &second, step,
                                                  static_cast<ZK_CMYK32 const*>(pixels), data->color_resolution);
        return;
    // A format with no row action is left undrawn.
    default: return;
    }
}

void ZR_Standard_Read_DCI_Color_Image(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                      ZK_DCI_Point const*, ZK_Image_Format const*, ZK_Shared_Image* output) {
    // No pixels are read here; the output is released, so the caller does not take its earlier
    // image for a result.
    if (output)
        output->release();
}

void ZR_Standard_Read_DCI_Depth_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_DCI_Point const* first, ZK_DCI_Point const* second,
                                      ZK_Image_Format const* format, ZK_Shared_Image* output) {
    // Depth reads end the same way as colour reads, with the output released.
    ZR_Standard_Read_DCI_Color_Image(renderer, rendition, first, second, format, output);
}
