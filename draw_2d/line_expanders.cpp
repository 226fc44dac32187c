#include "draw_2d/grown_window.h"
#include "draw_2d/line_expansion.h"
#include "draw_dc/line_expand.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/renderer.h>

#include <cmath>

// The eight expanders of wide and patterned 2D and 2DI lines, whose points may lie beyond the window. A line well
// inside it goes unchanged to the DC action of its kind. Any other is walked as a DC line is, but over the window
// grown by six widths: segments beyond it are passed over in whole periods, a segment that enters it skips the
// periods before it, and a walk that has left it for good stops. The pieces go to the 2D actions, which clip them.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

// Pieces reach up to half a width beyond their centre line, caps and joins a few widths.
constexpr float margin_widths = 6.0F;

template <class Point> bool has_nan(int count, Point const* points) {
    if constexpr (std::is_floating_point_v<decltype(points->x)>) {
        for (int i = 0; i < count; ++i)
            if (std::isnan(points[i].x) || std::isnan(points[i].y))
                return true;
    }
    return false;
}

// Hands the line to `fast` when it lies inside the window shrunk by the margin; otherwise, unless it lies wholly
// beyond one side of the grown window, to `walk` with that window.
template <class Point, class Fast, class Walk>
void cull(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points, Fast fast,
          Walk walk) {
    if (count <= 0)
        return;
    ZK_Line_Data const& line = *rendition->net()->line;
    float const width = static_cast<float>(line.weight) * renderer->current_renderer_options.line_thickness();
    // A negative or undefined width has no margin; a point that is not a number is never inside.
    int const margin = std::max(0, to_int(width * margin_widths));
    ZK_Int_Rectangle const& clip = rendition->net()->transform->hard_clip;
    ZK_Scratch_Array<ZK_Clip_Code> codes(count);
    ZK_Int_Rectangle const shrunk = grown(clip, -margin);
    if (shrunk.left < shrunk.right && shrunk.bottom < shrunk.top && !has_nan(count, points) &&
        ZR_Clip(shrunk, count, points, codes.data()) == count) {
        fast();
        return;
    }
    ZK_Int_Rectangle const window = grown(clip, margin);
    if (ZR_Clip(window, count, points, codes.data()) == 0)
        return;
    walk(Grown_Window{static_cast<float>(window.left), static_cast<float>(window.right),
                      static_cast<float>(window.bottom), static_cast<float>(window.top), codes.data(), clip,
                      wider_than(clip, margin)});
}

} // namespace

void ZR_Expand_2D_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                           ZK_Point const* points) {
    cull(
        renderer, rendition, count, points, [&] { renderer->call<Id::draw_dc_polyline>(rendition, count, points); },
        [&](Grown_Window const& w) { expand_plain(w, true, renderer, rendition, count, points); });
}

void ZR_Expand_2DI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                            ZK_DCI_Point const* points) {
    cull(
        renderer, rendition, count, points, [&] { renderer->call<Id::draw_dci_polyline>(rendition, count, points); },
        [&](Grown_Window const& w) { expand_plain(w, true, renderer, rendition, count, points); });
}

void ZR_Expand_2D_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    cull(
        renderer, rendition, count, points,
        [&] { renderer->call<Id::draw_dc_colorized_polyline>(rendition, count, points, colors, single_color); },
        [&](Grown_Window const& w) {
            expand_colorized(w, true, renderer, rendition, count, points, colors, single_color);
        });
}

void ZR_Expand_2DI_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    cull(
        renderer, rendition, count, points,
        [&] { renderer->call<Id::draw_dci_colorized_polyline>(rendition, count, points, colors, single_color); },
        [&](Grown_Window const& w) {
            expand_colorized(w, true, renderer, rendition, count, points, colors, single_color);
        });
}

void ZR_Expand_2D_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_Point const* points, ZK_RGB32 const* colors) {
    cull(
        renderer, rendition, count, points,
        [&] { renderer->call<Id::draw_dc_gouraud_polyline>(rendition, count, points, colors); },
        [&](Grown_Window const& w) { expand_gouraud(w, true, renderer, rendition, count, points, colors); });
}

void ZR_Expand_2DI_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    cull(
        renderer, rendition, count, points,
        [&] { renderer->call<Id::draw_dci_gouraud_polyline>(rendition, count, points, colors); },
        [&](Grown_Window const& w) { expand_gouraud(w, true, renderer, rendition, count, points, colors); });
}

void ZR_Expand_2D_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                 ZK_Point const* positions, float const* w) {
    cull(
        renderer, rendition, count, points,
        [&] { renderer->call<Id::draw_dc_phong_polyline>(rendition, count, points, normals, colors, positions, w); },
        [&](Grown_Window const& window) {
            expand_phong(window, true, renderer, rendition, count, points, normals, colors, positions);
        });
}

void ZR_Expand_2DI_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                  ZK_Point const* positions, float const* w) {
    cull(
        renderer, rendition, count, points,
        [&] { renderer->call<Id::draw_dci_phong_polyline>(rendition, count, points, normals, colors, positions, w); },
        [&](Grown_Window const& window) {
            expand_phong(window, true, renderer, rendition, count, points, normals, colors, positions);
        });
}
