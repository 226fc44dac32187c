#pragma once

#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/shape_engine.h>

#include <type_traits>

// The attributes of a triangle strip, one view for each shading kind. A view borrows the caller's arrays; it knows
// how its attributes follow the points of a strip (`from`), which action of each coordinate kind draws a strip of its
// kind (`draw`), and what a fill shape's engine is given for it (`draw_shape`). The drawing code is written once over
// a view and so serves all five kinds.
namespace zorvi {

// The coordinate kinds of the drawing actions, each with its point type.
enum class Space { d2, d2d, d2i, dc, dci };

template <Space S>
using Space_Point = std::conditional_t<S == Space::d2d, ZK_Point_D,
                                       std::conditional_t<S == Space::d2i || S == Space::dci, ZK_DCI_Point, ZK_Point>>;

namespace detail {

template <Space S>
constexpr ZK_Action_Id pick(ZK_Action_Id d2, ZK_Action_Id d2d, ZK_Action_Id d2i, ZK_Action_Id dc, ZK_Action_Id dci) {
    switch (S) {
    case Space::d2: return d2;
    case Space::d2d: return d2d;
    case Space::d2i: return d2i;
    case Space::dc: return dc;
    case Space::dci: return dci;
    }
    return dci;
}

} // namespace detail

// One colour for the whole strip: the rendition's face colour.
struct Plain {
    constexpr Plain from(int) const { return *this; }

    template <Space S>
    void draw(ZK_Renderer_Data const& renderer, ZK_Rendition const* rendition, int count,
              Space_Point<S> const* points) const {
        using enum ZK_Action_Id;
        renderer.call<detail::pick<S>(draw_2d_polytriangle, draw_2dd_polytriangle, draw_2di_polytriangle,
                                      draw_dc_polytriangle, draw_dci_polytriangle)>(rendition, count, points);
    }

    template <class P>
    void draw_shape(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                    int count, P const* points) const {
        ZK_Shape_Color const mode = ZK_Shape_Color::plain;
        engine.draw_2d_polytriangle(renderer, rendition, count, points, nullptr, mode, nullptr, 1, nullptr, nullptr);
    }
};

// One colour per triangle, or the first for all of them.
struct Colorized {
    ZK_RGB32 const* colors;
    bool single_color = false;

    // The colour of triangle k.
    ZK_RGB32 const& color(int k) const { return single_color ? colors[0] : colors[k]; }
    constexpr Colorized from(int k) const { return single_color ? *this : Colorized{colors + k, false}; }

    template <Space S>
    void draw(ZK_Renderer_Data const& renderer, ZK_Rendition const* rendition, int count,
              Space_Point<S> const* points) const {
        using enum ZK_Action_Id;
        renderer.call<detail::pick<S>(draw_2d_colorized_polytriangle, draw_2dd_colorized_polytriangle,
                                      draw_2di_colorized_polytriangle, draw_dc_colorized_polytriangle,
                                      draw_dci_colorized_polytriangle)>(rendition, count, points, colors, single_color);
    }

    template <class P>
    void draw_shape(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                    int count, P const* points) const {
        ZK_Shape_Color const mode = single_color ? ZK_Shape_Color::single : ZK_Shape_Color::per_item;
        engine.draw_2d_polytriangle(renderer, rendition, count, points, colors, mode, nullptr, 1, nullptr, nullptr);
    }

    // The first triangle, in its colour.
};

// One colour per point, interpolated across each triangle.
struct Gouraud {
    ZK_RGB32 const* colors;

    constexpr Gouraud from(int k) const { return {colors + k}; }

    template <Space S>
    void draw(ZK_Renderer_Data const& renderer, ZK_Rendition const* rendition, int count,
              Space_Point<S> const* points) const {
        using enum ZK_Action_Id;
        renderer.call<detail::pick<S>(draw_2d_gouraud_polytriangle, draw_2dd_gouraud_polytriangle,
                                      draw_2di_gouraud_polytriangle, draw_dc_gouraud_polytriangle,
                                      draw_dci_gouraud_polytriangle)>(rendition, count, points, colors);
    }

    template <class P>
    void draw_shape(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                    int count, P const* points) const {
        ZK_Shape_Color const mode = ZK_Shape_Color::per_vertex;
        engine.draw_2d_polytriangle(renderer, rendition, count, points, colors, mode, nullptr, 1, nullptr, nullptr);
    }
};

// A normal per point, and optionally colours, positions (in the precision of the points, single for integer
// points) and w values per point, for shading per pixel.
template <class Position = ZK_Point> struct Phong_Of {
    ZK_Vector const* normals;
    ZK_RGB32 const* colors = nullptr;
    Position const* positions = nullptr;
    float const* w = nullptr;

    constexpr Phong_Of from(int k) const {
        return {normals + k, colors ? colors + k : nullptr, positions ? positions + k : nullptr, w ? w + k : nullptr};
    }

    template <Space S>
    void draw(ZK_Renderer_Data const& renderer, ZK_Rendition const* rendition, int count,
              Space_Point<S> const* points) const {
        using enum ZK_Action_Id;
        renderer
            .call<detail::pick<S>(draw_2d_phong_polytriangle, draw_2dd_phong_polytriangle, draw_2di_phong_polytriangle,
                                  draw_dc_phong_polytriangle, draw_dci_phong_polytriangle)>(
                rendition, count, points, normals, colors, positions, w);
    }

    template <class P>
    void draw_shape(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                    int count, P const* points) const {
        ZK_Shape_Color const mode = ZK_Shape_Color::with_normals;
        engine.draw_2d_polytriangle(renderer, rendition, count, points, colors, mode, nullptr, 0, w, normals);
    }

    // Positions and w values do not survive the cut: the pieces are shaded from their normals and colours.
};

using Phong = Phong_Of<ZK_Point>;
using Phong_D = Phong_Of<ZK_Point_D>;

// `width` texture parameter sets per point, with optional colours, w values and normals per point.
struct Textured {
    ZK_Parameter const* parameters;
    int width = 1;
    ZK_RGB32 const* colors = nullptr;
    float const* w = nullptr;
    ZK_Vector const* normals = nullptr;

    constexpr Textured from(int k) const {
        return {parameters + static_cast<std::ptrdiff_t>(k) * width, width, colors ? colors + k : nullptr,
                w ? w + k : nullptr, normals ? normals + k : nullptr};
    }

    template <Space S>
    void draw(ZK_Renderer_Data const& renderer, ZK_Rendition const* rendition, int count,
              Space_Point<S> const* points) const {
        using enum ZK_Action_Id;
        renderer.call<detail::pick<S>(draw_2d_textured_polytriangle, draw_2dd_textured_polytriangle,
                                      draw_2di_textured_polytriangle, draw_dc_textured_polytriangle,
                                      draw_dci_textured_polytriangle)>(rendition, count, points, colors, parameters,
                                                                       width, w, normals);
    }

    template <class P>
    void draw_shape(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                    int count, P const* points, ZK_Shape_Color mode = ZK_Shape_Color::per_vertex) const {
        engine.draw_2d_polytriangle(renderer, rendition, count, points, colors, mode, parameters, width, w, normals);
    }

    // Without w values every w counts as 1.
};

} // namespace zorvi
