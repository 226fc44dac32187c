#include "draw_dc/line_expansion.h"
#include "draw_dc/line_painters.h"
#include "draw_dc/line_walk.h"

#include <optional>

// The eight expanders of wide and patterned DC and DCI lines: one walk, with the kind's painter.

namespace {

using namespace zorvi::detail;

// Walks the polyline wide when it is wider than a pixel, else thin; `make` gives the painter over the renditions.
template <class Point, class Make>
void expand(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
            Make make) {
    if (count <= 0)
        return;
    Line_Style const style(*renderer, *rendition);
    Line_Points<Point> const line{points, count};
    if (style.width > 1) {
        ZK_Rendition const plain = plain_copy(*rendition);
        ZK_Rendition const solid = solid_copy(*rendition);
        auto painter = make(Painter_Base{*renderer, style, &plain, &solid, nullptr});
        Wide_Walk(*renderer, plain, style, line, painter).run();
    } else {
        ZK_Rendition const thin = thin_copy(*rendition);
        auto painter = make(Painter_Base{*renderer, style, nullptr, nullptr, &thin});
        walk_thin(style, line, painter);
    }
}

template <class Point>
void expand_plain(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points) {
    expand(renderer, rendition, count, points, [](Painter_Base const& base) { return Plain_Painter{base}; });
}

template <class Point>
void expand_colorized(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                      ZK_RGB32 const* colors, bool single_color) {
    expand(renderer, rendition, count, points, [&](Painter_Base const& base) {
        return Colorized_Painter{base, colors, single_color, count};
    });
}

template <class Point>
void expand_gouraud(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                    ZK_RGB32 const* colors) {
    if (!colors)
        return;
    expand(renderer, rendition, count, points, [&](Painter_Base const& base) {
        return Gouraud_Painter{base, colors, count, {}};
    });
}

template <class Point>
void expand_phong(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                  ZK_Vector const* normals, ZK_RGB32 const* colors, ZK_Point const* positions) {
    if (!normals)
        return;
    ZK_Material const material = rendition->net()->color->front_material;
    expand(renderer, rendition, count, points, [&](Painter_Base const& base) {
        ZK_Rendition const* shading = base.plain ? base.plain : base.thin;
        return Phong_Painter{base, normals, colors, positions, material, shading, count, {}};
    });
}

} // namespace

void ZR_Expand_DC_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                           ZK_Point const* points) {
    expand_plain(renderer, rendition, count, points);
}

void ZR_Expand_DCI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                            ZK_DCI_Point const* points) {
    expand_plain(renderer, rendition, count, points);
}

void ZR_Expand_DC_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    expand_colorized(renderer, rendition, count, points, colors, single_color);
}

void ZR_Expand_DCI_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    expand_colorized(renderer, rendition, count, points, colors, single_color);
}

void ZR_Expand_DC_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_Point const* points, ZK_RGB32 const* colors) {
    expand_gouraud(renderer, rendition, count, points, colors);
}

void ZR_Expand_DCI_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    expand_gouraud(renderer, rendition, count, points, colors);
}

// The w values travel with the points but no piece needs them.
void ZR_Expand_DC_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                 ZK_Point const* positions, float const*) {
    expand_phong(renderer, rendition, count, points, normals, colors, positions);
}

void ZR_Expand_DCI_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                  ZK_Point const* positions, float const*) {
    expand_phong(renderer, rendition, count, points, normals, colors, positions);
}
