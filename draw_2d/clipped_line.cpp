/*
 * Cuts a line to the hard clip rectangle and sends what is left to the device level as a two-point
 * polyline. The segment is treated as p0 plus t times its length, with t from 0 to 1: one step
 * finds the t at which it comes into the window, another the t at which it goes out, and the line
 * is drawn only if the first is smaller. Points and colours are then cut at these same two values.
 * The integer overload converts its points and uses the float one.
 */
#include "draw_2d/strip_walk.h"

#include <zorvi/draw_2d/clipped_line.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <cstdint>

namespace zorvi::detail {
namespace {

enum class Edge { none, left, right, bottom, top };

struct Window {
    float left, right, bottom, top;
};

// The edge tells which coordinate can be set exactly; none means that this end needs no cut.
struct Crossing {
    float t;
    Edge edge;
};

// Where the segment enters the window, measured from p0. A tie between the axes keeps the x edge.
Crossing entry(Window const& w, ZK_Point const& p0, ZK_Point const& p1) {
    Crossing c{0, Edge::none};
    if (p0.x < w.left) {
        if (float const t = (w.left - p0.x) / (p1.x - p0.x); t > 0)
            c = {t, Edge::left};
    } else if (p0.x > w.right) {
        if (float const t = (w.right - p0.x) / (p1.x - p0.x); t > 0)
            c = {t, Edge::right};
    }
    // The later of the two crossings counts. With left and bottom at 0, a line from (-10, -20) to
    // (30, 20) crosses left at t 0.25 and bottom at 0.5, so it enters on the bottom at x 10.
    if (p0.y < w.bottom) {
        if (float const t = (w.bottom - p0.y) / (p1.y - p0.y); t > c.t)
            c = {t, Edge::bottom};
    } else if (p0.y > w.top) {
        if (float const t = (w.top - p0.y) / (p1.y - p0.y); t > c.t)
            c = {t, Edge::top};
    }
    return c;
}

// Where it leaves, also measured from p0.
Crossing exit(Window const& w, ZK_Point const& p0, ZK_Point const& p1) {
    // Mirrors entry(): it starts from 1 and keeps the smallest crossing. When p1 lies further out
    // on the side where p0 already is, t comes out negative, and the caller then drops the line.
    Crossing c{1, Edge::none};
    if (p1.x < w.left) {
        if (float const t = (w.left - p0.x) / (p1.x - p0.x); t < 1)
            c = {t, Edge::left};
    } else if (p1.x > w.right) {
        if (float const t = (w.right - p0.x) / (p1.x - p0.x); t < 1)
            c = {t, Edge::right};
    }
    if (p1.y < w.bottom) {
        if (float const t = (w.bottom - p0.y) / (p1.y - p0.y); t < c.t)
            c = {t, Edge::bottom};
    } else if (p1.y > w.top) {
        if (float const t = (w.top - p0.y) / (p1.y - p0.y); t < c.t)
            c = {t, Edge::top};
    }
    return c;
}

float clamp_into(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

// The point at c on the segment, held on its edge and within the window.
ZK_Point point_at(Window const& w, Crossing const& c, ZK_Point const& p0, ZK_Point const& p1, bool depth_buffer) {
    float const x = (p1.x - p0.x) * c.t + p0.x;
    float const y = (p1.y - p0.y) * c.t + p0.y;
    float const z = depth_buffer ? (p1.z - p0.z) * c.t + p0.z : 0.0F;
    // The sum for x or y may round to just beside the edge, so the crossed coordinate is taken
    // from the window itself and the other one is clamped.
    switch (c.edge) {
    case Edge::left: return {w.left, clamp_into(y, w.bottom, w.top), z};
    case Edge::right: return {w.right, clamp_into(y, w.bottom, w.top), z};
    case Edge::bottom: return {clamp_into(x, w.left, w.right), w.bottom, z};
    case Edge::top: return {clamp_into(x, w.left, w.right), w.top, z};
    case Edge::none: break;
    }
    // Both uses below ask only for a cut end, whose edge is set, so this line just completes the
    // function.
    return p0;
}

// Each channel moved by t of its difference, truncated.
ZK_RGB32 color_at(ZK_RGB32 const& c0, ZK_RGB32 const& c1, float t) {
    ZK_RGB32 out = c0;
    auto const channel = [t](std::uint8_t a, std::uint8_t b) {
        // From 10 to 15 at t 0.5 gives 12.5, stored as 12. The difference is taken in int, so a
        // falling channel works too, and t between 0 and 1 keeps the result in a byte.
        return static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(int{b} - int{a}) * t + float(a)));
    };
    out.blue = channel(c0.blue, c1.blue);
    out.green = channel(c0.green, c1.green);
    out.red = channel(c0.red, c1.red);
    out.alpha = channel(c0.alpha, c1.alpha);
    return out;
}

// Far entries lose precision in the parameter; going in from the other end keeps it.
constexpr float swap_beyond = 0.99F;

} // namespace
} // namespace zorvi::detail

void ZR_Draw_Clipped_2D_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* start,
                             ZK_Point const* end, ZK_RGB32 const* start_color, ZK_RGB32 const* end_color,
                             bool swapped) {
    using namespace zorvi::detail;
    if (!is_finite(*start) || !is_finite(*end))
        return;
    ZK_Transform_Data const& transform = *(*rendition)->transform;
    ZK_Int_Rectangle const& clip = transform.hard_clip;
    Window const window{float(clip.left), float(clip.right), float(clip.bottom), float(clip.top)};
    ZK_Point const* p0 = start;
    ZK_Point const* p1 = end;
    // One colour given colours both ends.
    ZK_RGB32 const* c0 = start_color ? start_color : end_color;
    ZK_RGB32 const* c1 = end_color ? end_color : start_color;
    Crossing first = entry(window, *p0, *p1);
    // Floats just under 1 are about 0.00000006 apart, which is over half a pixel on a line ten
    // million pixels long. Points and colours must be swapped together, and the line then goes out
    // in reverse order; a caller that passes swapped as true keeps its order.
    if (first.t > swap_beyond && !swapped) {
        std::swap(p0, p1);
        std::swap(c0, c1);
        first = entry(window, *p0, *p1);
    }
    Crossing const last = exit(window, *p0, *p1);
    // Written as a negation so that a t that is not a number also drops the line. A line that only
    // touches a corner has equal values and is dropped too.
    if (!(first.t < last.t))
        return;
    ZK_Point const line[2] = {
        first.t > 0 ? point_at(window, first, *p0, *p1, transform.depth_buffer) : *p0,
        last.t < 1 ? point_at(window, last, *p0, *p1, transform.depth_buffer) : *p1,
    };
    ZK_Renderer_Data const& r = *renderer;
    if (c0) {
        // The colours are cut at the same t as the points, so the visible part keeps the shades it
        // has on the whole line.
        ZK_RGB32 const colors[2] = {first.t > 0 ? color_at(*c0, *c1, first.t) : *c0,
                                    last.t < 1 ? color_at(*c0, *c1, last.t) : *c1};
        r.call<ZK_Action_Id::draw_dc_gouraud_polyline>(rendition, 2, line, colors);
    } else {
        r.call<ZK_Action_Id::draw_dc_polyline>(rendition, 2, line);
    }
}

void ZR_Draw_Clipped_2D_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* start,
                             ZK_DCI_Point const* end, ZK_RGB32 const* start_color, ZK_RGB32 const* end_color,
                             bool swapped) {
    // Integers beyond 16,777,216 may be rounded here, as a float holds 24 significant bits.
    ZK_Point const p0 = precision_cast<float>(*start);
    ZK_Point const p1 = precision_cast<float>(*end);
    ZR_Draw_Clipped_2D_Line(renderer, rendition, &p0, &p1, start_color, end_color, swapped);
}
