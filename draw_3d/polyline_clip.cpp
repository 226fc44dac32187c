/*
 * Clips projected lines in two separate ways and tests single points against cutting planes. For a
 * polyline, `cut_polyline` takes the segments in order, `surviving` finds the stretch that all
 * planes leave, and `Cut_Line::piece` draws it as a two-point line with its attributes
 * interpolated to the new ends. The other clip, `clip_end`, moves one end of a line to the w limit
 * and draws nothing. Plane values of zero or more mean removed, except that a segment starting on
 * the kept side may end exactly on a plane.
 */
#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_3d/polyline_clip.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/cutting_plane.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <algorithm>
#include <cstdint>
#include <limits>

// Each segment keeps the stretch [v_in, v_out] of itself that every plane leaves: a plane that removes its start
// moves v_in up to the crossing, one that removes its end moves v_out down to it.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

// The same bound serves both precisions: the double form widens the float value.
template <class Real> Real parallel_tolerance() { return static_cast<Real>(1e-6F); }

// The difference is signed, so falling channels work: 200 to 100 at t = 0.25 gives 175. The clamp
// matters when t lies outside [0, 1]: 100 to 200 at t = 2 gives 300, which becomes 255 instead of
// wrapping.
template <class Real> std::uint8_t byte_at(std::uint8_t from, std::uint8_t to, Real t) {
    Real const value = static_cast<Real>(static_cast<int>(to) - static_cast<int>(from)) * t + static_cast<Real>(from);
    return static_cast<std::uint8_t>(std::clamp(to_int(value), 0, 255));
}

template <class Real> ZK_RGB32 color_at(ZK_RGB32 const& c0, ZK_RGB32 const& c1, Real t) {
    ZK_RGB32 c;
    c.blue = byte_at(c0.blue, c1.blue, t);
    c.green = byte_at(c0.green, c1.green, t);
    c.red = byte_at(c0.red, c1.red, t);
    c.alpha = byte_at(c0.alpha, c1.alpha, t);
    return c;
}

template <class Real>
Real clip_end(ZK_Rendition const& rendition, ZK_Point_Of<Real> const& p0, ZK_Point_Of<Real> const& p1, float w0,
              float w1, ZK_Point_Of<Real>& out, ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32* out_color) {
    // Interpolates to the place where w equals the limit h and returns the fraction of the way
    // from p0. The formula multiplies p0 by w0 but uses p1 as it stands, so p0 must already be
    // divided by its w and p1 must not be.
    ZK_Net_Data const& net = *rendition.net();
    auto const h = static_cast<float>(net.transform->scaled_w_limit);
    // Equal w values would divide by zero, so the fraction is 0 then.
    float const t = w1 == w0 ? 0.0F : (h - w0) / (w1 - w0);
    auto const wide_w0 = static_cast<Real>(w0);
    auto const wide_t = static_cast<Real>(t);
    Real const inverse_h = Real(1) / static_cast<Real>(h);
    auto const along = [&](Real from, Real to) {
        // With w0 = 3, w1 = 1 and h = 2, t is 0.5; x values of 10 and 4 give (30 + (4 - 30) * 0.5)
        // / 2 = 8.5.
        return (wide_w0 * from + (to - wide_w0 * from) * wide_t) * inverse_h;
    };
    // Depth 0 at the limit suits a depth buffer; cutting planes without one need the true depth.
    bool const flat = !net.misc->cutting_planes || net.transform->depth_buffer;
    ZK_Point_Of<Real> const result{along(p0.x, p1.x), along(p0.y, p1.y), flat ? Real(0) : along(p0.z, p1.z)};
    // A color is written only if both end colors and the destination are given.
    if (out_color && c0 && c1)
        *out_color = color_at(*c0, *c1, wide_t);
    // Written after all three coordinates are computed, so `out` may be the same object as p0 or
    // p1.
    out = result;
    return wide_t;
}

// Where the planes leave a segment; false when they leave nothing.
template <class Real>
bool surviving(ZK_Cutting_Plane_Set const& planes, ZK_Point_Of<Real> const& p0, ZK_Point_Of<Real> const& p1, Real& v_in,
               Real& v_out) {
    // Set before any test, since the caller passes both in uninitialized.
    v_in = 0;
    v_out = 1;
    for (ZK_Cutting_Plane const& plane : planes->planes) {
        ZK_Plane_Of<Real> const screen = precision_cast<Real>(plane->screen_plane);
        Real const e = screen.value_at(p0);
        Real const d = screen.value_at(p1);
        // The change in plane value from p0 to p1, so value e + den * v reaches zero at v = -e /
        // den.
        Real const den = screen.a * (p1.x - p0.x) + screen.b * (p1.y - p0.y) + screen.c * (p1.z - p0.z);
        bool const parallel = std::abs(den) <= parallel_tolerance<Real>();
        // The start is removed. With e = 1 and d = -3, den is -4 and v_in rises to 0.25. If the
        // end is removed too, or the values differ too little to divide by, the whole segment
        // goes.
        if (e >= 0) {
            if (d >= 0 || parallel)
                return false;
            // The maximum keeps the tightest start over all planes, as the minimum below does for
            // the end.
            v_in = std::max(v_in, -e / den);
        } else if (d > 0) {
            if (parallel)
                return false;
            v_out = std::min(v_out, -e / den);
        }
    }
    // Two planes can leave stretches that do not meet, such as [0.25, 1] and [0, 0.2], and then
    // nothing remains.
    return v_in <= v_out;
}

template <class Real> ZK_Point_Of<Real> point_at(ZK_Point_Of<Real> const& a, ZK_Point_Of<Real> const& b, Real v) {
    return {a.x + (b.x - a.x) * v, a.y + (b.y - a.y) * v, a.z + (b.z - a.z) * v};
}

ZK_Vector normal_at(ZK_Vector const& a, ZK_Vector const& b, float v) {
    ZK_Vector n{a.x + (b.x - a.x) * v, a.y + (b.y - a.y) * v, a.z + (b.z - a.z) * v};
    // Interpolation shortens the vector: halfway between (1, 0, 0) and (0, 1, 0) its length is
    // about 0.71.
    n.normalize();
    return n;
}

// The arrays of one polyline, and where segment i's values come from.
template <class Real> struct Cut_Line {
    ZK_Renderer_Data const& renderer;
    ZK_Rendition const* rendition;
    ZK_Point_Of<Real> const* points;
    ZK_RGB32 const* colors;
    bool single_color;
    ZK_Parameter const* parameters;
    int width;
    float const* w;
    ZK_Vector const* normals;

    static constexpr bool is_float = std::is_same_v<Real, float>;

    // Picks one action by what the line carries, in this order: parameters, normals, a single
    // color per segment, colors per point, nothing. Colors or normals that accompany a higher
    // choice are passed along with it.
    void piece(int i, Real v_in, Real v_out) const {
        ZK_Point_Of<Real> const ends[2] = {point_at(points[i], points[i + 1], v_in),
                                           point_at(points[i], points[i + 1], v_out)};
        ZK_RGB32 pair[2];
        ZK_RGB32 const* pair_or_null = nullptr;
        if (colors && single_color) {
            // In this mode segment i takes its color from entry i, and both ends get it.
            pair[0] = pair[1] = colors[i];
            pair_or_null = pair;
        } else if (colors) {
            pair[0] = color_at(colors[i], colors[i + 1], v_in);
            pair[1] = color_at(colors[i], colors[i + 1], v_out);
            pair_or_null = pair;
        }
        ZK_Vector normal_pair[2];
        if (normals) {
            normal_pair[0] = normal_at(normals[i], normals[i + 1], static_cast<float>(v_in));
            normal_pair[1] = normal_at(normals[i], normals[i + 1], static_cast<float>(v_out));
        }
        // Discarded for double, whose ends do not fit the ZK_Point pointer that `textured` takes.
        if constexpr (is_float) {
            if (parameters) {
                textured(i, ends, pair_or_null, v_in, v_out, normals ? normal_pair : nullptr);
                return;
            }
        }
        if (normals) {
            if constexpr (is_float) {
                renderer.call<Id::draw_2d_phong_polyline>(rendition, 2, ends, normal_pair, pair_or_null, nullptr,
                                                          nullptr);
            } else {
                // The double form draws phong lines through the integer action, so its ends are
                // rounded first.
                ZK_DCI_Point rounded[2];
                ZR_Round_Points_D_To_DCI(ends, 2, rounded);
                renderer.call<Id::draw_2di_phong_polyline>(rendition, 2, rounded, normal_pair, pair_or_null, nullptr,
                                                           nullptr);
            }
        } else if (colors && single_color) {
            if constexpr (is_float)
                renderer.call<Id::draw_2d_colorized_polyline>(rendition, 2, ends, colors + i, true);
            else
                renderer.call<Id::draw_2dd_colorized_polyline>(rendition, 2, ends, colors + i, true);
        } else if (colors) {
            if constexpr (is_float)
                renderer.call<Id::draw_2d_gouraud_polyline>(rendition, 2, ends, pair);
            else
                renderer.call<Id::draw_2dd_gouraud_polyline>(rendition, 2, ends, pair);
        } else {
            if constexpr (is_float)
                renderer.call<Id::draw_2d_polyline>(rendition, 2, ends);
            else
                renderer.call<Id::draw_2dd_polyline>(rendition, 2, ends);
        }
    }

    // Texture parameters interpolate divided by w when the rendition asks for it and the w values are given.
    float parameter_v(int i, float v) const {
        if (!w || (rendition->net()->misc->perspective_flags & ZK_Perspective_Flags::parameters) == 0)
            return v;
        // With b = 3, v = 0.5 becomes 0.5 / (-1 + 3) = 0.25, while v = 0 and v = 1 stay where they
        // are.
        float const b = w[i + 1] / w[i];
        return v / ((1 - b) * v + b);
    }

    void textured(int i, ZK_Point const* ends, ZK_RGB32 const* pair, float v_in, float v_out,
                  ZK_Vector const* normal_pair) const {
        int const n = std::max(width, 0);
        std::int64_t const size = std::min<std::int64_t>(2 * std::int64_t{n}, std::numeric_limits<int>::max());
        ZK_Scratch_Array<ZK_Parameter, 16> both(size);
        // The product is formed in 64 bits because it can pass the int range: 50000 * 50000 is
        // 2500000000.
        ZK_Parameter const* from = parameters + std::int64_t{i} * n;
        ZK_Parameter const* to = from + n;
        for (int end = 0; end < 2; ++end) {
            float const v = parameter_v(i, end == 0 ? v_in : v_out);
            for (int k = 0; k < n; ++k)
                both[end * n + k] = {from[k].u + (to[k].u - from[k].u) * v, from[k].v + (to[k].v - from[k].v) * v,
                                     from[k].w + (to[k].w - from[k].w) * v};
        }
        // The parameters are already stepped to the new ends, and w goes as null.
        renderer.call<Id::draw_2d_textured_polyline>(rendition, 2, ends, pair, both.data(), n, nullptr, normal_pair);
    }
};

// Draws nothing for a null set, unlike the triangle cutter, so an uncut line must be drawn by
// other means. A set that exists but holds no planes lets each segment through whole.
template <class Real> void cut_polyline(Cut_Line<Real> const& line, ZK_Cutting_Plane_Set const& planes, int count) {
    if (count < 2 || !planes)
        return;
    for (int i = 0; i + 1 < count; ++i) {
        Real v_in, v_out;
        if (surviving(planes, line.points[i], line.points[i + 1], v_in, v_out))
            line.piece(i, v_in, v_out);
    }
}

} // namespace

// `out` must not be null, while the color pointers may be.
float ZR_Clip_2DW_End_At_W_Limit(ZK_Renderer_Data const*, ZK_Rendition const* rendition, ZK_Point const* p0,
                                 ZK_Point const* p1, float w0, float w1, ZK_Point* out, ZK_RGB32 const* c0,
                                 ZK_RGB32 const* c1, ZK_RGB32* out_color) {
    return clip_end(*rendition, *p0, *p1, w0, w1, *out, c0, c1, out_color);
}

double ZR_Clip_2DW_End_At_W_Limit(ZK_Renderer_Data const*, ZK_Rendition const* rendition, ZK_Point_D const* p0,
                                  ZK_Point_D const* p1, float w0, float w1, ZK_Point_D* out, ZK_RGB32 const* c0,
                                  ZK_RGB32 const* c1, ZK_RGB32* out_color) {
    return clip_end(*rendition, *p0, *p1, w0, w1, *out, c0, c1, out_color);
}

void ZR_Cut_2DW_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                         ZK_Cutting_Plane_Set const& planes, int count, ZK_Point const* points, ZK_RGB32 const* colors,
                         bool single_color, ZK_Parameter const* parameters, int parameter_width, float const* w,
                         ZK_Vector const* normals) {
    cut_polyline(
        Cut_Line<float>{*renderer, rendition, points, colors, single_color, parameters, parameter_width, w, normals},
        planes, count);
}

// The double form passes on no parameters or w, so a textured line is drawn by its normals or
// colors alone.
void ZR_Cut_2DW_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                         ZK_Cutting_Plane_Set const& planes, int count, ZK_Point_D const* points,
                         ZK_RGB32 const* colors, bool single_color, ZK_Parameter const*, int, float const*,
                         ZK_Vector const* normals) {
    cut_polyline(Cut_Line<double>{*renderer, rendition, points, colors, single_color, nullptr, 0, nullptr, normals},
                 planes, count);
}

// A point exactly on a plane counts as cut, with no tolerance; without planes no point is cut.
bool ZR_Is_2DW_Point_Cut(ZK_Point const* point, ZK_Cutting_Plane_Set const* planes) {
    if (!planes || !*planes)
        return false;
    for (ZK_Cutting_Plane const& plane : (*planes)->planes)
        if (plane->screen_plane.value_at(*point) >= 0)
            return true;
    return false;
}
