/*
 * Draws Phong-shaded triangle strips given in integer or float device points. The integer routine
 * makes the missing vertex data and scans the strip triangle by triangle. The float routine makes
 * world points and w from the unrounded points, passes them with the rounded points to the
 * renderer's integer action, and draws hatch lines last. A hatched strip that reaches the integer
 * routine goes to the float action, whose standard routine passes on a copy with a solid pattern,
 * so the two do not call each other endlessly.
 */
#include "draw_dc/strip.h"
#include "draw_dc/surface_edges.h"
#include "raster/span_setup.h"

#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/surface_spans.h>
#include <zorvi/render/standard_routines.h>

#include <cstddef>
#include <utility>

namespace {

using namespace zorvi;
using namespace zorvi::detail;
using Code = ZK_Face_Pattern_Code;

// The world points and w values a Phong strip is drawn with: the caller's, or made from the device points. w is
// made only under perspective flags, and world points whenever they are missing.
class Phong_Inputs {
public:
    Phong_Inputs(ZK_Rendition const& rendition, int perspective_flags, int count, ZK_Point const* device,
                 ZK_Point const* world_points, float const* w_values)
        : world(world_points), w(w_values) {
        // When neither the caller nor the flags supply a reason to make w, it stays null and the
        // scan uses 1.
        bool const need_w = !w && perspective_flags != 0;
        if (!world) {
            back_project(rendition, count, device, made_world.reserve(count));
            world = made_world.data();
        }
        // The world points have to exist by now, because w is computed from them.
        if (need_w) {
            w_of_points(rendition, count, world, made_w.reserve(count));
            w = made_w.data();
        }
    }

    // Either pointer may lead into this object's own buffers, so both last only as long as the
    // object does.
    ZK_Point const* world;
    float const* w;

private:
    ZK_Local_Point_Buffer<ZK_Point> made_world;
    ZK_Scratch_Array<float> made_w;
};

void prepare_piece(ZK_Redraw_Context& context, int, ZK_Point const* corners) {
    ZR_Setup_Depth_Plane(corners, corners + 1, corners + 2, context);
}

template <class Attributes>
void scan_phong_strip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                      ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                      ZK_Point const* world, float const* w, ZK_Fill_Pattern pattern) {
    ZK_Net_Data const& net = *rendition->net();
    ZK_Span_Data data;
    data.color = resolved_color(net.color->front_color.rgb, renderer);
    data.contrast_color = resolved_color(net.color->contrast_color.rgb, renderer);
    data.pattern = std::move(pattern);
    ZK_RGB32 const front = net.color->front_color.rgb;
    int const offset = net.face->depth_offset;
    ZK_Span_Batch batch;
    // Holds data by reference, so each call sees the face normal of the triangle being scanned.
    // Nothing flushes after the loop, which relies on scan_triangle handing over its spans before
    // it returns.
    auto flush = [&](ZK_Span const* spans, int n, int first_y) {
        ZR_Rasterize_DC_Spans_C24_R(renderer, rendition, &data, spans, n, first_y);
    };
    // Each point from the third on closes a triangle with the two before it, so 5 points give
    // triangles at k = 0, 1 and 2.
    for (int k = 0; k + 2 < count; ++k) {
        ZK_DCI_Point const* p = points + k;
        if (p[0].y == p[1].y && p[1].y == p[2].y)
            continue;
        Scan_Vertex<Attributes> v[3];
        for (int i = 0; i < 3; ++i) {
            std::ptrdiff_t const point = k + i;
            Surface_Vertex& a = v[i].attributes;
            v[i].point = p[i];
            // The offset saturates instead of wrapping round, and shifts only the scanned depth;
            // the face normal below is taken from the unshifted points.
            v[i].point.z = saturating_add(p[i].z, offset);
            a.color = colors ? colors[point] : front;
            a.parameter = {0, 0, 0};
            a.position = world[point];
            a.normal = normals[point];
            a.w = w ? w[point] : 1.0F;
            std::fill_n(a.lighting, 6, 0.0F);
        }
        data.face_normal = triangle_normal(p, world + k);
        scan_triangle<Attributes>(v[0], v[1], v[2], batch, flush);
    }
}

// Face pattern 76 hands the whole strip to the fill shape's engine, which is told of normals and w.
template <class Point>
bool drawn_as_shape(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                    ZK_Vector const* normals, ZK_RGB32 const* colors, float const* w) {
    if (rendition->net()->face->pattern != Code::shape)
        return false;
    // Without an engine nothing is drawn, yet the strip counts as handled, so the caller does not
    // fall back to another fill.
    if (ZK_Shape_Engine_Data const* engine = fill_shape_engine(*rendition))
        engine->draw_2d_polytriangle(renderer, rendition, count, points, colors, ZK_Shape_Color::with_normals, nullptr,
                                     0, w, normals);
    return true;
}

} // namespace

void ZR_Standard_Draw_DCI_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_DCI_Point const* points, ZK_Vector const* normals,
                                             ZK_RGB32 const* colors, ZK_Point const* world, float const* w) {
    if (count < 3 || !normals)
        return;
    if (drawn_as_shape(renderer, rendition, count, points, normals, colors, w))
        return;
    ZK_Net_Data const& net = *rendition->net();
    ZK_Local_Point_Buffer<ZK_Point> device(count);
    to_float_points(count, points, device.data());
    // A clipped strip leaves here, ahead of the hatch test and the Phong scan, and its normals and
    // world points go unused.
    if (has_complex_clip(*rendition)) {
        // Each piece is drawn flat, in its triangle's first colour.
        redraw_strip_in_clip(renderer, *rendition, count, device.data(), colors, false, prepare_piece,
                             ZR_Redraw_Clipped_Triangle);
        return;
    }
    if (net.face->pattern == Code::hatch) {
        renderer->call<ZK_Action_Id::draw_dc_phong_polytriangle>(rendition, count, device.data(), normals, colors,
                                                                 world, w);
        return;
    }
    // Positions divided by w matter only where the rasterizer reads them.
    ZK_Fill_Pattern pattern = span_fill_pattern(*net.face);
    // Zero flags keep missing w values from being made. The pattern is tested here, before the
    // lambda below moves it away.
    int const flags =
        per_pixel_spans_read_positions(*rendition, static_cast<bool>(pattern)) ? net.misc->perspective_flags : 0;
    Phong_Inputs const inputs(*rendition, flags, count, device.data(), world, w);
    // A Phong strip has neither texture parameters nor lighting of its vertices.
    constexpr unsigned unread = Unread_Attributes::parameters | Unread_Attributes::lighting;
    // The callback empties pattern by moving it, so it must run only once.
    with_surface_attributes<unread>(flags, [&](auto attributes) {
        scan_phong_strip<decltype(attributes)>(renderer, rendition, count, points, normals, colors, inputs.world,
                                               inputs.w, std::move(pattern));
    });
}

void ZR_Standard_Draw_DC_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                            ZK_Point const* world, float const* w) {
    if (count < 3 || !normals)
        return;
    if (drawn_as_shape(renderer, rendition, count, points, normals, colors, w))
        return;
    ZK_Net_Data const& net = *rendition->net();
    // Made from the float points, so the integer routine need not project world points back from
    // rounded ones.
    Phong_Inputs const inputs(*rendition, net.misc->perspective_flags, count, points, world, w);
    bool const hatched = net.face->pattern == Code::hatch;
    if (draws_solid_pass(*rendition)) {
        ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(count);
        ZR_Round_Points_To_DCI(points, count, rounded.data());
        // The pattern is changed in a copy, which leaves the caller's rendition hatched for the
        // lines below.
        ZK_Rendition solid = *rendition;
        if (hatched)
            solid.set_face_pattern(Code::solid);
        renderer->call<ZK_Action_Id::draw_dci_phong_polytriangle>(&solid, count, rounded.data(), normals, colors,
                                                                  inputs.world, inputs.w);
    }
    // Drawn after the solid pass so that the lines lie on top of it.
    if (hatched)
        hatch_strip(renderer, rendition, count, points, colors);
}
