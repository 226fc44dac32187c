#pragma once

#include "draw_dc/line_painters.h"
#include "draw_dc/line_walk.h"

#include <limits>

// A wide or patterned line of any kind, walked wide when it is wider than a pixel and thin otherwise, over the
// window that culls its pieces.

namespace zorvi::detail {

// Walks the polyline wide when it is wider than a pixel, else thin; `make` gives the painter over the renditions.
template <class Point, class Window, class Make>
void expand(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
            Window const& window, bool two_d, Make make) {
    if (count <= 0)
        return;
    Line_Style const style(*renderer, *rendition);
    // An infinitely wide line has its edges at infinity on either side, in no direction: it has nothing to draw.
    if (style.width == std::numeric_limits<float>::infinity())
        return;
    Line_Points<Point> const line{points, count};
    if (style.width > 1) {
        ZK_Rendition const plain = plain_copy(*rendition);
        ZK_Rendition const solid = solid_copy(*rendition);
        auto painter = make(Painter_Base{*renderer, style, &plain, &solid, nullptr, two_d});
        Wide_Walk(*renderer, plain, style, line, painter, window).run();
    } else {
        ZK_Rendition const thin = thin_copy(*rendition);
        auto painter = make(Painter_Base{*renderer, style, nullptr, nullptr, &thin, two_d});
        walk_thin(style, line, painter, window);
    }
}

template <class Point, class Window>
void expand_plain(Window const& window, bool two_d, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                  int count, Point const* points) {
    expand(renderer, rendition, count, points, window, two_d,
           [](Painter_Base const& base) { return Plain_Painter{base}; });
}

template <class Point, class Window>
void expand_colorized(Window const& window, bool two_d, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                      int count, Point const* points, ZK_RGB32 const* colors, bool single_color) {
    expand(renderer, rendition, count, points, window, two_d, [&](Painter_Base const& base) {
        return Colorized_Painter{base, colors, single_color, count};
    });
}

template <class Point, class Window>
void expand_gouraud(Window const& window, bool two_d, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                    int count, Point const* points, ZK_RGB32 const* colors) {
    if (!colors)
        return;
    expand(renderer, rendition, count, points, window, two_d, [&](Painter_Base const& base) {
        return Gouraud_Painter{base, colors, count, {}};
    });
}

template <class Point, class Window>
void expand_phong(Window const& window, bool two_d, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                  int count, Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                  ZK_Point const* positions) {
    if (!normals)
        return;
    ZK_Material const material = rendition->net()->color->front_material;
    expand(renderer, rendition, count, points, window, two_d, [&](Painter_Base const& base) {
        ZK_Rendition const* shading = base.plain ? base.plain : base.thin;
        return Phong_Painter{base, normals, colors, positions, material, shading, count, {}};
    });
}

} // namespace zorvi::detail
