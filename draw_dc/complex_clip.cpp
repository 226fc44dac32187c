/*
 * Draws a triangle strip through a complex clip region by intersecting its triangles with the
 * region and drawing the resulting pieces with the clip removed. redraw_strip_in_clip drives this:
 * it skips triangles whose box misses the region, fills a ZK_Redraw_Context for the others and has
 * their pieces triangulated. The callbacks receive piece corners and that context, and work out
 * depth and Gouraud colours from planes laid through the whole triangle. Those planes and the
 * bounds must therefore be set before triangulation starts.
 */
#include "draw_dc/strip.h"

#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/renderer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float degenerate_area = 1e-6F;
constexpr int channel_count = 4;
constexpr int channel_max = 255;

// The plane through (x, y, c) at the three corners: c(x, y) = (P x + Q y + S) * scale.
void setup_plane(ZK_Point const& a, ZK_Point const& b, ZK_Point const& c, float ca, float cb, float cc,
                 ZK_Color_Plane& plane, float& scale) {
    // (p, q, r) is the cross product of the edges from a in (x, y, value) space, and r is twice
    // the signed area in xy. Corners (0, 0), (10, 0), (0, 10) with values 20, 120, 20 give p =
    // -1000, q = 0, r = 100, s = -2000 and scale = -0.01; at (5, 0) the value is (-5000 - 2000) *
    // -0.01 = 70.
    plane.p = (b.y - a.y) * (cc - ca) - (cb - ca) * (c.y - a.y);
    plane.q = (cb - ca) * (c.x - a.x) - (cc - ca) * (b.x - a.x);
    plane.r = (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
    plane.s = -(plane.p * a.x + plane.q * a.y + plane.r * ca);
    // A triangle with almost no area has no usable plane. Scale 0 marks that, avoids dividing by a
    // tiny r, and is what piece_points tests for.
    scale = std::abs(plane.r) < degenerate_area ? 0.0F : -1.0F / plane.r;
}

float plane_value(ZK_Color_Plane const& plane, float scale, ZK_Point const& point) {
    return (plane.p * point.x + plane.q * point.y + plane.s) * scale;
}

std::uint8_t channel_of(ZK_RGB32 const& color, int channel) {
    switch (channel) {
    case 0: return color.red;
    case 1: return color.green;
    case 2: return color.blue;
    default: return color.alpha;
    }
}

// A channel from its plane, clamped: slivers can put a plane value far outside the byte.
std::uint8_t clamped_channel(float value) {
    // The clamp has to come before the cast, which would wrap: 260 would turn into 4.
    return static_cast<std::uint8_t>(std::clamp(zorvi::detail::to_int(value), 0, channel_max));
}

// The piece's corners with the depth of the strip triangle's plane.
void piece_points(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, ZK_Redraw_Context const& context,
                  ZK_Point (&out)[3]) {
    out[0] = context.bounds.held(*a);
    out[1] = context.bounds.held(*b);
    out[2] = context.bounds.held(*c);
    for (ZK_Point& point : out) {
        point.z =
            context.depth_scale != 0 ? plane_value(context.depth, context.depth_scale, point) : context.flat_depth;
        // This second pass is for z, which was just computed from the held x and y: rounding in a
        // steep plane can carry it past the depths of the triangle's corners.
        point = context.bounds.held(point);
    }
}

struct Box {
    // Starts inside out, so a box without points meets nothing. The member order matters, because
    // the later initialisers read left.
    double left = std::numeric_limits<double>::infinity(), right = -left, bottom = left, top = -left;

    template <class Real> void add(ZK_Point_Of<Real> const& p) {
        // With a NaN coordinate the comparison in std::min and std::max is false and the first
        // argument comes back, so the side keeps its value.
        left = std::min<double>(left, p.x);
        right = std::max<double>(right, p.x);
        bottom = std::min<double>(bottom, p.y);
        top = std::max<double>(top, p.y);
    }
    // False only when the two surely do not meet; NaN never decides.
    bool may_meet(Box const& other) const {
        return !(other.right < left || other.left > right || other.top < bottom || other.bottom > top);
    }
};

// The bounds of a region's points, in whichever precision it keeps them.
template <class Real> bool add_points(ZK_Contour_Set_Data const& region, Box& box) {
    ZK_Point_Of<Real> const* points = region.points_of<Real>();
    for (int i = 0; points && i < region.total_points; ++i)
        box.add(points[i]);
    return points != nullptr;
}

// Inside [low, high]; NaN goes to `low` when that is finite.
float held_between(float value, float low, float high) {
    if (std::isnan(value))
        return std::isfinite(low) ? low : value;
    return value < low ? low : value > high ? high : value;
}

} // namespace

ZK_Piece_Bounds ZK_Piece_Bounds::of(int count, ZK_Point const* points) {
    ZK_Piece_Bounds box{unbounded, -unbounded, unbounded, -unbounded, unbounded, -unbounded};
    for (int i = 0; i < count; ++i) {
        ZK_Point const& p = points[i];
        // fmin and fmax skip NaN.
        box.left = std::fmin(box.left, p.x);
        box.right = std::fmax(box.right, p.x);
        box.bottom = std::fmin(box.bottom, p.y);
        box.top = std::fmax(box.top, p.y);
        box.nearest = std::fmin(box.nearest, p.z);
        box.farthest = std::fmax(box.farthest, p.z);
    }
    return box;
}

// In a triangle whose x runs from 10 to 20, a piece corner at 20.001 comes back as 20 and a NaN as
// 10.
ZK_Point ZK_Piece_Bounds::held(ZK_Point const& point) const {
    return {held_between(point.x, left, right), held_between(point.y, bottom, top),
            held_between(point.z, nearest, farthest)};
}

ZK_Rendition ZR_Rendition_Without_Complex_Clip(ZK_Rendition const& rendition) {
    ZK_Rendition copy = rendition;
    copy.set_complex_clip(nullptr, false);
    return copy;
}

// planes and scales need room for four entries, one per channel in the order of channel_of.
void ZR_Setup_Color_Planes(ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2, ZK_RGB32 const* c0,
                           ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Color_Plane* planes, float* scales) {
    for (int channel = 0; channel < channel_count; ++channel)
        setup_plane(*p0, *p1, *p2, channel_of(*c0, channel), channel_of(*c1, channel), channel_of(*c2, channel),
                    planes[channel], scales[channel]);
}

void ZR_Setup_Depth_Plane(ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2, ZK_Redraw_Context& context) {
    // The corners' z is the plane's value here. flat_depth, the first corner's z, stands in when
    // the plane is degenerate.
    setup_plane(*p0, *p1, *p2, p0->z, p1->z, p2->z, context.depth, context.depth_scale);
    context.flat_depth = p0->z;
}

void ZR_Redraw_Clipped_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* user_data) {
    // user_data must point to the ZK_Redraw_Context of the triangle being cut. A null color
    // selects the call that takes no colour.
    auto const& context = *static_cast<ZK_Redraw_Context const*>(user_data);
    ZK_Point points[3];
    piece_points(a, b, c, context, points);
    if (context.color)
        context.renderer->call<ZK_Action_Id::draw_dc_colorized_polytriangle>(context.rendition, 3, points,
                                                                             context.color, true);
    else
        context.renderer->call<ZK_Action_Id::draw_dc_polytriangle>(context.rendition, 3, points);
}

void ZR_Redraw_Clipped_Gouraud_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* user_data) {
    auto const& context = *static_cast<ZK_Redraw_Context const*>(user_data);
    ZK_Point points[3];
    piece_points(a, b, c, context, points);
    ZK_RGB32 colors[3];
    // Colours are evaluated at the held points, so piece_points has to run first, and planes and
    // scales must already describe this triangle.
    for (int i = 0; i < 3; ++i) {
        std::uint8_t channels[channel_count];
        for (int channel = 0; channel < channel_count; ++channel)
            channels[channel] =
                clamped_channel(plane_value(context.planes[channel], context.scales[channel], points[i]));
        colors[i] = ZK_RGB32(channels[0], channels[1], channels[2], channels[3]);
    }
    context.renderer->call<ZK_Action_Id::draw_dc_gouraud_polytriangle>(context.rendition, 3, points, colors);
}

namespace zorvi::detail {

bool has_complex_clip(ZK_Rendition const& rendition) {
    return static_cast<bool>(rendition.net()->transform->complex_clip);
}

void to_float_points(int count, ZK_DCI_Point const* points, ZK_Point* out) {
    for (int i = 0; i < count; ++i)
        out[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y), static_cast<float>(points[i].z)};
}

ZK_Shape_Engine_Data const* fill_shape_engine(ZK_Rendition const& rendition) {
    ZK_Fill_Shape const& shape = rendition.net()->face->fill_shape;
    return shape ? shape->engine : nullptr;
}

namespace {

// Pieces of a double-precision region reach the float callbacks narrowed.
struct Narrowing {
    ZK_Contour_Set_Data::Plain_Triangle_Callback callback;
    void* context;

    static void piece(ZK_Point_D const* a, ZK_Point_D const* b, ZK_Point_D const* c, void* data) {
        auto const& narrowing = *static_cast<Narrowing const*>(data);
        // The float copies end with this call, so the callback must not keep their addresses.
        ZK_Point const fa = precision_cast<float>(*a), fb = precision_cast<float>(*b), fc = precision_cast<float>(*c);
        narrowing.callback(&fa, &fb, &fc, narrowing.context);
    }
};

} // namespace

ZK_Contour_Set pieces_of(ZK_Contour_Set const& region, ZK_Point const* corners) {
    // The triangle is built in the precision the region keeps; points_d is set for double.
    if (!region->points_d)
        return region.intersect(ZK_Contour_Set(3, corners, false));
    ZK_Point_D const wide[3] = {precision_cast<double>(corners[0]), precision_cast<double>(corners[1]),
                                precision_cast<double>(corners[2])};
    return region.intersect(ZK_Contour_Set(3, wide, false));
}

void triangulate_pieces(ZK_Contour_Set& pieces, ZK_Contour_Set_Data::Plain_Triangle_Callback callback, void* context) {
    // The projection along z is forced before triangulating, so that x and y decide how the pieces
    // are split.
    pieces.modify().force_projection(ZK_Vector{0, 0, 1});
    if (pieces->points_d) {
        Narrowing narrowing{callback, context};
        pieces->triangulate(Narrowing::piece, &narrowing);
    } else {
        pieces->triangulate(callback, context);
    }
}

void redraw_strip_in_clip(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, int count,
                          ZK_Point const* points, ZK_RGB32 const* colors, bool single_color, Piece_Redraw prepare,
                          ZK_Contour_Set_Data::Plain_Triangle_Callback callback) {
    ZK_Transform_Data const& transform = *rendition.net()->transform;
    ZK_Contour_Set const region =
        ZR_Offset_Contour_Set(transform.complex_clip, transform.viewport.left, transform.viewport.bottom);
    // Without a region nothing is drawn, rather than the strip unclipped.
    if (!region)
        return;
    Box region_box;
    // The first precision in which the region has points fills the box. If neither has them, boxed
    // is false and no triangle is skipped by its box.
    bool const boxed = add_points<float>(*region, region_box) || add_points<double>(*region, region_box);

    ZK_Rendition const copy = ZR_Rendition_Without_Complex_Clip(rendition);
    // The context keeps the address of copy, which must stay alive throughout the loop.
    ZK_Redraw_Context context{renderer, &copy, colors, {}, {}, {}, 0, 0};
    // Triangle k uses points k to k + 2: five points give three triangles, fewer than three give
    // none.
    for (int k = 0; k + 2 < count; ++k) {
        ZK_Point const* corners = points + k;
        Box triangle_box;
        for (int i = 0; i < 3; ++i)
            triangle_box.add(corners[i]);
        if (!boxed || region_box.may_meet(triangle_box)) {
            ZK_Contour_Set pieces = pieces_of(region, corners);
            if (pieces && pieces->contour_count > 0) {
                // The bounds and whatever prepare puts into the context must be in place before
                // the callbacks run. Triangles without pieces skip this work.
                context.bounds = ZK_Piece_Bounds::of(3, corners);
                prepare(context, k, corners);
                triangulate_pieces(pieces, callback, &context);
            }
        }
        // This stands outside the box test so that skipped triangles use up their colour too:
        // triangle k has colors[k]. The pointer set after the last triangle is not read.
        if (colors && !single_color)
            context.color = colors + k + 1;
    }
}

} // namespace zorvi::detail
