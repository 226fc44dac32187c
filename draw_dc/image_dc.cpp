/*
 * Turns each DC image request into its DCI counterpart: the corner points are rounded into a local
 * value, and the rest of the arguments are handed on as they came. Three patterns share that step.
 * RGB32, indexed, gray and bitonal blocks compare the device's colour system with the block's kind
 * to choose between the action table and a direct call. CMYK32 blocks are filtered by colour
 * system first, while depth blocks, reads and whole images go to the table without a test. No
 * state is kept between calls.
 */
#include <zorvi/draw_dc/image.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/renderer_options.h>
#include <zorvi/render/standard_routines.h>

// The DC image routines round both corners, x, y and depth, as every DC action does. A block of the device's own kind
// goes to the DCI action through the table, for the driver; any other goes straight to the conversion that the DCI
// dispatch would pick.

namespace {

using Id = ZK_Action_Id;

// Rounds on construction, so a routine cannot hold a pair that is only half converted. The corners
// arrive through separate pointers rather than as an array, hence two conversions of one point
// each. Both pointers must refer to real points. The routines pass on the addresses of the
// members, which stay valid only until the routine that made the object returns.
struct Corners {
    ZK_DCI_Point first, second;

    Corners(ZK_Point const* a, ZK_Point const* b) {
        ZR_Round_Points_To_DCI(a, 1, &first);
        ZR_Round_Points_To_DCI(b, 1, &second);
    }
};

// The colour system is read from the renderer's current options on every call, so a change of
// options takes effect with the next block.
bool native(ZK_Renderer_Data const* renderer, ZK_Color_System kind) {
    return renderer->current_renderer_options.color_system() == kind;
}

} // namespace

void ZR_Standard_Draw_DC_RGB32_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* first, ZK_Point const* second, int row_step,
                                     ZK_RGB32 const* pixels, int resolution, ZK_Packing const* packing) {
    Corners const c(first, second);
    // Only the matching branch sees whatever entry the table holds for this action. On a gray8
    // device, for instance, an RGB32 block goes directly to the standard DCI routine and never
    // consults that entry.
    if (native(renderer, ZK_Color_System::rgb32))
        renderer->call<Id::draw_dci_rgb32_image>(rendition, &c.first, &c.second, row_step, pixels, resolution, packing);
    else
        ZR_Standard_Draw_DCI_RGB32_Image(renderer, rendition, &c.first, &c.second, row_step, pixels, resolution,
                                         packing);
}

void ZR_Standard_Draw_DC_Index8_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_Point const* first, ZK_Point const* second, int row_step,
                                      unsigned char const* pixels) {
    Corners const c(first, second);
    // Indexed pixels are native to a mapped device. They carry no resolution argument, unlike the
    // RGB32 and gray blocks.
    if (native(renderer, ZK_Color_System::mapped))
        renderer->call<Id::draw_dci_index8_image>(rendition, &c.first, &c.second, row_step, pixels);
    else
        ZR_Standard_Draw_DCI_Index8_Image(renderer, rendition, &c.first, &c.second, row_step, pixels);
}

void ZR_Standard_Draw_DC_Gray8_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* first, ZK_Point const* second, int row_step,
                                     unsigned char const* pixels, int resolution) {
    Corners const c(first, second);
    if (native(renderer, ZK_Color_System::gray8))
        renderer->call<Id::draw_dci_gray8_image>(rendition, &c.first, &c.second, row_step, pixels, resolution);
    else
        ZR_Standard_Draw_DCI_Gray8_Image(renderer, rendition, &c.first, &c.second, row_step, pixels, resolution);
}

void ZR_Standard_Draw_DC_Bitonal_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_Point const* first, ZK_Point const* second, int row_step,
                                       unsigned char const* pixels, ZK_Bitonal_Format const* format) {
    Corners const c(first, second);
    // The format pointer travels unchanged down both branches, so the bits are interpreted further
    // on and not here.
    if (native(renderer, ZK_Color_System::bitonal))
        renderer->call<Id::draw_dci_bitonal_image>(rendition, &c.first, &c.second, row_step, pixels, format);
    else
        ZR_Standard_Draw_DCI_Bitonal_Image(renderer, rendition, &c.first, &c.second, row_step, pixels, format);
}

// Only a device of colour system CMYK32 (or any value beyond Gray8) takes CMYK32 blocks.
void ZR_Standard_Draw_DC_CMYK32_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_Point const* first, ZK_Point const* second, int row_step,
                                      ZK_CMYK32 const* pixels, int resolution) {
    auto const system = static_cast<int>(renderer->current_renderer_options.color_system());
    // A closed range over the numeric values of the enumerators, so it depends on their order: a
    // system numbered between mapped and gray8 is refused too, while one outside the range on
    // either side passes. A refused block is dropped silently, with no conversion to fall back on.
    if (system >= static_cast<int>(ZK_Color_System::mapped) && system <= static_cast<int>(ZK_Color_System::gray8))
        return;
    // Rounding comes after the refusal, so a dropped block does not even read its corners.
    Corners const c(first, second);
    renderer->call<Id::draw_dci_cmyk32_image>(rendition, &c.first, &c.second, row_step, pixels, resolution);
}

void ZR_Standard_Draw_DC_Depth16_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_Point const* first, ZK_Point const* second, int row_step,
                                       std::uint16_t const* pixels) {
    Corners const c(first, second);
    // Depth values do not depend on the colour system, so there is no native test and the table's
    // entry is always used.
    renderer->call<Id::draw_dci_depth16_image>(rendition, &c.first, &c.second, row_step, pixels);
}

void ZR_Standard_Draw_DC_Depth32_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_Point const* first, ZK_Point const* second, int row_step,
                                       std::uint32_t const* pixels) {
    Corners const c(first, second);
    renderer->call<Id::draw_dci_depth32_image>(rendition, &c.first, &c.second, row_step, pixels);
}

void ZR_Standard_Read_DC_Color_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* first, ZK_Point const* second, ZK_Image_Format const* format,
                                     ZK_Shared_Image* output) {
    Corners const c(first, second);
    // The result reaches the caller only through output, which is handed on untouched along with
    // format.
    renderer->call<Id::read_dci_color_image>(rendition, &c.first, &c.second, format, output);
}

void ZR_Standard_Read_DC_Depth_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* first, ZK_Point const* second, ZK_Image_Format const* format,
                                     ZK_Shared_Image* output) {
    Corners const c(first, second);
    renderer->call<Id::read_dci_depth_image>(rendition, &c.first, &c.second, format, output);
}

void ZR_Standard_Draw_DC_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* anchor,
                               ZK_Shared_Image const* image) {
    // A whole image has a single anchor instead of two corners, so Corners does not fit and one
    // point is rounded on its own.
    ZK_DCI_Point rounded;
    ZR_Round_Points_To_DCI(anchor, 1, &rounded);
    renderer->call<Id::draw_dci_image>(rendition, &rounded, image);
}
