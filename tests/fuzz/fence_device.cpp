/*
 * Puts a check in front of a renderer's block drawing and reading actions. The constructor keeps
 * the actions already in the table and installs static routines in place of nine of them. Each
 * routine has take_block test the corners against the window and read the pixel bytes that the
 * block claims, then hands the same arguments to the kept action through pass_on. A block outside
 * the window, or one without corners, ends the process with a message. The routines find their
 * device by casting the renderer they are given, so they may be installed only in a Fence_Device.
 */
#include "fence_device.h"

#include <zorvi/render/palette.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

constexpr int bits_per_byte = 8;
constexpr int bits_per_bitonal_pixel = 1;
constexpr int depth_bits = 24;
// Six levels on each of three axes make 216 colours, which fit an 8-bit index.
constexpr int color_cube_levels = 6;

// The cast is not checked at run time: the renderer must really be a Fence_Device.
Fence_Device const& of(ZK_Renderer_Data const* renderer) { return *static_cast<Fence_Device const*>(renderer); }

} // namespace

Fence_Device::Fence_Device(ZK_Int_XY origin, ZK_Int_XY size, ZK_Color_System system, bool depth, int resolution,
                           bool color_cube) {
    current_renderer_options.set_window_origin(origin);
    current_renderer_options.set_window_size(size);
    current_renderer_options.set_color_system(system);
    current_renderer_options.set_color_resolution(resolution);
    if (depth)
        current_renderer_options.set_buffer_depth(depth_bits);
    // The palette is set only if the cube could be installed; otherwise the options keep the one
    // they had.
    if (color_cube) {
        ZK_Palette cubed;
        if (cubed.install(ZK_Color_Cube({color_cube_levels, color_cube_levels, color_cube_levels})))
            current_renderer_options.set_palette(cubed);
    }
    // The copy must come before the set_action calls. Made after them, held would contain the
    // routines below, and pass_on would call them again without end.
    for (int k = 0; k < ZK_Action_Count; ++k)
        held[k] = actions[k];
    set_action<ZK_Action_Id::draw_dci_rgb32_image>(rgb32_rows);
    set_action<ZK_Action_Id::draw_dci_cmyk32_image>(cmyk32_rows);
    set_action<ZK_Action_Id::draw_dci_index8_image>(index8_rows);
    set_action<ZK_Action_Id::draw_dci_gray8_image>(gray8_rows);
    set_action<ZK_Action_Id::draw_dci_bitonal_image>(bitonal_rows);
    set_action<ZK_Action_Id::draw_dci_depth16_image>(depth16_rows);
    set_action<ZK_Action_Id::draw_dci_depth32_image>(depth32_rows);
    set_action<ZK_Action_Id::read_dci_color_image>(read_color);
    set_action<ZK_Action_Id::read_dci_depth_image>(read_depth);
}

// Asked anew for each checked block, so a change to the window options counts from the next block
// on.
ZK_Int_Rectangle Fence_Device::window() const {
    return current_renderer_options.local_coordinates() ? current_renderer_options.local_extent()
                                                        : current_renderer_options.window_extent();
}

// The first corner is the left end of the top row and the second the right end of the bottom row,
// with y growing upwards. Four comparisons are enough because take_block has already turned away
// reversed blocks. Clearing checking stops only this test, not the reading of the pixels.
void Fence_Device::check_corners(ZK_DCI_Point const& first, ZK_DCI_Point const& second) const {
    if (!checking)
        return;
    ZK_Int_Rectangle const w = window();
    int const slack = allow_one_past ? 1 : 0;
    // Edges are inclusive. In a window with columns 0 to 63, a second.x of 63 passes and 64 passes
    // only with allow_one_past, which loosens just the right and top edges. The sums are 64-bit so
    // that adding the slack to the largest int cannot overflow.
    bool const inside = first.x >= w.left && second.y >= w.bottom &&
                        std::int64_t{second.x} <= std::int64_t{w.right} + slack &&
                        std::int64_t{first.y} <= std::int64_t{w.top} + slack;
    if (!inside) {
        std::fprintf(stderr, "block (%d, %d)-(%d, %d) outside the window {%d, %d, %d, %d}\n", first.x, first.y,
                     second.x, second.y, w.left, w.right, w.bottom, w.top);
        std::abort();
    }
}

// Columns first.x to second.x of rows first.y down to second.y, row_step bytes apart.
template <class Pixel>
void Fence_Device::take_block(ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step, Pixel const* pixels,
                              std::int64_t bits_per_pixel) const {
    // Tested whether or not checking is on, since the corners are dereferenced next.
    if (!first || !second) {
        std::fprintf(stderr, "a block without its corners\n");
        std::abort();
    }
    // Both corners belong to the block, hence the + 1: from (2, 9) to (5, 7) there are 4 columns
    // and 3 rows. In int the difference of extreme corners could overflow.
    std::int64_t const columns = std::int64_t{second->x} - first->x + 1;
    std::int64_t const rows = std::int64_t{first->y} - second->y + 1;
    // An empty or reversed block is neither checked nor counted, but the calling routine still
    // passes it on.
    if (columns < 1 || rows < 1)
        return;
    check_corners(*first, *second);
    // Actions receive the renderer as const, so the cast is needed to count; the device itself
    // must not be a const object. Read requests are counted too.
    ++const_cast<Fence_Device*>(this)->blocks;
    if (!pixels)
        return;
    // A value of 0 or less means that the pixel type gives the size, for example 16 bits for
    // std::uint16_t.
    std::int64_t const bits =
        bits_per_pixel > 0 ? bits_per_pixel : static_cast<std::int64_t>(bits_per_byte * sizeof(Pixel));
    // Rounded up to whole bytes: 10 bitonal columns take (10 + 7) / 8 = 2 bytes, and 3 columns of
    // 16 bits take 6.
    std::int64_t const bytes = (columns * bits + bits_per_byte - 1) / bits_per_byte;
    auto const* base = reinterpret_cast<unsigned char const*>(pixels);
    unsigned sum = 0;
    // Only the bytes that hold columns are read, not the padding up to row_step, because the last
    // row may end without any. The product is 64-bit, and a negative row_step walks backwards
    // through memory.
    for (std::int64_t k = 0; k < rows; ++k)
        for (std::int64_t i = 0; i < bytes; ++i)
            sum += base[k * row_step + i];
    static_cast<void>(sum);
}

// Calls the action kept for Id, or does nothing if there was none. The table stores routines under
// one common type, so the pointer is cast back to the signature of Id, and the arguments in rest
// must match that signature.
template <ZK_Action_Id Id, class... Rest>
void Fence_Device::pass_on(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Rest... rest) {
    ZK_Action const& action = of(renderer).held[static_cast<int>(Id)];
    if (!action.is_empty())
        reinterpret_cast<ZK_Action_Signature<Id>*>(action.routine)(renderer, rendition, rest...);
}

// The block is tested before it is passed on, so a bad one stops the run before the kept action
// sees it. The other routines keep the same order.
void Fence_Device::rgb32_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                              ZK_RGB32 const* pixels, int resolution, ZK_Packing const* packing) {
    of(renderer).take_block(first, second, row_step, pixels);
    pass_on<ZK_Action_Id::draw_dci_rgb32_image>(renderer, rendition, first, second, row_step, pixels, resolution,
                                                packing);
}

void Fence_Device::cmyk32_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                               ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                               ZK_CMYK32 const* pixels, int resolution) {
    of(renderer).take_block(first, second, row_step, pixels);
    pass_on<ZK_Action_Id::draw_dci_cmyk32_image>(renderer, rendition, first, second, row_step, pixels, resolution);
}

void Fence_Device::index8_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                               ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                               unsigned char const* pixels) {
    of(renderer).take_block(first, second, row_step, pixels);
    pass_on<ZK_Action_Id::draw_dci_index8_image>(renderer, rendition, first, second, row_step, pixels);
}

void Fence_Device::gray8_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                              unsigned char const* pixels, int resolution) {
    of(renderer).take_block(first, second, row_step, pixels);
    pass_on<ZK_Action_Id::draw_dci_gray8_image>(renderer, rendition, first, second, row_step, pixels, resolution);
}

// The size has to be given here because one unsigned char holds eight pixels. Taken from the type,
// a row of 16 columns would count as 16 bytes instead of 2.
void Fence_Device::bitonal_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                unsigned char const* pixels, ZK_Bitonal_Format const* format) {
    of(renderer).take_block(first, second, row_step, pixels, bits_per_bitonal_pixel);
    pass_on<ZK_Action_Id::draw_dci_bitonal_image>(renderer, rendition, first, second, row_step, pixels, format);
}

// row_step counts bytes here too, not 16-bit elements; take_block steps through the rows with a
// byte pointer.
void Fence_Device::depth16_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                std::uint16_t const* pixels) {
    of(renderer).take_block(first, second, row_step, pixels);
    pass_on<ZK_Action_Id::draw_dci_depth16_image>(renderer, rendition, first, second, row_step, pixels);
}

void Fence_Device::depth32_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                std::uint32_t const* pixels) {
    of(renderer).take_block(first, second, row_step, pixels);
    pass_on<ZK_Action_Id::draw_dci_depth32_image>(renderer, rendition, first, second, row_step, pixels);
}

// A read brings no pixels, so only the corners are tested and the block counted. The null pointer
// ends take_block before the row step of 0 is used, and it cannot tell the template its pixel
// type, which is therefore written out.
void Fence_Device::read_color(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* first, ZK_DCI_Point const* second, ZK_Image_Format const* format,
                              ZK_Shared_Image* output) {
    of(renderer).take_block<unsigned char>(first, second, 0, nullptr, 0);
    pass_on<ZK_Action_Id::read_dci_color_image>(renderer, rendition, first, second, format, output);
}

// Tested in the same way as a colour read, by its corners alone; format and output go on
// untouched.
void Fence_Device::read_depth(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* first, ZK_DCI_Point const* second, ZK_Image_Format const* format,
                              ZK_Shared_Image* output) {
    of(renderer).take_block<unsigned char>(first, second, 0, nullptr, 0);
    pass_on<ZK_Action_Id::read_dci_depth_image>(renderer, rendition, first, second, format, output);
}

} // namespace fuzz
