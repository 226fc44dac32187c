/*
 * Computes the polygon that a triangle and a rectangle have in common, with depth, colours,
 * parameters and normals at each of its points. The constructor fixes the winding and a gradient
 * plane per attribute; clip() then goes round the three edges, lists where each enters and leaves
 * the rectangle, and fills in the rectangle corners between an exit and the next entry. Points on
 * an edge are interpolated between its two ends, whereas corners, which lie on no edge, read the
 * planes or the row through them. If no edge is visible the list stays empty, and the caller uses
 * contains() and list_rectangle() to settle that case.
 */
#include "raster/triangle_clip_context.h"

#include <zorvi/math/numeric.h>
#include <zorvi/raster/clip_code.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorvi::detail {

namespace {

constexpr int channel_max = 255;
// A walk round the rectangle passes at most its four sides. The limit also ends a walk whose
// target code never turns up.
constexpr int max_walk = 4;

std::uint8_t channel(ZK_RGB32 const& c, int i) {
    switch (i) {
    case 0: return c.red;
    case 1: return c.green;
    case 2: return c.blue;
    default: return c.alpha;
    }
}

ZK_RGB32 make_color(int const (&channels)[4]) { return ZK_RGB32(channels[0], channels[1], channels[2], channels[3]); }

float component(ZK_Parameter const& p, int i) { return i == 0 ? p.u : i == 1 ? p.v : p.w; }
float component(ZK_Vector const& n, int i) { return i == 0 ? n.x : i == 1 ? n.y : n.z; }

ZK_Parameter mix(ZK_Parameter const& a, ZK_Parameter const& b, float t) {
    return {a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t, a.w + (b.w - a.w) * t};
}

// The perspective-correct parameter for a screen parameter t between ends of w a and b.
float corrected(float t, float wa, float wb) {
    float const n = wb / wa;
    // With wa = 1, wb = 2 and t = 0.5, n is 2, the denominator 1.5 and the result 1/3: the screen
    // midpoint lies closer to the end with the smaller w. The ends 0 and 1 map to themselves.
    float const denominator = (1 - n) * t + n;
    float const result = t / denominator;
    // A zero wa or a zero denominator gives infinity or NaN; the uncorrected t is then used, so
    // the error does not spread into the parameters.
    return std::isfinite(result) ? result : t;
}

} // namespace

// Copies the positions but keeps only pointers to the colours, parameter sets and normals, so the
// caller's data must outlive the context. Without parameters the width is forced to 0, which
// empties the loops over the sets.
template <class Real>
ZK_Triangle_Clip_Context<Real>::ZK_Triangle_Clip_Context(ZK_Int_Rectangle const& rectangle,
                                                         Point const* const (&vertices)[3],
                                                         ZK_RGB32 const* const (&colors_in)[3],
                                                         ZK_Parameter const* const (&parameters_in)[3], int width_in,
                                                         float const (&w)[3], ZK_Vector const* const (&normals_in)[3],
                                                         bool perspective_in)
    : left(static_cast<Real>(rectangle.left)), right(static_cast<Real>(rectangle.right)),
      bottom(static_cast<Real>(rectangle.bottom)), top(static_cast<Real>(rectangle.top)),
      width(parameters_in[0] ? std::max(width_in, 0) : 0), perspective(perspective_in) {
    for (int i = 0; i < 3; ++i) {
        v[i] = *vertices[i];
        vertex_colors[i] = colors_in[i];
        vertex_parameters[i] = parameters_in[i];
        vertex_w[i] = w[i];
        vertex_normals[i] = normals_in[i];
    }
    // Three gradients for each parameter set, one per component, and below a row of `width` sets
    // for each point the list can hold.
    parameter_gradients.reserve(std::int64_t{3} * width);
    parameter_list.reserve(std::int64_t{clip_list_size} * width);
    // True for a counterclockwise triangle with y upward: (0,0), (10,0), (0,10) gives 100 > 0. The
    // corner walk depends on it to go round the rectangle in the same direction as the edges.
    winding = (v[2].y - v[0].y) * (v[1].x - v[0].x) > (v[1].y - v[0].y) * (v[2].x - v[0].x);
    setup_gradients();
}

// Solves for the slopes of the plane through three vertex values and needs `det` set beforehand.
// For (0,0), (10,0), (0,10) with values 0, 100, 50, det is 100, dx is (100 * 10 - 50 * 0) / 100 =
// 10 and dy is 5.
template <class Real> Gradient<Real> ZK_Triangle_Clip_Context<Real>::gradient(Real a0, Real a1, Real a2) const {
    Real const dx1 = v[1].x - v[0].x, dy1 = v[1].y - v[0].y;
    Real const dx2 = v[2].x - v[0].x, dy2 = v[2].y - v[0].y;
    Real const d1 = a1 - a0, d2 = a2 - a0;
    if (det != 0)
        return {(d1 * dy2 - d2 * dy1) / det, -(d1 * dx2 - d2 * dx1) / det};
    // A degenerate triangle: each axis by itself.
    Gradient<Real> g;
    // The first side with an extent along the axis supplies the slope. If there is none the slope
    // is 0, so coinciding points cause no division by zero.
    g.dx = dx1 != 0 ? d1 / dx1 : dx2 != 0 ? d2 / dx2 : 0;
    g.dy = dy1 != 0 ? d1 / dy1 : dy2 != 0 ? d2 / dy2 : 0;
    return g;
}

template <class Real> void ZK_Triangle_Clip_Context<Real>::setup_gradients() {
    Real const dx1 = v[1].x - v[0].x, dy1 = v[1].y - v[0].y;
    Real const dx2 = v[2].x - v[0].x, dy2 = v[2].y - v[0].y;
    // Twice the signed area, and zero when the vertices lie on one line. It must be stored before
    // the first call of gradient(), which divides by it.
    det = dy2 * dx1 - dy1 * dx2;
    // Only the depth gradient keeps the full precision of Real; the others are stored as float and
    // widened again where they are read.
    auto narrow = [](Gradient<Real> g) { return Gradient<float>{static_cast<float>(g.dx), static_cast<float>(g.dy)}; };
    z_gradient = gradient(v[0].z, v[1].z, v[2].z);
    if (has_colors())
        for (int c = 0; c < 4; ++c)
            color_gradients[c] = narrow(
                gradient(channel(*vertex_colors[0], c), channel(*vertex_colors[1], c), channel(*vertex_colors[2], c)));
    if (has_parameters()) {
        w_gradient = narrow(gradient(vertex_w[0], vertex_w[1], vertex_w[2]));
        for (int s = 0; s < width; ++s)
            for (int i = 0; i < 3; ++i)
                parameter_gradients[3 * s + i] =
                    narrow(gradient(component(vertex_parameters[0][s], i), component(vertex_parameters[1][s], i),
                                    component(vertex_parameters[2][s], i)));
    }
    if (has_normals())
        for (int i = 0; i < 3; ++i)
            normal_gradients[i] = narrow(gradient(component(*vertex_normals[0], i), component(*vertex_normals[1], i),
                                                  component(*vertex_normals[2], i)));
}

// Offsets are measured from vertex 0, so `base` has to be the attribute's value at that vertex.
template <class Real>
Real ZK_Triangle_Clip_Context<Real>::plane_value(Real base, Gradient<Real> const& g, Real x, Real y) const {
    return base + (x - v[0].x) * g.dx + (y - v[0].y) * g.dy;
}

template <class Real> Real ZK_Triangle_Clip_Context<Real>::z_at(Real x, Real y) const {
    return plane_value(v[0].z, z_gradient, x, y);
}

template <class Real> ZK_RGB32 ZK_Triangle_Clip_Context<Real>::color_at(Real x, Real y) const {
    int channels[4];
    for (int c = 0; c < 4; ++c) {
        Gradient<Real> const g{color_gradients[c].dx, color_gradients[c].dy};
        Real const value = plane_value(channel(*vertex_colors[0], c), g, x, y);
        // Rounding can carry a plane slightly past the channel range, for instance to 255.3, so
        // the value is limited before it becomes an integer.
        channels[c] = value < 0 ? 0 : value >= channel_max ? channel_max : to_int(value);
    }
    return make_color(channels);
}

template <class Real> ZK_Vector ZK_Triangle_Clip_Context<Real>::normal_at(Real x, Real y) const {
    float n[3];
    for (int i = 0; i < 3; ++i) {
        Gradient<Real> const g{normal_gradients[i].dx, normal_gradients[i].dy};
        n[i] = static_cast<float>(plane_value(component(*vertex_normals[0], i), g, x, y));
    }
    ZK_Vector normal{n[0], n[1], n[2]};
    // Interpolated unit vectors get shorter: halfway between (1,0,0) and (0,1,0) the length is
    // about 0.71. The length is therefore restored.
    normal.normalize();
    return normal;
}

// Perspective parameters come from the row through the point: the sets where it crosses two edges, corrected
// between them. Everything else, and every fallback, reads the planes.
template <class Real> float ZK_Triangle_Clip_Context<Real>::parameters_at(Real x, Real y, ZK_Parameter* out) const {
    // The crossing arrays have a fixed size, so wider parameter lists take the planes below,
    // without perspective correction.
    if (perspective && width <= stack_parameter_sets) {
        static constexpr int edges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        ZK_Parameter crossing_sets[2][stack_parameter_sets];
        float crossing_w[2];
        Real crossing_x[2];
        int found = 0;
        for (auto const& edge : edges) {
            int const a = edge[0], b = edge[1];
            // An edge counts only when its ends fall on different sides of the row, which also
            // rules out a zero divisor for horizontal edges. A vertex on the row counts as not
            // below it: for y = 5 and vertices at 0, 10 and 5, edges 0-1 and 0-2 are crossed but
            // 1-2 is not. Such a test finds either no crossing or two.
            if ((y > v[a].y) == (y > v[b].y) || found == 2)
                continue;
            Real const g = (y - v[a].y) / (v[b].y - v[a].y);
            float const gc = corrected(static_cast<float>(g), vertex_w[a], vertex_w[b]);
            for (int s = 0; s < width; ++s)
                crossing_sets[found][s] = mix(vertex_parameters[a][s], vertex_parameters[b][s], gc);
            // Parameters and w follow the corrected fraction, while the x position below is a
            // screen quantity and uses the plain one.
            crossing_w[found] = vertex_w[a] + (vertex_w[b] - vertex_w[a]) * gc;
            crossing_x[found] = v[a].x + (v[b].x - v[a].x) * g;
            ++found;
        }
        // Two crossings at the same x leave no span to divide by, so this case goes to the planes
        // too.
        if (found == 2 && crossing_x[0] != crossing_x[1]) {
            auto const t = static_cast<float>((x - crossing_x[0]) / (crossing_x[1] - crossing_x[0]));
            float const tc = corrected(t, crossing_w[0], crossing_w[1]);
            for (int s = 0; s < width; ++s)
                out[s] = mix(crossing_sets[0][s], crossing_sets[1][s], tc);
            return crossing_w[0] + (crossing_w[1] - crossing_w[0]) * tc;
        }
    }
    for (int s = 0; s < width; ++s) {
        float c[3];
        for (int i = 0; i < 3; ++i) {
            Gradient<Real> const g{parameter_gradients[3 * s + i].dx, parameter_gradients[3 * s + i].dy};
            c[i] = static_cast<float>(plane_value(component(vertex_parameters[0][s], i), g, x, y));
        }
        out[s] = {c[0], c[1], c[2]};
    }
    Gradient<Real> const g{w_gradient.dx, w_gradient.dy};
    return static_cast<float>(plane_value(vertex_w[0], g, x, y));
}

// `t` is the screen fraction from s to e. Only the parameters and w are corrected for perspective;
// colours and normals use t as it is. cut.parameters must already point to room for `width` sets,
// and members whose attribute is absent keep their old contents.
template <class Real>
void ZK_Triangle_Clip_Context<Real>::cut_attributes(Clip_Vertex<Real> const& s, Clip_Vertex<Real> const& e, Real t,
                                                    Clip_Cut<Real>& cut) const {
    if (s.color && e.color) {
        int channels[4];
        for (int c = 0; c < 4; ++c) {
            Real const a = channel(*s.color, c), b = channel(*e.color, c);
            channels[c] = to_int(a + t * (b - a)); // truncated, not rounded
        }
        cut.color = make_color(channels);
    }
    if (s.parameters) {
        auto const screen = static_cast<float>(t);
        float const tc = perspective ? corrected(screen, s.w, e.w) : screen;
        for (int k = 0; k < width; ++k)
            cut.parameters[k] = mix(s.parameters[k], e.parameters[k], tc);
        cut.w = s.w + (e.w - s.w) * tc;
    }
    if (s.normal) {
        auto const screen = static_cast<float>(t);
        cut.normal = *s.normal + (*e.normal - *s.normal) * screen;
        cut.normal.normalize();
    }
}

// Liang-Barsky against the four sides, with the codes of the sides it crosses. A cut computed far along the edge is
// redone from the other end, so that it is measured from the nearer vertex.
template <class Real>
bool ZK_Triangle_Clip_Context<Real>::clip_edge(Clip_Vertex<Real> const& s, Clip_Vertex<Real> const& e,
                                               Clip_Cut<Real>& entry, Clip_Cut<Real>& exit, bool swapped) const {
    if (holds_nothing())
        return false;
    // When an edge passes through a rectangle corner, the cuts with the two sides nearly coincide.
    // The tolerance lets the top or bottom side win such a tie, even if its cut lies a hair before
    // the entry or after the exit found so far.
    constexpr Real epsilon = Clip_Traits<Real>::tolerance;
    Point const& p = s.point;
    Point const& q = e.point;
    Real const dx = q.x - p.x, dy = q.y - p.y;
    // The visible part starts as the whole edge. A code that stays 0 means that this end is the
    // vertex itself and not a cut.
    Real a = 0, b = 1;
    int entry_code = 0, exit_code = 0;
    // With x bounds 0 and 100 and an edge from x = -50 to 150, a becomes 50 / 200 = 0.25 and b
    // becomes 150 / 200 = 0.75.
    if (dx > 0) {
        if (p.x < left) {
            if (q.x < left)
                return false;
            a = (left - p.x) / dx;
            entry_code = ZK_Clip::left;
        }
        if (q.x > right) {
            if (p.x > right)
                return false;
            b = (right - p.x) / dx;
            exit_code = ZK_Clip::right;
        }
    } else {
        // A vertical edge comes here with dx = 0 but is never divided by it: both ends have the
        // same x, so if one is outside a bound the other is too and the function returns first.
        // The same holds for dy = 0 further down.
        if (q.x < left) {
            if (p.x < left)
                return false;
            b = (left - p.x) / dx;
            exit_code = ZK_Clip::left;
        }
        if (p.x > right) {
            if (q.x > right)
                return false;
            a = (right - p.x) / dx;
            entry_code = ZK_Clip::right;
        }
    }
    if (dy > 0) {
        if (p.y < bottom) {
            if (q.y < bottom)
                return false;
            // The later entry is the real one: if the left side was crossed at 0.25 and the bottom
            // at 0.4, the edge is inside both only from 0.4, and the code changes to bottom. For
            // exits the smaller value wins.
            if (Real const t = (bottom - p.y) / dy; t >= a - epsilon) {
                a = t;
                entry_code = ZK_Clip::bottom;
            }
        }
        if (q.y > top) {
            if (p.y > top)
                return false;
            if (Real const t = (top - p.y) / dy; b + epsilon >= t) {
                b = t;
                exit_code = ZK_Clip::top;
            }
        }
    } else {
        if (q.y < bottom) {
            if (p.y < bottom)
                return false;
            if (Real const t = (bottom - p.y) / dy; b + epsilon >= t) {
                b = t;
                exit_code = ZK_Clip::bottom;
            }
        }
        if (p.y > top) {
            if (q.y > top)
                return false;
            if (Real const t = (top - p.y) / dy; t >= a - epsilon) {
                a = t;
                entry_code = ZK_Clip::top;
            }
        }
    }
    if (!(a <= b)) // NaN coordinates make the edge invisible too
        return false;
    if (a > Clip_Traits<Real>::swap_threshold)
        return !swapped && clip_edge(e, s, exit, entry, true);

    // The coordinate on the crossed side is set to the bound itself and the other one is clamped,
    // so rounding cannot push a cut off the rectangle.
    auto place = [&](Real t, int code, Clip_Cut<Real>& cut, Point const& whole) {
        Real const x = std::clamp(p.x + t * dx, left, right);
        Real const y = std::clamp(p.y + t * dy, bottom, top);
        switch (code) {
        case ZK_Clip::left: cut.point = {left, y, 0}; break;
        case ZK_Clip::top: cut.point = {x, top, 0}; break;
        case ZK_Clip::right: cut.point = {right, y, 0}; break;
        case ZK_Clip::bottom: cut.point = {x, bottom, 0}; break;
        default: cut.point = whole; break;
        }
        // Must follow the switch, whose cases put a placeholder 0 in z.
        cut.point.z = p.z + t * (q.z - p.z);
        cut.code = code;
        cut_attributes(s, e, t, cut);
    };
    place(a, entry_code, entry, p);
    place(b, exit_code, exit, q);
    return true;
}

// Copies the parameter sets into the list's own row, because the cut's buffer is overwritten by
// the next edge. A full list drops the point without notice.
template <class Real> void ZK_Triangle_Clip_Context<Real>::append(Clip_Cut<Real> const& cut) {
    if (listed == clip_list_size)
        return;
    points[listed] = cut.point;
    colors[listed] = cut.color;
    w_values[listed] = cut.w;
    normals[listed] = cut.normal;
    std::copy_n(cut.parameters, width, parameter_list.data() + static_cast<std::ptrdiff_t>(listed) * width);
    ++listed;
}

template <class Real> void ZK_Triangle_Clip_Context<Real>::append_corner(Real x, Real y) {
    if (listed == clip_list_size)
        return;
    points[listed] = {x, y, z_at(x, y)};
    if (has_colors())
        colors[listed] = color_at(x, y);
    if (has_parameters())
        w_values[listed] = parameters_at(x, y, parameter_list.data() + static_cast<std::ptrdiff_t>(listed) * width);
    if (has_normals())
        normals[listed] = normal_at(x, y);
    ++listed;
}

// The corner where a side ends when walked in the triangle's direction. Counterclockwise, the left
// side runs downward and so ends at left and bottom.
template <class Real> ZK_Point_Of<Real> ZK_Triangle_Clip_Context<Real>::corner(int code) const {
    switch (code) {
    case ZK_Clip::left: return winding ? Point{left, bottom, 0} : Point{left, top, 0};
    case ZK_Clip::top: return winding ? Point{left, top, 0} : Point{right, top, 0};
    case ZK_Clip::right: return winding ? Point{right, top, 0} : Point{right, bottom, 0};
    default: return winding ? Point{right, bottom, 0} : Point{left, bottom, 0};
    }
}

// Corners from the side of `from` around the rectangle to the side of `to`, whose own corner is left out.
template <class Real> void ZK_Triangle_Clip_Context<Real>::insert_corners(int from, int to) {
    auto next = [this](int code) {
        switch (code) {
        case ZK_Clip::left: return winding ? ZK_Clip::bottom : ZK_Clip::top;
        case ZK_Clip::bottom: return winding ? ZK_Clip::right : ZK_Clip::left;
        case ZK_Clip::right: return winding ? ZK_Clip::top : ZK_Clip::bottom;
        default: return winding ? ZK_Clip::left : ZK_Clip::right;
        }
    };
    int code = from;
    // Counterclockwise from right to left, this adds the right top corner, moves to the top side,
    // adds the left top corner and stops on reaching left.
    for (int step = 0; step < max_walk && code != to; ++step) {
        Point const c = corner(code);
        append_corner(c.x, c.y);
        code = next(code);
    }
}

template <class Real> Clip_Vertex<Real> ZK_Triangle_Clip_Context<Real>::vertex(int i) const {
    return {v[i], vertex_colors[i], vertex_parameters[i], vertex_w[i], vertex_normals[i]};
}

// Each vertex inside the rectangle is listed once, as the exit of the edge that ends there. A
// triangle wholly inside therefore yields vertices 1, 2 and 0, all with code 0.
template <class Real> void ZK_Triangle_Clip_Context<Real>::clip() {
    ZK_Scratch_Array<ZK_Parameter, 2 * stack_parameter_sets> cut_sets(std::int64_t{2} * width);
    // One buffer split in halves serves both cuts for all three edges: the first `width` sets
    // belong to the entry, the rest to the exit.
    Clip_Cut<Real> entry{}, exit{};
    entry.parameters = cut_sets.data();
    exit.parameters = cut_sets.data() + width;
    auto walk = [this](int from, int to) {
        // A code of 0 is a vertex inside, which needs no corner, and two points on the same side
        // are joined along that side.
        if (from != 0 && to != 0 && from != to)
            insert_corners(from, to);
    };
    // `last` is the side through which the latest visible edge left, or 0 if it ended inside;
    // `first` is the side where the outline began, kept for closing it.
    int last = 0, first = 0;
    bool previous_visible = true;
    for (int k = 0; k < 3; ++k) {
        Clip_Vertex<Real> const s = vertex(k);
        Clip_Vertex<Real> const e = vertex((k + 1) % 3);
        bool const visible = ZR_Clip_Triangle_Edge(*this, s, e, entry, exit);
        if (!visible) {
            // `last` is left alone, so the walk at the next visible edge still starts from the
            // side where the outline went out.
            previous_visible = false;
            continue;
        }
        if (k == 0) {
            first = entry.code;
            // If edge 0 starts inside, its start is not listed here, since edge 2 ends at the same
            // vertex and will add it; listing both would duplicate the point.
            if (entry.code != 0)
                append(entry);
        } else if (last != 0) {
            walk(last, entry.code);
            append(entry);
            last = 0;
        } else if (!previous_visible) {
            // Nothing has been listed yet, as the edges before were invisible, so the outline
            // begins here instead of at edge 0.
            append(entry);
            first = entry.code;
        }
        append(exit);
        last = exit.code;
        previous_visible = true;
    }
    // Closes the outline with the corners between the final exit and the first entry. With no
    // visible edge both codes are 0 and the list stays empty.
    walk(last, first);
}

// Writes the point as v0 + f * (v1 - v0) + e * (v2 - v0) and checks the two weights. For (0,0),
// (10,0), (0,10) and the point (2,3), e is 30 / 100 = 0.3 and f is 2 / 10 = 0.2, so it is inside.
// A triangle without area contains nothing.
template <class Real> bool ZK_Triangle_Clip_Context<Real>::contains(Real x, Real y) const {
    if (holds_nothing())
        return false;
    Real const dx1 = v[1].x - v[0].x, dx2 = v[2].x - v[0].x, dy1 = v[1].y - v[0].y;
    Real const px = x - v[0].x;
    Real e, f;
    if (dx1 != 0) {
        Real const d = dx1 * (v[2].y - v[0].y) - dx2 * dy1;
        if (d == 0)
            return false;
        e = (dx1 * (y - v[0].y) - px * dy1) / d;
        if (e < 0 || e > 1)
            return false;
        f = (px - e * dx2) / dx1;
    } else {
        // With dx1 = 0 the weights are solved in the other order, dividing by dx2 and dy1; if
        // either is zero too, the vertices lie on one line.
        if (dy1 == 0 || dx2 == 0)
            return false;
        e = px / dx2;
        if (e < 0 || e > 1)
            return false;
        f = (y - v[0].y - e * (v[2].y - v[0].y)) / dy1;
    }
    // The bounds are not symmetric: a point on the side from v0 to v2, where f is 0, counts as
    // outside, while one with e = 0 can be inside.
    return f > 0 && f + e <= 1;
}

template <class Real> void ZK_Triangle_Clip_Context<Real>::list_rectangle() {
    listed = 0;
    rectangle_listed = true;
    // The corners zigzag, left pair then right pair, so they already form a strip of two
    // triangles, unlike the outline order that clip() produces. rectangle_listed records the
    // difference.
    append_corner(left, bottom);
    append_corner(left, top);
    append_corner(right, bottom);
    append_corner(right, top);
}

// The member definitions are in this source file, so other sources can link only against the types
// instantiated here; a further Real type needs its own line.
template class ZK_Triangle_Clip_Context<float>;
template class ZK_Triangle_Clip_Context<double>;

} // namespace zorvi::detail
