#include <zorvi/draw_dc/line_caps.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <algorithm>
#include <cmath>

// A cap or a join is one small fan around its centre point: the centre, the edge point on one side of the line, the
// points of the style, and the edge point on the other side. The fan is filled, then outlined without the centre, so
// that the side that touches the line's body carries no outline.

namespace {

using zorvi::detail::to_int;

constexpr float pi = 3.1415927F;
constexpr int most_steps = 36;
constexpr int fewest_cap_steps = 2;
constexpr int fewest_join_steps = 4;
// The centre, two edge points and the points between them of the finest round piece.
constexpr int most_points = most_steps + 2;

struct Piece {
    ZK_Point points[most_points];
    int count = 0;

    void add(float x, float y, float z) { points[count++] = ZK_Point{x, y, z}; }
};

void fill_and_outline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Piece const& piece,
                      ZK_RGB32 const* color) {
    renderer->call<ZK_Action_Id::draw_2d_polygon>(rendition, piece.count, piece.points, color);
    if (rendition->net()->line->no_outline)
        return;
    if (color)
        renderer->call<ZK_Action_Id::draw_2d_colorized_polyline>(rendition, piece.count - 1, piece.points + 1, color,
                                                                 true);
    else
        renderer->call<ZK_Action_Id::draw_2d_polyline>(rendition, piece.count - 1, piece.points + 1);
}

int round_cap_steps(float half_width) {
    float const s = 2 * std::sqrt(std::fabs(half_width));
    int const m = s >= 0 ? to_int(s + 0.5F) : to_int(s - 0.4999989867F);
    return std::clamp(m, fewest_cap_steps, most_steps);
}

int round_join_steps(float half_width) {
    // The root of a negative width is not a number; it takes the fewest steps.
    return std::clamp(to_int(4 * std::sqrt(half_width)), fewest_join_steps, most_steps);
}

// The directions of a round cap's arc points depend on its step count alone, and every end of every dash takes one:
// they are worked out once, angle by angle as a cap steps them, for every count.
struct Arc_Directions {
    float cos[most_steps + 1][most_steps];
    float sin[most_steps + 1][most_steps];
};

Arc_Directions const& arc_directions() {
    static Arc_Directions const table = [] {
        Arc_Directions t{};
        for (int m = fewest_cap_steps; m <= most_steps; ++m) {
            float const step = pi / static_cast<float>(m);
            float a = 0;
            for (int i = 1; i < m; ++i) {
                a += step;
                t.cos[m][i] = std::cos(a);
                t.sin[m][i] = std::sin(a);
            }
        }
        return t;
    }();
    return table;
}

// The round join's arc from the first edge point towards the last, in steps of pi / m, short of the last.
void add_arc(Piece& piece, ZK_Point const& v, ZK_Vector const& a, float angle, float h) {
    float const step = pi / static_cast<float>(round_join_steps(h));
    float const turn = std::fabs(angle);
    if (!(turn > step))
        return;
    int const k = to_int(turn / step) - 1;
    double const hx = h * a.x, hy = h * a.y;
    double const side = angle > 0 ? 1.0 : -1.0;
    float at = 0;
    for (int i = 0; i < k; ++i) {
        at += step;
        double const c = std::cos(static_cast<double>(at)), s = std::sin(static_cast<double>(at));
        // n(A) h = (hy, -hx); the arc turns from it towards A on the outer side.
        auto const ox = static_cast<float>(side * (c * hy) + s * hx);
        auto const oy = static_cast<float>(side * (-c * hx) + s * hy);
        piece.add(v.x + ox, v.y + oy, v.z);
    }
}

void add_miter(Piece& piece, ZK_Rendition const& rendition, ZK_Point const& f, ZK_Point const& g, ZK_Vector const& a,
               ZK_Vector const& b, float angle, float h) {
    ZK_Line_Data const& line = *rendition.net()->line;
    if (pi - line.miter_angle_limit < std::fabs(angle))
        return;
    float const half = angle * 0.5F;
    float const s = std::sin(half), c = std::cos(half);
    float const limit = line.miter_length_limit;
    // The tip lies h / c from the vertex; near a reversal c is no longer positive and the tip would fly off.
    if (c > 0 && limit > 0.5F / c) {
        float const t = s * h / c;
        float const sign = angle > 0 ? 1.0F : -1.0F;
        piece.add(f.x + sign * t * a.x, f.y + sign * t * a.y, f.z);
    } else if (limit > 0.5F * c && s != 0) {
        float const u = 2 * h * limit / s;
        float const sign = angle > 0 ? 1.0F : -1.0F;
        piece.add(f.x + sign * u * a.x, f.y + sign * u * a.y, f.z);
        piece.add(g.x - sign * u * b.x, g.y - sign * u * b.y, g.z);
    }
}

} // namespace

void ZR_Draw_Line_Cap(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Line_Cap_Style const& style,
                      ZK_Point const& at, ZK_Vector const& direction, float half_width, ZK_RGB32 const* color) {
    if (style == ZK_Line_Cap_Style::none)
        return;
    float const h = half_width;
    ZK_Vector const& d = direction;
    // h n(D), with n(D) = (D.y, -D.x).
    float const nx = h * d.y, ny = -h * d.x;
    Piece piece;
    piece.add(at.x, at.y, at.z);
    piece.add(at.x + nx, at.y + ny, at.z);
    switch (style) {
    case ZK_Line_Cap_Style::square:
        piece.add(at.x + nx - h * d.x, at.y + ny - h * d.y, at.z);
        piece.add(at.x - nx - h * d.x, at.y - ny - h * d.y, at.z);
        break;
    case ZK_Line_Cap_Style::round: {
        int const m = round_cap_steps(h);
        Arc_Directions const& arc = arc_directions();
        for (int i = 1; i < m; ++i) {
            float const c = arc.cos[m][i], s = arc.sin[m][i];
            piece.add(at.x + h * (c * d.y - s * d.x), at.y + h * (-c * d.x - s * d.y), at.z);
        }
        break;
    }
    default: // triangle, and every value not listed
        piece.add(at.x - h * d.x, at.y - h * d.y, at.z);
        break;
    }
    piece.add(at.x - nx, at.y - ny, at.z);
    fill_and_outline(renderer, rendition, piece, color);
}

void ZR_Draw_Line_Join(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Line_Join_Style const& style,
                       ZK_Point const& vertex, ZK_Vector const& in, float angle, ZK_Vector const& out, float half_width,
                       ZK_RGB32 const* color) {
    if (style == ZK_Line_Join_Style::none)
        return;
    float const h = half_width;
    float const side = angle > 0 ? h : -h;
    ZK_Point const f{vertex.x + side * in.y, vertex.y - side * in.x, vertex.z};
    ZK_Point const g{vertex.x + side * out.y, vertex.y - side * out.x, vertex.z};
    Piece piece;
    piece.add(vertex.x, vertex.y, vertex.z);
    piece.add(f.x, f.y, f.z);
    switch (style) {
    case ZK_Line_Join_Style::miter: add_miter(piece, *rendition, f, g, in, out, angle, h); break;
    case ZK_Line_Join_Style::round: add_arc(piece, vertex, in, angle, h); break;
    case ZK_Line_Join_Style::triangle: {
        float const dx = in.x - out.x, dy = in.y - out.y;
        float const size = std::sqrt(dx * dx + dy * dy);
        if (size > 0)
            piece.add(vertex.x + h * dx / size, vertex.y + h * dy / size, vertex.z);
        break;
    }
    default: // bevel, and every value not listed
        break;
    }
    piece.add(g.x, g.y, g.z);
    fill_and_outline(renderer, rendition, piece, color);
}
