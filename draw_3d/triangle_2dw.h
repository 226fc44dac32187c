#pragma once

#include <zorvi/core/scratch_array.h>
#include <zorvi/raster/attribute_view.h>

#include <cstdint>

// A triangle of the 3D actions on its way through the w-limit clipper and the plane cutter, and the one place that
// draws what they leave.
namespace zorvi::detail {

template <class Real> struct Triangle_2DW {
    using Point = ZK_Point_Of<Real>;

    Point const* points[3];
    float w[3];
    ZK_RGB32 const* colors[3];
    ZK_Parameter const* parameters[3];
    int width;
    ZK_Vector const* normals[3];

    bool has_parameters() const { return parameters[0] != nullptr; }
    bool has_normals() const { return normals[0] != nullptr; }
    bool has_three_colors() const { return colors[1] != nullptr; }
    bool has_one_color() const { return colors[0] != nullptr && colors[1] == nullptr; }
    // Parameter sets per corner, never negative, for sizing buffers.
    std::ptrdiff_t sets() const { return has_parameters() && width > 0 ? width : 0; }
};

template <class Real> constexpr Space strip_space = std::is_same_v<Real, double> ? Space::d2d : Space::d2;

// Each byte moved from a towards b by t, the difference taken signed. The plane cutter truncates the step before it
// adds it; the w-limit clipper truncates the sum.
enum class Byte_Rounding { step, sum };

template <Byte_Rounding Rounding, class Real> ZK_RGB32 interpolate(ZK_RGB32 const& a, ZK_RGB32 const& b, Real t) {
    // A crossing of corners at infinity has no place on its edge (infinity over infinity); its colour is held to the
    // edge's ends, NaN to the first.
    t = t > 1 ? Real(1) : t >= 0 ? t : Real(0);
    auto const channel = [t](std::uint8_t from, std::uint8_t to) {
        Real const step = static_cast<Real>(int{to} - int{from}) * t;
        if constexpr (Rounding == Byte_Rounding::step)
            return static_cast<std::uint8_t>(int{from} + static_cast<int>(step));
        else
            return static_cast<std::uint8_t>(static_cast<int>(step + static_cast<Real>(from)));
    };
    ZK_RGB32 out;
    out.blue = channel(a.blue, b.blue);
    out.green = channel(a.green, b.green);
    out.red = channel(a.red, b.red);
    out.alpha = channel(a.alpha, b.alpha);
    return out;
}

inline ZK_Vector interpolate(ZK_Vector const& a, ZK_Vector const& b, float t) {
    ZK_Vector n = a + (b - a) * t;
    n.normalize();
    return n;
}

inline void interpolate(ZK_Parameter const* a, ZK_Parameter const* b, std::ptrdiff_t sets, float t, ZK_Parameter* out) {
    for (std::ptrdiff_t k = 0; k < sets; ++k)
        out[k] = {a[k].u + (b[k].u - a[k].u) * t, a[k].v + (b[k].v - a[k].v) * t, a[k].w + (b[k].w - a[k].w) * t};
}

// Draws `count` strip points left of the triangle `kind` through the action of its kind. `colors` holds one colour
// per point when the triangle had three colours; with one, textured and Phong strips get it at every point.
template <class Real>
void draw_2dw_strip(ZK_Renderer_Data const& renderer, ZK_Rendition const* rendition, Triangle_2DW<Real> const& kind,
                    int count, ZK_Point_Of<Real> const* points, ZK_RGB32 const* colors, ZK_Parameter const* parameters,
                    float const* w, ZK_Vector const* normals) {
    constexpr Space space = strip_space<Real>;
    if (kind.has_parameters() || kind.has_normals()) {
        ZK_Scratch_Array<ZK_RGB32, 8> repeated;
        if (kind.has_one_color()) {
            std::fill_n(repeated.reserve(count), count, *kind.colors[0]);
            colors = repeated.data();
        } else if (!kind.has_three_colors()) {
            colors = nullptr;
        }
        if (kind.has_parameters())
            Textured{parameters, kind.width, colors, w, kind.has_normals() ? normals : nullptr}.draw<space>(
                renderer, rendition, count, points);
        else
            Phong_Of<ZK_Point_Of<Real>>{normals, colors, nullptr, nullptr}.template draw<space>(renderer, rendition,
                                                                                                count, points);
    } else if (kind.has_three_colors()) {
        Gouraud{colors}.draw<space>(renderer, rendition, count, points);
    } else if (kind.has_one_color()) {
        Colorized{kind.colors[0], true}.draw<space>(renderer, rendition, count, points);
    } else {
        Plain{}.draw<space>(renderer, rendition, count, points);
    }
}

} // namespace zorvi::detail
