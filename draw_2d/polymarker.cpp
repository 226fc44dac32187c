#include "raster/marker_glyph.h"

#include <zorvi/raster/marker_glyph.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Markers are judged one by one by the box their glyph reaches: wholly in the window they go to the device level,
// across its edge to the glyph interpreter through the clipping 2D actions, and beyond it nowhere.

namespace {

using Id = ZK_Action_Id;

enum class Placement { inside, overlapping, outside };

// The box's half-side: the glyph's own reach times the size's magnitude.
float half_side(ZK_Rendition const& rendition) {
    ZK_Marker_Data const& marker = *rendition->marker;
    return zorvi::detail::marker_reach(marker.symbol) * std::fabs(static_cast<float>(marker.size));
}

// In float against the window's bounds; a coordinate that is not a number fails every test.
Placement place(ZK_Int_Rectangle const& w, float h, float x, float y) {
    float const left = static_cast<float>(w.left), right = static_cast<float>(w.right);
    float const bottom = static_cast<float>(w.bottom), top = static_cast<float>(w.top);
    if (x - h >= left && x + h <= right && y - h >= bottom && y + h <= top)
        return Placement::inside;
    if (x + h >= left && x - h <= right && y + h >= bottom && y - h <= top)
        return Placement::overlapping;
    return Placement::outside;
}

ZK_Point as_float(ZK_Point const& p) { return p; }
ZK_Point as_float(ZK_DCI_Point const& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

void draw_inside(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_Point const* point, ZK_RGB32 const* color,
                 bool colorized) {
    if (colorized)
        r->call<Id::draw_dc_colorized_polymarker>(rendition, 1, point, color, true);
    else
        r->call<Id::draw_dc_polymarker>(rendition, 1, point);
}
void draw_inside(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_DCI_Point const* point,
                 ZK_RGB32 const* color, bool colorized) {
    if (colorized)
        r->call<Id::draw_dci_colorized_polymarker>(rendition, 1, point, color, true);
    else
        r->call<Id::draw_dci_polymarker>(rendition, 1, point);
}

// Integer points are judged in float too: a box's sides lie at whole or half units, which floats hold exactly for
// every window of the integers.
template <class Point>
void draw_markers(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                  ZK_RGB32 const* colors, bool single_color, bool colorized) {
    ZK_Marker_Data const& marker = *(*rendition)->marker;
    if (marker.symbol == ZK_Marker_Data::shape_symbol) {
        ZK_Shape_Color const mode = !colorized     ? ZK_Shape_Color::plain
                                    : single_color ? ZK_Shape_Color::single
                                                   : ZK_Shape_Color::per_item;
        if (marker.marker_shape && marker.marker_shape->engine)
            marker.marker_shape->engine->draw_2d_polymarker(renderer, rendition, count, points, colors, mode, nullptr,
                                                            1, nullptr);
        return;
    }
    ZK_Int_Rectangle const& window = (*rendition)->transform->hard_clip;
    float const h = half_side(*rendition);
    ZK_RGB32 const* color = colors;
    for (int i = 0; i < count; ++i) {
        ZK_Point const p = as_float(points[i]);
        switch (place(window, h, p.x, p.y)) {
        case Placement::inside: draw_inside(renderer, rendition, points + i, color, colorized); break;
        case Placement::overlapping: ZR_Draw_Standard_Marker(renderer, rendition, &p, color, true); break;
        case Placement::outside: break;
        }
        if (color && !single_color)
            ++color;
    }
}

} // namespace

void ZR_Standard_Draw_2D_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_Point const* points) {
    draw_markers(renderer, rendition, count, points, nullptr, true, false);
}

void ZR_Standard_Draw_2DI_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_DCI_Point const* points) {
    draw_markers(renderer, rendition, count, points, nullptr, true, false);
}

void ZR_Standard_Draw_2D_Colorized_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                              bool single_color) {
    draw_markers(renderer, rendition, count, points, colors, single_color, true);
}

void ZR_Standard_Draw_2DI_Colorized_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                               bool single_color) {
    draw_markers(renderer, rendition, count, points, colors, single_color, true);
}
