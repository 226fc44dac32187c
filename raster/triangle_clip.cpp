/*
 * Cuts single 2D triangles down to the part inside a rectangle and hands that part on as a
 * triangle strip. Both routes build a ZK_Triangle_Clip_Context, run clip() and then read the
 * points back through for_strip. The preclip route stores pixel-rounded points in the caller's
 * arrays, while the drawing route clips to the widened hard clip and calls the renderer action
 * that fits the attributes present. When clip() lists no point, testing one rectangle corner tells
 * a triangle that covers the whole rectangle from one that misses it.
 */
#include "raster/triangle_clip_context.h"

#include <zorvi/math/numeric.h>
#include <zorvi/raster/triangle_clip.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <algorithm>
#include <limits>

namespace {

using namespace zorvi::detail;

bool perspective_parameters(ZK_Rendition const* rendition) {
    return (rendition->net()->misc->perspective_flags & ZK_Perspective_Flags::parameters) != 0;
}

// Expects three consecutive vertices in each input array that is not null and returns false when
// nothing with an area is left. Each output array is written only when its input exists, so the
// caller may pass null for the others, but those in use need room for all the strip points, and
// clipped_parameters for `width` sets per point.
template <class Real>
bool preclip(ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle, ZK_Point_Of<Real> const* points,
             int& count, ZK_DCI_Point* clipped, ZK_RGB32 const* colors, ZK_RGB32* clipped_colors,
             ZK_Parameter const* parameters, int width, ZK_Parameter* clipped_parameters, float const* w,
             float* clipped_w, ZK_Vector const* normals, ZK_Vector* clipped_normals) {
    if (!parameters)
        width = 0;
    // A negative width would turn the pointer steps and copy lengths below into negative offsets,
    // so it counts as no parameters.
    width = std::max(width, 0);
    ZK_Point_Of<Real> const* const vertices[3] = {points, points + 1, points + 2};
    ZK_RGB32 const* const vertex_colors[3] = {colors, colors ? colors + 1 : nullptr, colors ? colors + 2 : nullptr};
    // The sets lie flat, `width` per vertex: with a width of 2, vertex 1 starts at set 2 and
    // vertex 2 at set 4. The offset is computed as ptrdiff_t so that doubling a large width does
    // not overflow int.
    ZK_Parameter const* const vertex_parameters[3] = {parameters, parameters ? parameters + width : nullptr,
                                                      parameters ? parameters + 2 * std::ptrdiff_t{width} : nullptr};
    // Missing w values become 1 for all three vertices. Equal values make the perspective
    // correction leave its parameter unchanged, so the interpolation is then linear.
    float const vertex_w[3] = {w ? w[0] : 1.0F, w ? w[1] : 1.0F, w ? w[2] : 1.0F};
    ZK_Vector const* const vertex_normals[3] = {normals, normals ? normals + 1 : nullptr,
                                                normals ? normals + 2 : nullptr};
    ZK_Triangle_Clip_Context<Real> context(rectangle, vertices, vertex_colors, vertex_parameters, width, vertex_w,
                                           vertex_normals, perspective_parameters(rendition));
    context.clip();
    if (context.count() == 0) {
        // No edge passes through the rectangle here, so its corners are either all inside the
        // triangle or all outside, and one of them can answer for all four.
        if (!context.contains(static_cast<Real>(rectangle.left), static_cast<Real>(rectangle.bottom)))
            return false;
        context.list_rectangle();
    }
    // A part of fewer than three points is no strip.
    if (context.count() < 3)
        return false;
    // Set only on success; after a false return the caller's count still holds its old value.
    count = context.count();
    // `in` counts in the order of the context's list and `out` in strip order. Mixing them up
    // would pair attributes with the wrong points.
    context.for_strip([&](int out, int in) {
        ZK_Point_Of<Real> const& p = context.point(in);
        // Rounding comes after the clipping, so the cuts are computed at full precision. The depth
        // is rounded like x and y.
        clipped[out] = {round_to_pixel(p.x), round_to_pixel(p.y), round_to_pixel(p.z)};
        if (colors)
            clipped_colors[out] = context.color(in);
        if (normals)
            clipped_normals[out] = context.normal(in);
        if (parameters) {
            std::copy_n(context.parameters(in), width, clipped_parameters + static_cast<std::ptrdiff_t>(out) * width);
            // The w values accompany the parameters: without parameters clipped_w stays untouched,
            // even when it is not null.
            if (clipped_w)
                clipped_w[out] = context.w_value(in);
        }
    });
    return true;
}

// The hard clip with its right and top bounds one further, as the scan conversion leaves them out.
ZK_Int_Rectangle widened_hard_clip(ZK_Rendition const* rendition) {
    ZK_Int_Rectangle r = rendition->net()->transform->hard_clip;
    // Pixel columns 0 to 99 become the bounds 0 and 100, so column 99 survives a conversion that
    // leaves out its right bound. The addition saturates so that a bound at the integer limit does
    // not wrap round.
    r.right = saturating_add(r.right, 1);
    r.top = saturating_add(r.top, 1);
    return r;
}

} // namespace

bool ZR_Preclip_2D_Triangle(ZK_Renderer_Data const*, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
                            ZK_Point const* points, int& count, ZK_DCI_Point* clipped, ZK_RGB32 const* colors,
                            ZK_RGB32* clipped_colors, ZK_Parameter const* parameters, int width,
                            ZK_Parameter* clipped_parameters, float const* w, float* clipped_w,
                            ZK_Vector const* normals, ZK_Vector* clipped_normals) {
    return preclip(rendition, rectangle, points, count, clipped, colors, clipped_colors, parameters, width,
                   clipped_parameters, w, clipped_w, normals, clipped_normals);
}

// The point type selects the precision: these points are clipped in double, those of the overload
// above in float.
bool ZR_Preclip_2D_Triangle(ZK_Renderer_Data const*, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
                            ZK_Point_D const* points, int& count, ZK_DCI_Point* clipped, ZK_RGB32 const* colors,
                            ZK_RGB32* clipped_colors, ZK_Parameter const* parameters, int width,
                            ZK_Parameter* clipped_parameters, float const* w, float* clipped_w,
                            ZK_Vector const* normals, ZK_Vector* clipped_normals) {
    return preclip(rendition, rectangle, points, count, clipped, colors, clipped_colors, parameters, width,
                   clipped_parameters, w, clipped_w, normals, clipped_normals);
}

// Unlike the preclip functions, this one takes each vertex by its own pointers and passes the
// strip on without rounding its coordinates. The strip arrays live on this stack frame, so they
// are valid only until the action returns.
void ZR_Draw_Clipped_2D_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* p0,
                                 ZK_Point const* p1, ZK_Point const* p2, ZK_RGB32 const* c0, ZK_RGB32 const* c1,
                                 ZK_RGB32 const* c2, ZK_Parameter const* t0, ZK_Parameter const* t1,
                                 ZK_Parameter const* t2, int width, float w0, float w1, float w2, ZK_Vector const* n0,
                                 ZK_Vector const* n1, ZK_Vector const* n2) {
    // The third colour decides the mode: with c2 there is a colour per vertex, with c0 alone one
    // colour serves the whole triangle, and with neither no colour is passed.
    bool const vertex_colors = c2 != nullptr;
    ZK_RGB32 const* const one_color = !vertex_colors ? c0 : nullptr;
    bool const textured = t0 != nullptr;
    bool const phong = n0 != nullptr;
    if (!textured)
        width = 0;
    width = std::max(width, 0);

    ZK_Point const* const vertices[3] = {p0, p1, p2};
    ZK_RGB32 const* const colors[3] = {vertex_colors ? c0 : nullptr, vertex_colors ? c1 : nullptr,
                                       vertex_colors ? c2 : nullptr};
    // The first pointer stands for its group: when t0 is null, t1 and t2 are ignored, and the
    // normals below follow n0 in the same way.
    ZK_Parameter const* const parameters[3] = {t0, textured ? t1 : nullptr, textured ? t2 : nullptr};
    float const w[3] = {w0, w1, w2};
    ZK_Vector const* const normals[3] = {n0, phong ? n1 : nullptr, phong ? n2 : nullptr};
    ZK_Int_Rectangle const rectangle = widened_hard_clip(rendition);
    ZK_Triangle_Clip_Context<float> context(rectangle, vertices, colors, parameters, width, w, normals,
                                            perspective_parameters(rendition));
    context.clip();
    if (context.count() == 0) {
        if (!context.contains(static_cast<float>(rectangle.left), static_cast<float>(rectangle.bottom)))
            return;
        context.list_rectangle();
    }
    int const n = context.count();
    if (n < 3)
        return;

    ZK_Point strip[clip_list_size];
    ZK_RGB32 strip_colors[clip_list_size];
    float strip_w[clip_list_size];
    ZK_Vector strip_normals[clip_list_size];
    // The length is multiplied in 64 bits, since the point count times a large width could exceed
    // an int.
    ZK_Scratch_Array<ZK_Parameter, clip_list_size * stack_parameter_sets> strip_parameters(std::int64_t{n} * width);
    // Absent attributes get fixed fill values (black, w of 1, a zero normal) so that the arrays
    // hold defined contents. The calls below pass null for colours or normals the caller did not
    // give, so the fills do not reach an action as real data.
    context.for_strip([&](int out, int in) {
        strip[out] = context.point(in);
        strip_colors[out] = vertex_colors ? context.color(in) : one_color ? *one_color : ZK_RGB32(0, 0, 0);
        strip_w[out] = textured ? context.w_value(in) : 1.0F;
        strip_normals[out] = phong ? context.normal(in) : ZK_Vector{0, 0, 0};
        std::copy_n(context.parameters(in), width, strip_parameters.data() + static_cast<std::ptrdiff_t>(out) * width);
    });

    using enum ZK_Action_Id;
    // Order matters: parameters win over normals, and normals over colours. The textured action
    // can take colours and normals as well, so testing for normals first would lose the parameters
    // of a triangle that has both.
    if (textured) {
        // A single colour was copied to each strip point above, because this call passes a colour
        // list without saying that one entry serves all.
        ZK_RGB32 const* strip_color_list = vertex_colors || one_color ? strip_colors : nullptr;
        renderer->call<draw_dc_textured_polytriangle>(rendition, n, strip, strip_color_list, strip_parameters.data(),
                                                      width, strip_w, phong ? strip_normals : nullptr);
    } else if (phong) {
        renderer->call<draw_dc_phong_polytriangle>(rendition, n, strip, strip_normals,
                                                   vertex_colors ? strip_colors : nullptr, nullptr, nullptr);
    } else if (vertex_colors) {
        renderer->call<draw_dc_gouraud_polytriangle>(rendition, n, strip, strip_colors);
    } else if (one_color) {
        // The true tells the action that one_color points to a single colour and not to one per
        // point.
        renderer->call<draw_dc_colorized_polytriangle>(rendition, n, strip, one_color, true);
    } else {
        renderer->call<draw_dc_polytriangle>(rendition, n, strip);
    }
}

void ZR_Call_Draw_DC_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_Point const* points, ZK_RGB32 const* colors,
                                           ZK_Parameter const* parameters, int width, float const* w,
                                           ZK_Vector const* normals) {
    renderer->call<ZK_Action_Id::draw_dc_textured_polytriangle>(rendition, count, points, colors, parameters, width, w,
                                                                normals);
}

// The angles arrive as float and are widened here to the double arguments given to the action.
void ZR_Call_Draw_DC_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                    ZK_Point const* center, ZK_Point const* radii, float start, float end,
                                    float rotation, ZK_RGB32 const* color) {
    renderer->call<ZK_Action_Id::draw_dc_elliptical_arc>(rendition, center, radii, static_cast<double>(start),
                                                         static_cast<double>(end), static_cast<double>(rotation),
                                                         color);
}
