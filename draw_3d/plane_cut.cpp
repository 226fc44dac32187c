/*
 * Takes one projected triangle with optional colors, normals and texture parameters and sends what
 * the cutting planes leave of it to `draw_2dw_strip`. The public functions gather their loose
 * arguments into a Triangle_2DW and choose the precision; `cut_triangle` then loads a
 * Plane_Cutter, calls `cut` once per plane and finishes with `draw`. Two polygon buffers swap
 * roles after each pass, and `draw` builds its strip in the one left free. The side of a plane
 * where its value is negative is the one that stays.
 */
#include "draw_3d/triangle_2dw.h"

#include <zorvi/draw_3d/triangle_clip.h>
#include <zorvi/render/rendition.h>

#include <cmath>

// Cuts a projected triangle by every cutting plane in turn, one pass of the polygon against each plane, carrying the
// attributes to the new corners. The result is convex and goes on as one strip that zigzags across it.

namespace zorvi::detail {
namespace {

// Where a corner lies by its plane value: `in` below -tolerance, `out` above tolerance, `on` in
// the band between, limits included. With a tolerance of 0.5, the values -1, 0.5 and 2 are in, on
// and out.
enum class Side { in, on, out };

// The polygon of one pass: its corners with what they carry.
template <class Real> struct Polygon_2DW {
    ZK_Scratch_Array<ZK_Point_Of<Real>> points;
    ZK_Scratch_Array<ZK_RGB32> colors;
    ZK_Scratch_Array<ZK_Vector> normals;
    // Filled only along with parameters, because w serves here to step them and to accompany them
    // to the strip.
    ZK_Scratch_Array<float> w;
    // Corner i owns the `sets` entries that start at i * sets; with two sets, corner 3 has entries
    // 6 and 7.
    ZK_Scratch_Array<ZK_Parameter, 512> parameters;
    int count = 0;

    // Room for `n` corners, keeping none.
    void reserve(int n, std::ptrdiff_t sets, bool has_colors, bool has_normals) {
        points.reserve(n);
        if (has_colors)
            colors.reserve(n);
        if (has_normals)
            normals.reserve(n);
        if (sets > 0) {
            w.reserve(n);
            parameters.reserve(n * sets);
        }
    }
};

template <class Real> class Plane_Cutter {
public:
    Plane_Cutter(ZK_Rendition const* rendition, Triangle_2DW<Real> const& triangle)
        : kind(triangle), sets(triangle.sets()), colors(triangle.has_three_colors()), normals(triangle.has_normals()),
          perspective(((*rendition)->misc->perspective_flags & ZK_Perspective_Flags::parameters) != 0) {
        // The corners are copied into the first buffer, so the passes never write to the caller's
        // arrays.
        Polygon_2DW<Real>& first = polygons[0];
        first.reserve(3, sets, colors, normals);
        for (int i = 0; i < 3; ++i) {
            first.points[i] = *triangle.points[i];
            if (colors)
                first.colors[i] = *triangle.colors[i];
            if (normals)
                first.normals[i] = *triangle.normals[i];
            if (sets > 0) {
                first.w[i] = triangle.w[i];
                std::copy_n(triangle.parameters[i], sets, &first.parameters[i * sets]);
            }
        }
        first.count = 3;
    }

    // One pass; false when nothing is left.
    bool cut(ZK_Plane const& screen_plane, Real tolerance) {
        ZK_Plane_Of<Real> const plane = precision_cast<Real>(screen_plane);
        Polygon_2DW<Real> const& in = polygons[current];
        // Must be the other buffer: `in` is read to the end of the pass while this one fills.
        Polygon_2DW<Real>& out = polygons[1 - current];
        // A corner on the plane between two kept ones is taken twice, so a pass can at most double the count.
        out.reserve(2 * in.count, sets, colors, normals);
        out.count = 0;
        // Starting from the last corner handles the closing edge first. This needs at least one
        // corner, which holds because the polygon starts with three and `cut_triangle` stops at
        // the first pass that leaves none.
        int previous = in.count - 1;
        Real v_previous = plane.value_at(in.points[previous]);
        // Each step treats the edge from `previous` to k. For corner values -1, -1, 1 the edge 2-0
        // adds a crossing and corner 0, the edge 0-1 adds corner 1, and the edge 1-2 adds a
        // crossing, which makes four corners.
        for (int k = 0; k < in.count; ++k) {
            Real const v = plane.value_at(in.points[k]);
            Side const from = side(v_previous, tolerance);
            Side const to = side(v, tolerance);
            if (from == Side::in) {
                if (to == Side::out)
                    add_crossing(in, previous, k, v_previous, v, out);
                else
                    add_copy(in, k, out);
            } else if (from == Side::on) {
                // A corner on the plane is added by the edge that reaches it from inside. If it
                // was reached from outside or along the plane it has not been added yet, so the
                // edge that goes inward adds it here. A triangle that merely touches the plane,
                // such as on, out, out, adds nothing and vanishes.
                if (to == Side::in) {
                    add_copy(in, previous, out);
                    add_copy(in, k, out);
                }
            } else if (to == Side::in) {
                // The crossing goes before the corner to keep the order around the polygon.
                add_crossing(in, previous, k, v_previous, v, out);
                add_copy(in, k, out);
            }
            previous = k;
            v_previous = v;
        }
        current = 1 - current;
        return out.count > 0;
    }

    // The polygon as a strip 0, 1, n-1, 2, n-2, ..., written into the free half and drawn.
    void draw(ZK_Renderer_Data const& renderer, ZK_Rendition const* rendition) {
        Polygon_2DW<Real> const& polygon = polygons[current];
        Polygon_2DW<Real>& strip = polygons[1 - current];
        int const n = polygon.count;
        strip.reserve(n, sets, colors, normals);
        for (int k = 0; k < n; ++k) {
            // For n = 5 the sources are 0, 1, 4, 2, 3, which gives the triangles 0-1-4, 1-4-2 and
            // 4-2-3. Each corner is used once, and the strip covers the whole polygon because it
            // is convex.
            int const source = k < 2 ? k : k % 2 == 0 ? n - k / 2 : k / 2 + 1;
            copy_corner(polygon, source, strip, k);
        }
        // Attributes that the triangle lacks go as null, and the original triangle goes along as
        // `kind`.
        draw_2dw_strip(renderer, rendition, kind, n, strip.points.data(), colors ? strip.colors.data() : nullptr,
                       sets > 0 ? strip.parameters.data() : nullptr, sets > 0 ? strip.w.data() : nullptr,
                       normals ? strip.normals.data() : nullptr);
    }

private:
    static Side side(Real v, Real tolerance) {
        return v > tolerance ? Side::out : v < -tolerance ? Side::in : Side::on;
    }

    void copy_corner(Polygon_2DW<Real> const& from, int i, Polygon_2DW<Real>& to, int k) const {
        to.points[k] = from.points[i];
        if (colors)
            to.colors[k] = from.colors[i];
        if (normals)
            to.normals[k] = from.normals[i];
        if (sets > 0) {
            to.w[k] = from.w[i];
            std::copy_n(&from.parameters[i * sets], sets, &to.parameters[k * sets]);
        }
    }

    void add_copy(Polygon_2DW<Real> const& from, int i, Polygon_2DW<Real>& to) const {
        copy_corner(from, i, to, to.count++);
    }

    // Called only for edges between `in` and `out`, so with a tolerance of zero or more the two
    // values have opposite signs and the divisor cannot be zero. Values of -1 and 3 give t = -1 /
    // -4 = 0.25, a quarter of the way from p to c.
    void add_crossing(Polygon_2DW<Real> const& from, int p, int c, Real v_p, Real v_c, Polygon_2DW<Real>& to) const {
        Real const t = v_p / (v_p - v_c);
        float const t_single = static_cast<float>(t);
        int const k = to.count++;
        to.points[k] = from.points[p] + (from.points[c] - from.points[p]) * t;
        if (colors)
            to.colors[k] = interpolate<Byte_Rounding::step>(from.colors[p], from.colors[c], t);
        if (normals)
            to.normals[k] = interpolate(from.normals[p], from.normals[c], t_single);
        if (sets > 0) {
            float const w_p = from.w[p];
            float const w_c = from.w[c];
            // Parameters get their own step, which can differ from the t used for the point.
            interpolate(&from.parameters[p * sets], &from.parameters[c * sets], sets,
                        parameter_step(t_single, w_p, w_c), &to.parameters[k * sets]);
            to.w[k] = w_p + (w_c - w_p) * t_single;
        }
    }

    // Parameters are linear in 1/w across the screen when asked for; a step that cannot be formed stays linear.
    float parameter_step(float t, float w_p, float w_c) const {
        if (!perspective)
            return t;
        float const ratio = w_c / w_p;
        // With w_p = 1, w_c = 2 and t = 0.5 this is 0.5 / 1.5, about 0.33; with equal w values the
        // ratio is 1 and t comes back unchanged.
        float const corrected = t / ((1 - ratio) * t + ratio);
        return std::isfinite(corrected) ? corrected : t;
    }

    // A reference, so the triangle must outlive the cutter.
    Triangle_2DW<Real> const& kind;
    std::ptrdiff_t const sets;
    bool const colors;
    bool const normals;
    bool const perspective;
    Polygon_2DW<Real> polygons[2];
    int current = 0;
};

// A null pointer or an empty set skips the passes, and the triangle is drawn uncut. The planes are
// used through their stored `screen_plane`, which must be up to date for the current transform
// beforehand.
template <class Real>
void cut_triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Cutting_Plane_Set const* planes,
                  Triangle_2DW<Real> const& triangle, Real tolerance) {
    Plane_Cutter<Real> cutter(rendition, triangle);
    if (planes && *planes)
        for (ZK_Cutting_Plane const& plane : (*planes)->planes)
            if (!cutter.cut(plane->screen_plane, tolerance))
                return;
    cutter.draw(*renderer, rendition);
}

} // namespace

// The tolerances of the plain form, the double one being the float value widened.
inline constexpr float cut_tolerance = 1e-6F;
// Not the same number as the double literal 1e-12, since the float value nearest to it differs in
// the later digits.
inline constexpr double cut_tolerance_d = double(1e-12F);

} // namespace zorvi::detail

// The tolerance is compared with plane values, so it is a distance only where the plane's normal
// has unit length.
void ZR_Cut_2DW_Triangle_With_Tolerance(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1,
                                        ZK_Point const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                        ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                        ZK_Parameter const* t1, ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                        ZK_Vector const* n1, ZK_Vector const* n2, float tolerance) {
    zorvi::detail::cut_triangle<float>(renderer, rendition, planes,
                                       {{p0, p1, p2}, {w0, w1, w2}, {c0, c1, c2}, {t0, t1, t2}, width, {n0, n1, n2}},
                                       tolerance);
}

void ZR_Cut_2DW_Triangle_With_Tolerance(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0, ZK_Point_D const* p1,
                                        ZK_Point_D const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                        ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                        ZK_Parameter const* t1, ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                        ZK_Vector const* n1, ZK_Vector const* n2, double tolerance) {
    zorvi::detail::cut_triangle<double>(renderer, rendition, planes,
                                        {{p0, p1, p2}, {w0, w1, w2}, {c0, c1, c2}, {t0, t1, t2}, width, {n0, n1, n2}},
                                        tolerance);
}

// Argument types select the overload: ZK_Point corners lead to the float tolerance and ZK_Point_D
// corners to the double one.
void ZR_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                         ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2,
                         float w0, float w1, float w2, ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32 const* c2,
                         ZK_Parameter const* t0, ZK_Parameter const* t1, ZK_Parameter const* t2, int width,
                         ZK_Vector const* n0, ZK_Vector const* n1, ZK_Vector const* n2) {
    ZR_Cut_2DW_Triangle_With_Tolerance(renderer, rendition, planes, p0, p1, p2, w0, w1, w2, c0, c1, c2, t0, t1, t2,
                                       width, n0, n1, n2, zorvi::detail::cut_tolerance);
}

void ZR_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                         ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0, ZK_Point_D const* p1,
                         ZK_Point_D const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0, ZK_RGB32 const* c1,
                         ZK_RGB32 const* c2, ZK_Parameter const* t0, ZK_Parameter const* t1, ZK_Parameter const* t2,
                         int width, ZK_Vector const* n0, ZK_Vector const* n1, ZK_Vector const* n2) {
    ZR_Cut_2DW_Triangle_With_Tolerance(renderer, rendition, planes, p0, p1, p2, w0, w1, w2, c0, c1, c2, t0, t1, t2,
                                       width, n0, n1, n2, zorvi::detail::cut_tolerance_d);
}
