/*
 * Clips one triangle against the rendition's w limit and passes what is left on to be drawn or cut
 * by planes. The public functions pack their arguments into a Triangle_2DW and go straight to
 * clip_at_w_limit or through clip_or_cut, which looks at the clip codes first. A W_Limit_Clipper
 * then fills its arrays with a strip; without planes the strip is drawn in one call, with planes
 * its triangles go one at a time to the plane cutter. The code depends on corners above the limit
 * arriving already divided by w and the others undivided.
 */
#include "draw_3d/triangle_2dw.h"

#include <zorvi/draw_3d/triangle_clip.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/rendition.h>

// Cuts a triangle where w reaches the w limit h. The corners are ordered by w, P0 the largest; the part in front is
// the triangle P0 H01 H02 when only P0 lies in front, else the quadrilateral P0 P1 H02 H12, where Hij is the point
// of edge Pi Pj at which w is h:
//
//        P0 ______ P1               w > h
//          \      /
//       H02 \____/ H12              w = h
//            \  /
//             P2                    w < h
//
// A new point is found in homogeneous space, between the corner in front times its w and the undivided corner behind,
// and then divided by h.

namespace zorvi::detail {
namespace {

template <class Real> struct Ordered {
    int index[3]; // argument corners in the order P0, P1, P2
};

// Largest w first. The order may turn the triangle over.
Ordered<float> order(float const* w, float) {
    // Ties need no case of their own, since a failed comparison falls through to an order that
    // still holds: w = (2, 5, 3) gives 1 2 0, and so do three equal values.
    float const w1 = w[0], w2 = w[1], w3 = w[2];
    if (w1 > w2) {
        if (w2 > w3)
            return {{0, 1, 2}};
        return w1 > w3 ? Ordered<float>{{0, 2, 1}} : Ordered<float>{{2, 0, 1}};
    }
    if (w3 > w2)
        return {{2, 1, 0}};
    return w1 > w3 ? Ordered<float>{{1, 0, 2}} : Ordered<float>{{1, 2, 0}};
}

// Keeps a reference to the triangle, which must outlive it. Slot k of the arrays belongs to strip
// corner k and is filled by clip(); colours, normals and parameters are written just when the
// triangle has them.
template <class Real> class W_Limit_Clipper {
public:
    using Point = ZK_Point_Of<Real>;

    W_Limit_Clipper(ZK_Rendition const* rendition, Triangle_2DW<Real> const& triangle, bool cut_follows)
        : kind(triangle), h(static_cast<float>((*rendition)->transform->scaled_w_limit)),
          flat_depth(!cut_follows || (*rendition)->transform->depth_buffer), parameters(4 * triangle.sets()) {}

    // Writes the strip of the part in front and gives its count, 3 or 4; 0 when no corner lies in front.
    int clip() {
        Ordered<Real> const o = ordered();
        int const a = o.index[0], b = o.index[1], c = o.index[2];
        // Negating >= instead of testing < also sends a NaN w to the empty result. With ordinary
        // numbers P0 is enough to test, because ordered() puts a corner in front first if there is
        // one.
        if (!(kind.w[a] >= h))
            return 0;
        // P2 is not tested. The triangle must have a corner below the limit, or a crossing could
        // be extrapolated past the end of its edge.
        bool const quadrilateral = kind.w[b] >= h;
        take_corner(a, 0);
        if (quadrilateral) {
            // Strip order, not outline order: the triangles are slots 0 1 2 and 1 2 3, so H02
            // comes before H12. Swapped, the two triangles would overlap and leave part of the
            // piece uncovered.
            take_corner(b, 1);
            take_crossing(a, c, 2);
            take_crossing(b, c, 3);
            return 4;
        }
        // With P0 exactly at the limit s is 0, and both new points fall on P0 in x and y: a
        // triangle without area, still counted as 3.
        take_crossing(a, b, 1);
        take_crossing(a, c, 2);
        return 3;
    }

    Triangle_2DW<Real> const& kind;
    float const h;
    // Interpolated z is kept when planes are given and the transform has no depth_buffer. Corners
    // taken over whole keep their own z either way.
    bool const flat_depth; // the new points lie at depth 0
    Point points[4];
    float w[4];
    ZK_RGB32 colors[4];
    ZK_Vector normals[4];
    ZK_Scratch_Array<ZK_Parameter, 32> parameters;

    // The strip's corner k as a triangle of its own, for the plane cutter.
    ZK_RGB32 const* color_of(int k) const {
        return kind.has_three_colors() ? &colors[k] : kind.has_one_color() ? kind.colors[0] : nullptr;
    }
    ZK_Parameter const* parameters_of(int k) const {
        return kind.has_parameters() ? &parameters[k * kind.sets()] : nullptr;
    }
    ZK_Vector const* normal_of(int k) const { return kind.has_normals() ? &normals[k] : nullptr; }

private:
    Ordered<Real> ordered() const {
        if constexpr (std::is_same_v<Real, float>) {
            return order(kind.w, Real{});
        } else {
            // A rotation, which keeps the winding: P0 at or above the limit, P2 below it.
            float const w1 = kind.w[0], w2 = kind.w[1], w3 = kind.w[2];
            // P0 is a corner in front, not necessarily the one with the largest w. With h = 1 and
            // w = (5, 0.1, 4) the order is 2 0 1, so P0 has 4, P1 has 5 and P2 has 0.1.
            if (w1 >= h)
                return w3 < h ? Ordered<Real>{{0, 1, 2}} : Ordered<Real>{{2, 0, 1}};
            return w2 >= h ? Ordered<Real>{{1, 2, 0}} : Ordered<Real>{{2, 0, 1}};
        }
    }

    // A corner in front, divided by its w. One that lies exactly at the limit was left undivided.
    Point projected(int i) const {
        Point const& p = *kind.points[i];
        if (kind.w[i] > h)
            return p;
        Real const inverse = Real(1) / static_cast<Real>(kind.w[i]);
        return {p.x * inverse, p.y * inverse, p.z * inverse};
    }

    void take_corner(int i, int k) {
        points[k] = projected(i);
        w[k] = kind.w[i];
        if (kind.has_three_colors())
            colors[k] = *kind.colors[i];
        if (kind.has_normals())
            normals[k] = *kind.normals[i];
        if (kind.has_parameters())
            std::copy_n(kind.parameters[i], kind.sets(), &parameters[k * kind.sets()]);
    }

    // The point at the limit on the edge from corner x in front to corner y.
    void take_crossing(int x, int y, int k) {
        // Example: h = 0.5, w_x = 2 and w_y = -1 give s = (0.5 - 2) / (-1 - 2) = 0.5. With from.x
        // = 3 and to.x = 2 the undivided x goes from 2 * 3 = 6 to 2, is 4 at the limit, and ends
        // as 4 / 0.5 = 8.
        float const w_x = kind.w[x];
        float const w_y = kind.w[y];
        float const s = w_y == w_x ? 0.0F : (h - w_x) / (w_y - w_x);
        Real const s_real = static_cast<Real>(s);
        Real const inverse_h = Real(1) / static_cast<Real>(h);
        Point const from = projected(x);
        // Corner y is read as stored, undivided. Dividing by its w, which may be near 0 or
        // negative, would throw the point far off or mirror it.
        Point const& to = *kind.points[y];
        Real const wx = static_cast<Real>(w_x);
        auto const along = [&](Real f, Real t) { return (wx * f + (t - wx * f) * s_real) * inverse_h; };
        points[k] = {along(from.x, to.x), along(from.y, to.y), flat_depth ? Real(0) : along(from.z, to.z)};
        w[k] = h;
        // The attributes use the same s with no division, because s measures the undivided edge,
        // along which they vary evenly. A fraction taken on the projected edge would shift them.
        if (kind.has_three_colors())
            colors[k] = interpolate<Byte_Rounding::sum>(*kind.colors[x], *kind.colors[y], s_real);
        if (kind.has_normals())
            normals[k] = interpolate(*kind.normals[x], *kind.normals[y], s);
        if (kind.has_parameters())
            interpolate(kind.parameters[x], kind.parameters[y], kind.sets(), s, &parameters[k * kind.sets()]);
    }
};

template <class Real>
void cut_corners(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Cutting_Plane_Set const* planes,
                 W_Limit_Clipper<Real> const& clipped, int a, int b, int c);

template <class Real>
void clip_at_w_limit(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                     ZK_Cutting_Plane_Set const* planes, Triangle_2DW<Real> const& triangle) {
    W_Limit_Clipper<Real> clipper(rendition, triangle, planes != nullptr);
    int const count = clipper.clip();
    if (count == 0)
        return;
    if (!planes) {
        draw_2dw_strip(*renderer, rendition, triangle, count, clipper.points, clipper.colors,
                       triangle.has_parameters() ? clipper.parameters.data() : nullptr, clipper.w, clipper.normals);
        return;
    }
    cut_corners(renderer, rendition, planes, clipper, 0, 1, 2);
    if (count == 4)
        cut_corners(renderer, rendition, planes, clipper, 1, 2, 3);
}

template <class Real>
void cut_corners(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Cutting_Plane_Set const* planes,
                 W_Limit_Clipper<Real> const& clipped, int a, int b, int c) {
    // Float coordinates resolve about 1e-7 of their value, so the double tolerance would vanish in
    // their rounding.
    constexpr Real tolerance = std::is_same_v<Real, float> ? Real(1e-6F) : Real(1e-12F);
    ZR_Cut_2DW_Triangle_With_Tolerance(
        renderer, rendition, planes, &clipped.points[a], &clipped.points[b], &clipped.points[c], clipped.w[a],
        clipped.w[b], clipped.w[c], clipped.color_of(a), clipped.color_of(b), clipped.color_of(c),
        clipped.parameters_of(a), clipped.parameters_of(b), clipped.parameters_of(c), clipped.kind.width,
        clipped.normal_of(a), clipped.normal_of(b), clipped.normal_of(c), tolerance);
}

template <class Real>
void clip_or_cut(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int codes,
                 ZK_Cutting_Plane_Set const* planes, Triangle_2DW<Real> const& triangle) {
    // The limit comes first because a corner behind it is still undivided, while the cutter below
    // gets the points as they stand. clip_at_w_limit applies the planes itself. With neither the
    // bit nor planes, nothing is drawn here.
    if ((codes & ZK_Clip::behind_eye) != 0)
        clip_at_w_limit(renderer, rendition, planes, triangle);
    else if (planes)
        ZR_Cut_2DW_Triangle(renderer, rendition, planes, triangle.points[0], triangle.points[1], triangle.points[2],
                            triangle.w[0], triangle.w[1], triangle.w[2], triangle.colors[0], triangle.colors[1],
                            triangle.colors[2], triangle.parameters[0], triangle.parameters[1], triangle.parameters[2],
                            triangle.width, triangle.normals[0], triangle.normals[1], triangle.normals[2]);
}

} // namespace
} // namespace zorvi::detail

// Clips without looking at any clip codes, so the caller must already know that the triangle
// reaches the limit.
void ZR_Draw_Clipped_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1,
                                  ZK_Point const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                  ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                  ZK_Parameter const* t1, ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                  ZK_Vector const* n1, ZK_Vector const* n2) {
    // The packed triangle is a temporary that lives until the call returns, long enough for the
    // clipper's reference to it.
    zorvi::detail::clip_at_w_limit<float>(
        renderer, rendition, planes, {{p0, p1, p2}, {w0, w1, w2}, {c0, c1, c2}, {t0, t1, t2}, width, {n0, n1, n2}});
}

// Double precision covers the points; w stays float. The corners are rotated here, not sorted as
// in the float overload.
void ZR_Draw_Clipped_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0, ZK_Point_D const* p1,
                                  ZK_Point_D const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                  ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                  ZK_Parameter const* t1, ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                  ZK_Vector const* n1, ZK_Vector const* n2) {
    zorvi::detail::clip_at_w_limit<double>(
        renderer, rendition, planes, {{p0, p1, p2}, {w0, w1, w2}, {c0, c1, c2}, {t0, t1, t2}, width, {n0, n1, n2}});
}

void ZR_Clip_Or_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int codes,
                                 ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1,
                                 ZK_Point const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                 ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0, ZK_Parameter const* t1,
                                 ZK_Parameter const* t2, int width, ZK_Vector const* n0, ZK_Vector const* n1,
                                 ZK_Vector const* n2) {
    zorvi::detail::clip_or_cut<float>(renderer, rendition, codes, planes,
                                      {{p0, p1, p2}, {w0, w1, w2}, {c0, c1, c2}, {t0, t1, t2}, width, {n0, n1, n2}});
}

void ZR_Clip_Or_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int codes,
                                 ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0, ZK_Point_D const* p1,
                                 ZK_Point_D const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                 ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0, ZK_Parameter const* t1,
                                 ZK_Parameter const* t2, int width, ZK_Vector const* n0, ZK_Vector const* n1,
                                 ZK_Vector const* n2) {
    zorvi::detail::clip_or_cut<double>(renderer, rendition, codes, planes,
                                       {{p0, p1, p2}, {w0, w1, w2}, {c0, c1, c2}, {t0, t1, t2}, width, {n0, n1, n2}});
}

// The empty braces leave the colour, parameter and normal pointers null, so the corners carry
// position and w alone.
void ZR_Clip_Or_Cut_2DW_Plain_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int codes,
                                       ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1,
                                       ZK_Point const* p2, float w0, float w1, float w2) {
    zorvi::detail::clip_or_cut<float>(renderer, rendition, codes, planes, {{p0, p1, p2}, {w0, w1, w2}, {}, {}, 1, {}});
}

void ZR_Clip_Or_Cut_2DW_Plain_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int codes,
                                       ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0, ZK_Point_D const* p1,
                                       ZK_Point_D const* p2, float w0, float w1, float w2) {
    zorvi::detail::clip_or_cut<double>(renderer, rendition, codes, planes, {{p0, p1, p2}, {w0, w1, w2}, {}, {}, 1, {}});
}
