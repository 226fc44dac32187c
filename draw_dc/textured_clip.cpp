/*
 * Clips a textured triangle strip to a region made of contours and hands the surviving pieces back
 * to the renderer as ordinary textured triangles. draw_textured_through_dc turns the strip into
 * float points and, when there is a complex clip, cuts each triangle of the strip against the
 * region on its own. Each piece is triangulated, and the callback works out depth, color, texture
 * parameter, w and normal at every new corner from the source triangle's three corners. The
 * context struct carries that source triangle to the callback, so its pointers must be set before
 * each triangulation. Without a complex clip the whole strip is passed on in one call.
 */
#include "draw_dc/strip.h"
#include "draw_dc/surface_edges.h"

#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/draw_dc/surface_strips.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/renderer.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double flat_plane = 1e-5;
constexpr double flat_weights = 0.001;
constexpr float channel_max = 255.0F;

// Clamping comes before the narrowing, since a corner slightly outside the triangle gives a weight
// below 0 or above 1. With a, b, c = 0, 100, 200 and u = 0.25, t = 0.5 the value is 25 + 100 =
// 125.
std::uint8_t weighted_byte(int a, int b, int c, float u, float t) {
    float const value = (1.0F - u - t) * static_cast<float>(a) + u * static_cast<float>(b) + t * static_cast<float>(c);
    return static_cast<std::uint8_t>(zorvi::detail::to_int(std::clamp(value, 0.0F, channel_max)));
}

// The weights of the triangle's second and third corner at (x, y).
void weights(ZK_Point const* p, ZK_Point const& v, float& u, float& t) {
    // Twice the signed area of the triangle; nu and nt below are the same measure for the parts
    // opposite the second and third corner. For (0,0), (4,0), (0,4) and v = (1,2), det is 16, nu
    // is 4 and nt is 8, so u = 0.25 and t = 0.5.
    float const det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    // Written as a negated >= so that a NaN determinant also ends here. Zero weights give every
    // point the values of the first corner and avoid a division by nearly zero.
    if (!(std::abs(static_cast<double>(det)) >= flat_weights)) {
        u = t = 0;
        return;
    }
    float const nu = (p[2].x - v.x) * (p[0].y - v.y) - (p[2].y - v.y) * (p[0].x - v.x);
    float const nt = (p[1].y - v.y) * (p[0].x - v.x) - (p[1].x - v.x) * (p[0].y - v.y);
    u = static_cast<float>(static_cast<double>(nu) / det);
    t = static_cast<float>(static_cast<double>(nt) / det);
}

// The triangle's corners in the order its contour runs: reversed when they turn counter-clockwise.
ZK_Point const* contour_order(ZK_Point const* p, ZK_Point (&reversed)[3]) {
    float const turn = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (!(turn > 0))
        return p;
    reversed[0] = p[2];
    reversed[1] = p[1];
    reversed[2] = p[0];
    return reversed;
}

} // namespace

// Puts the points on the plane through the triangle by solving for the two slopes of z. With
// corners (0,0,0), (4,0,8), (0,4,4), det is 16, a is -2 and b is -1, so the point (1,2) gets z = 2
// + 2 = 4. A triangle with almost no area has no usable slope, and its points all take the mean of
// the three depths.
void ZR_Set_Triangle_Plane_Z(ZK_Point const* triangle, int count, ZK_Point* points) {
    ZK_Point const& p0 = triangle[0];
    float const dx1 = triangle[1].x - p0.x, dy1 = triangle[1].y - p0.y, dz1 = triangle[1].z - p0.z;
    float const dx2 = triangle[2].x - p0.x, dy2 = triangle[2].y - p0.y, dz2 = triangle[2].z - p0.z;
    double const det = static_cast<double>(dx1) * dy2 - static_cast<double>(dx2) * dy1;
    if (!(std::abs(det) >= flat_plane)) {
        float const mean = (p0.z + triangle[1].z + triangle[2].z) / 3.0F;
        for (int i = 0; i < count; ++i)
            points[i].z = mean;
        return;
    }
    double const a = (static_cast<double>(dz2) * dy1 - static_cast<double>(dy2) * dz1) / det;
    double const b = (static_cast<double>(dx2) * dz1 - static_cast<double>(dz2) * dx1) / det;
    for (int i = 0; i < count; ++i)
        points[i].z = static_cast<float>(p0.z - a * (points[i].x - p0.x) - b * (points[i].y - p0.y));
}

// parameter_width is the step from one corner's parameter to the next, so the three inputs need
// not be adjacent.
void ZR_Barycentric_Parameter(ZK_Parameter const* parameters, int parameter_width, ZK_Parameter& result, float u,
                              float t) {
    ZK_Parameter const& a = parameters[0];
    ZK_Parameter const& b = parameters[parameter_width];
    ZK_Parameter const& c = parameters[static_cast<std::ptrdiff_t>(2) * parameter_width];
    float const s = 1.0F - u - t;
    result = {s * a.u + u * b.u + t * c.u, s * a.v + u * b.v + t * c.v, s * a.w + u * b.w + t * c.w};
}

void ZR_Barycentric_RGB32(ZK_RGB32 const* colors, ZK_RGB32& result, float u, float t) {
    result.red = weighted_byte(colors[0].red, colors[1].red, colors[2].red, u, t);
    result.green = weighted_byte(colors[0].green, colors[1].green, colors[2].green, u, t);
    result.blue = weighted_byte(colors[0].blue, colors[1].blue, colors[2].blue, u, t);
    result.alpha = weighted_byte(colors[0].alpha, colors[1].alpha, colors[2].alpha, u, t);
}

// user_data must point to a ZK_Textured_Clip_Context whose points are the uncut source triangle.
// The weights are measured against those points, in strip order, which is also the order of the
// attribute arrays.
void ZR_Textured_Clip_Triangle_Callback(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* user_data) {
    auto const& context = *static_cast<ZK_Textured_Clip_Context const*>(user_data);
    ZK_Point corners[3] = {*a, *b, *c};
    ZR_Set_Triangle_Plane_Z(context.points, 3, corners);
    ZK_RGB32 colors[3];
    ZK_Parameter parameters[3];
    float w[3];
    ZK_Vector normals[3];
    for (int i = 0; i < 3; ++i) {
        float u = 0, t = 0;
        weights(context.points, corners[i], u, t);
        float const s = 1.0F - u - t;
        ZR_Barycentric_Parameter(context.parameters, context.parameter_width, parameters[i], u, t);
        // Colors, w and normals are optional; an array left unfilled here is replaced by a null
        // pointer in the call below.
        if (context.colors)
            ZR_Barycentric_RGB32(context.colors, colors[i], u, t);
        if (context.w)
            w[i] = s * context.w[0] + u * context.w[1] + t * context.w[2];
        if (context.normals) {
            ZK_Vector const* n = context.normals;
            normals[i] = {s * n[0].x + u * n[1].x + t * n[2].x, s * n[0].y + u * n[1].y + t * n[2].y,
                          s * n[0].z + u * n[1].z + t * n[2].z};
        }
    }
    // The interpolated parameters are packed, hence a width of 1 whatever the source had. The
    // rendition is the context's copy made for use without the clip, so these triangles are not
    // cut again.
    context.renderer->call<ZK_Action_Id::draw_dc_textured_polytriangle>(
        &context.rendition, 3, corners, context.colors ? colors : nullptr, parameters, 1, context.w ? w : nullptr,
        context.normals ? normals : nullptr);
}

namespace zorvi::detail {

void draw_textured_through_dc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                              ZK_DCI_Point const* points, ZK_RGB32 const* colors, ZK_Parameter const* parameters,
                              int parameter_width, float const* w, ZK_Vector const* normals) {
    ZK_Local_Point_Buffer<ZK_Point> floats(count);
    to_float_points(count, points, floats.data());
    if (!has_complex_clip(*rendition)) {
        renderer->call<ZK_Action_Id::draw_dc_textured_polytriangle>(rendition, count, floats.data(), colors, parameters,
                                                                    parameter_width, w, normals);
        return;
    }
    ZK_Transform_Data const& transform = *rendition->net()->transform;
    ZK_Contour_Set const region =
        ZR_Offset_Contour_Set(transform.complex_clip, transform.viewport.left, transform.viewport.bottom);
    if (!region)
        return;
    ZK_Textured_Clip_Context context{
        renderer, ZR_Rendition_Without_Complex_Clip(*rendition), nullptr, nullptr, nullptr, parameter_width, nullptr,
        nullptr};
    // Each point from the third on closes one triangle, so five points give k = 0, 1, 2 and fewer
    // than three give none.
    for (int k = 0; k + 2 < count; ++k) {
        ZK_Point const* corners = floats.data() + k;
        ZK_Point reversed[3];
        // Neighboring triangles of a strip usually turn opposite ways, so the direction is settled
        // for each one. Only the contour is reversed: the context keeps the unreversed corners,
        // which must stay in step with the colors, parameters, w and normals.
        ZK_Contour_Set pieces = pieces_of(region, contour_order(corners, reversed));
        if (!pieces || pieces->contour_count == 0)
            continue;
        std::ptrdiff_t const first = k;
        context.points = corners;
        context.colors = colors ? colors + first : nullptr;
        // Parameters advance by their width while the other arrays advance by one. Unlike those,
        // they are not checked for null, so the caller has to supply them.
        context.parameters = parameters + first * parameter_width;
        context.w = w ? w + first : nullptr;
        context.normals = normals ? normals + first : nullptr;
        triangulate_pieces(pieces, ZR_Textured_Clip_Triangle_Callback, &context);
    }
}

} // namespace zorvi::detail
