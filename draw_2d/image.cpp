/*
 * Draws an image clipped to the rendition's window. The float routine drops an image that misses
 * the window, rounds the anchor and calls the integer action. The integer routine sends an image
 * that fits whole to the DCI image action; otherwise it works out the visible rectangle and a
 * pointer to its first pixel for the action of the format. Bitonal images take a routine of their
 * own, which can start in the middle of a byte.
 */
#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_2d/image.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/render/transform.h>
#include <zorvi/shading/image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// An image is anchored at its top-left pixel: row i lies at y - i and the image covers x .. x + width - 1 and
// y - height + 1 .. y. A partly visible image is passed on as a pointer into its own rows, with its own row step.

namespace {

using Id = ZK_Action_Id;

constexpr int bits_per_byte = 8;
constexpr int column_stack = 1280; // rows of a shifted bitonal column kept in the frame

// Null for a missing image, missing pixels or a size below one, so width - 1 and height - 1 are
// never negative once this has been tested.
ZK_Image_Data const* drawable(ZK_Shared_Image const* image) {
    ZK_Image_Data const* data = image ? image->get() : nullptr;
    return data && data->pixels && data->width >= 1 && data->height >= 1 ? data : nullptr;
}

ZK_Int_Rectangle const& window_of(ZK_Rendition const* rendition) { return (*rendition)->transform->hard_clip; }

// The default covers the four-byte formats; a bitonal image would get 4 as well, so it must be
// sent elsewhere before this is asked.
int bytes_per_pixel(ZK_Image_Format format) {
    switch (format) {
    case ZK_Image_Format::index8:
    case ZK_Image_Format::gray8: return 1;
    case ZK_Image_Format::depth16: return 2;
    default: return 4;
    }
}

} // namespace

void ZR_Standard_Draw_2D_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* anchor,
                               ZK_Shared_Image const* image) {
    ZK_Image_Data const* data = drawable(image);
    // Comparisons with NaN are false, so without this test a NaN x or y would pass the window test
    // below and be rounded.
    if (!data || !anchor || std::isnan(anchor->x) || std::isnan(anchor->y) || std::isnan(anchor->z))
        return;
    ZK_Int_Rectangle const& window = window_of(rendition);
    float const x1 = anchor->x + static_cast<float>(data->width - 1);
    float const y0 = anchor->y - static_cast<float>(data->height - 1);
    if (static_cast<float>(window.left) > x1 || anchor->x > static_cast<float>(window.right) ||
        static_cast<float>(window.bottom) > anchor->y || y0 > static_cast<float>(window.top))
        return;
    ZK_DCI_Point rounded;
    ZR_Round_Points_To_DCI(anchor, 1, &rounded);
    renderer->call<Id::draw_2di_image>(rendition, &rounded, image);
}

void ZR_Standard_Draw_2DI_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* anchor, ZK_Shared_Image const* image) {
    ZK_Image_Data const* data = drawable(image);
    if (!data || !anchor)
        return;
    ZK_Int_Rectangle const& window = window_of(rendition);
    // In 64 bits, since an anchor near the int limits plus the width or minus the height could
    // overflow an int.
    std::int64_t const x = anchor->x, y = anchor->y;
    std::int64_t const x1 = x + data->width - 1;
    std::int64_t const y0 = y - data->height + 1;
    if (x1 < window.left || x > window.right || y < window.bottom || y0 > window.top)
        return;
    if (x >= window.left && x1 <= window.right && y0 >= window.bottom && y <= window.top) {
        renderer->call<Id::draw_dci_image>(rendition, anchor, image);
        return;
    }
    if (data->format == ZK_Image_Format::bitonal) {
        ZR_Draw_Clipped_Bitonal_Image(renderer, rendition, anchor, image);
        return;
    }
    // p1 is the top-left and p2 the bottom-right visible pixel; the overlap is known not to be
    // empty here, so both lie in the window and fit an int.
    ZK_DCI_Point const p1{static_cast<int>(std::max<std::int64_t>(x, window.left)),
                          static_cast<int>(std::min<std::int64_t>(y, window.top)), anchor->z};
    ZK_DCI_Point const p2{static_cast<int>(std::min<std::int64_t>(x1, window.right)),
                          static_cast<int>(std::max<std::int64_t>(y0, window.bottom)), anchor->z};
    // With a window of 0..99 both ways, a 50 by 50 image anchored at (-10, 120) shows x 0..39,
    // skipping 10 columns, and starts at its row 21, since 120 - 99 = 21.
    std::int64_t const skipped_columns = std::max<std::int64_t>(0, window.left - x);
    std::int64_t const skipped_rows = std::max<std::int64_t>(0, y - window.top);
    std::uint8_t const* first = data->rows[skipped_rows] + skipped_columns * bytes_per_pixel(data->format);
    // The step stays that of the full row, so adding it leads from a visible pixel to the one
    // below it, however many columns are cut off.
    int const step = data->bytes_per_row;
    switch (data->format) {
    case ZK_Image_Format::index8: renderer->call<Id::draw_dci_index8_image>(rendition, &p1, &p2, step, first); return;
    case ZK_Image_Format::rgb32: {
        ZK_Packing const packing = data->packing;
        renderer->call<Id::draw_dci_rgb32_image>(rendition, &p1, &p2, step, reinterpret_cast<ZK_RGB32 const*>(first),
                                                 data->color_resolution, &packing);
        return;
    }
    case ZK_Image_Format::depth16:
        renderer->call<Id::draw_dci_depth16_image>(rendition, &p1, &p2, step,
                                                   reinterpret_cast<std::uint16_t const*>(first));
        return;
    case ZK_Image_Format::depth32:
        renderer->call<Id::draw_dci_depth32_image>(rendition, &p1, &p2, step,
                                                   reinterpret_cast<std::uint32_t const*>(first));
        return;
    case ZK_Image_Format::gray8:
        renderer->call<Id::draw_dci_gray8_image>(rendition, &p1, &p2, step, first, data->color_resolution);
        return;
    case ZK_Image_Format::cmyk32:
        renderer->call<Id::draw_dci_cmyk32_image>(rendition, &p1, &p2, step, reinterpret_cast<ZK_CMYK32 const*>(first),
                                                  data->color_resolution);
        return;
    default: return;
    }
}

// Whole bytes left of the window are skipped; a byte cut by the window's left edge goes out as a column of its own,
// shifted so that its first visible pixel comes first.
void ZR_Draw_Clipped_Bitonal_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_DCI_Point const* anchor, ZK_Shared_Image const* image) {
    ZK_Image_Data const* data = drawable(image);
    if (!data || !anchor)
        return;
    ZK_Int_Rectangle const& window = window_of(rendition);
    std::int64_t const x = anchor->x, y = anchor->y;
    ZK_DCI_Point p1 = *anchor;
    ZK_DCI_Point const p2{static_cast<int>(std::min<std::int64_t>(x + data->width - 1, window.right)),
                          static_cast<int>(std::max<std::int64_t>(y - data->height + 1, window.bottom)), anchor->z};
    if (p2.x < window.left || p2.y > window.top || x > window.right || y < window.bottom)
        return;
    ZK_Bitonal_Format const format = data->bitonal_format;
    std::uint8_t const* pixels = data->pixels;
    int const step = data->bytes_per_row;
    if (y > window.top) {
        p1.y = window.top;
        pixels += (y - window.top) * step;
    }
    if (x < window.left) {
        // Division rounds down to whole bytes: with x = -13 and the window starting at 0, 13 / 8
        // skips 1 byte and p1.x becomes -5, at most 7 pixels left of the window.
        std::int64_t const bytes = (window.left - x) / bits_per_byte;
        pixels += bytes;
        p1.x = static_cast<int>(x + bits_per_byte * bytes);
    }
    // True when the image starts in the window or the cut falls between two bytes; no shifting is
    // needed then.
    if (p1.x >= window.left) {
        renderer->call<Id::draw_dci_bitonal_image>(rendition, &p1, &p2, step, pixels, &format);
        return;
    }
    int const shift = window.left - p1.x;
    // The bytes after the cut one go out unshifted, from -5 + 8 = 3 on in the example, unless the
    // visible part ends before that.
    if (std::int64_t{p1.x} + bits_per_byte <= p2.x) {
        ZK_DCI_Point const rest{p1.x + bits_per_byte, p1.y, p1.z};
        renderer->call<Id::draw_dci_bitonal_image>(rendition, &rest, &p2, step, pixels + 1, &format);
    }
    int const rows = p1.y - p2.y + 1;
    ZK_Scratch_Array<std::uint8_t, column_stack> column(rows);
    bool const high_first = format.has(ZK_Bitonal_Format::high_bit_first);
    for (int k = 0; k < rows; ++k) {
        std::uint8_t const byte = pixels[std::int64_t{k} * step];
        // With the high bit first the leftmost pixel is the top bit, so hidden pixels leave by a
        // left shift, otherwise by a right one. The cast drops what moved past the byte.
        column[k] = static_cast<std::uint8_t>(high_first ? byte << shift : byte >> shift);
    }
    ZK_DCI_Point const column_first{window.left, p1.y, p1.z};
    // The column ends with the cut byte, at -5 + 7 = 2 in the example, or earlier at p2, so the
    // zero bits shifted in are not drawn.
    ZK_DCI_Point const column_last{std::min(p1.x + bits_per_byte - 1, p2.x), p2.y, p2.z};
    renderer->call<Id::draw_dci_bitonal_image>(rendition, &column_first, &column_last, 1, column.data(), &format);
}
