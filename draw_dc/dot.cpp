/*
 * Turns a dot into one RGB32 value handed to the renderer's image action. A float point is first
 * rounded to integer device coordinates and sent through the renderer's integer dot action; the
 * integer routine tests the clip and picks the colour.
 */
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

namespace {

constexpr int full_resolution = 256;
constexpr ZK_Packing rgb32_packing{};

} // namespace

void ZR_Standard_Draw_DC_Dot(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* point,
                             ZK_RGB32 const* color) {
    ZK_DCI_Point rounded;
    ZR_Round_Points_To_DCI(point, 1, &rounded);
    renderer->call<ZK_Action_Id::draw_dci_dot>(rendition, &rounded, color);
}

// A dot without a colour takes the front colour; without a rendition it has neither clip nor front colour.
void ZR_Standard_Draw_DCI_Dot(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* point, ZK_RGB32 const* color) {
    ZK_Net_Data const* net = rendition ? rendition->net() : nullptr;
    if (!net && !color)
        return;
    ZK_Contour_Set const clip = net ? net->transform->complex_clip : ZK_Contour_Set();
    if (clip) {
        ZK_Point const center{static_cast<float>(point->x), static_cast<float>(point->y), static_cast<float>(point->z)};
        // The clip is tested at the integer position alone, so a dot is drawn whole or not at all.
        if (!clip->point_inside(center))
            return;
    }
    // With no colour given, net cannot be null here, because the early return took that case. The
    // image data is this local, which lives only until the routine returns.
    ZK_RGB32 const pixel = color ? *color : net->color->front_color.rgb;
    renderer->call<ZK_Action_Id::draw_dci_rgb32_image>(rendition, point, point, 0, &pixel, full_resolution,
                                                       &rgb32_packing);
}
