#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/draw_dc/polygon.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/geometry/polygon_rank.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>

#include <cmath>

// A polygon inside the window becomes triangle strips: a convex one a single zig-zag strip, any other one the
// triangles of its triangulation. Under a complex clip it is intersected with the region and each convex piece is
// drawn again without the clip.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;
using Code = ZK_Face_Pattern_Code;

constexpr int largest_strip = 64;
constexpr float edge_on = 1e-6F;
constexpr ZK_Vector screen_normal{0, 0, 1};

struct Polygon_Context {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_RGB32 const* color;
    ZK_Plane plane; // the pieces of a clipped polygon take their depth from it
};

void draw_triangle(Polygon_Context const& context, ZK_Point const* triangle) {
    if (context.color)
        context.renderer->call<Id::draw_dc_colorized_polytriangle>(context.rendition, 3, triangle, context.color, true);
    else
        context.renderer->call<Id::draw_dc_polytriangle>(context.rendition, 3, triangle);
}

// The depth of the plane over (x, y); a plane seen edge-on keeps the depth the point has.
float plane_depth(ZK_Plane const& plane, ZK_Point const& p) {
    if (std::fabs(plane.c) < edge_on)
        return p.z;
    return -(plane.a * p.x + plane.b * p.y + plane.d) / plane.c;
}

} // namespace

namespace zorvi::detail {

// Each triangle of a concave or complex polygon, as one triangle.
void ZR_Draw_DC_Polygon_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* data) {
    ZK_Point const triangle[3] = {*a, *b, *c};
    draw_triangle(*static_cast<Polygon_Context const*>(data), triangle);
}

// Each convex piece of a clipped polygon, again through the polygon action, at the depth of the polygon's plane.
void ZR_Draw_DC_Polygon_Piece(int count, ZK_Point const* points, void* data) {
    auto const& context = *static_cast<Polygon_Context const*>(data);
    ZK_Local_Point_Buffer<ZK_Point> piece(count);
    for (int i = 0; i < count; ++i) {
        piece[i] = points[i];
        piece[i].z = plane_depth(context.plane, points[i]);
    }
    context.renderer->call<Id::draw_dc_polygon>(context.rendition, count, piece.data(), context.color);
}

} // namespace zorvi::detail

namespace {

// The region and the polygon are both taken on the x-y plane of the screen, whatever the polygon's slope in depth.
void draw_clipped(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_Point const* points,
                  ZK_RGB32 const* color) {
    ZK_Contour_Set const region = rendition->net()->transform->complex_clip;
    ZK_Rendition const copy = ZR_Rendition_Without_Complex_Clip(*rendition);
    ZK_Contour_Set polygon(count, points, false);
    polygon.modify().force_projection(screen_normal);
    ZK_Contour_Set const inside = polygon.intersect(region);
    if (!inside || inside->contour_count <= 0 || !inside->points)
        return;
    Polygon_Context context{renderer, &copy, color, ZR_Newell_Plane(count, points)};
    inside->polygonize(ZR_Draw_DC_Polygon_Piece, &context, 0);
}

void draw_triangulated(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                       ZK_Point const* points, ZK_RGB32 const* color) {
    ZK_Contour_Set polygon(count, points, false);
    polygon.modify().force_projection(screen_normal);
    Polygon_Context context{renderer, rendition, color, {}};
    polygon->triangulate(ZR_Draw_DC_Polygon_Triangle, &context);
}

// The points in the order 0, 1, n-1, 2, n-2, ...: a strip whose triangles fan across a convex polygon.
void draw_zig_zag(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_Point const* points,
                  ZK_RGB32 const* color) {
    ZK_Point strip[largest_strip];
    int low = 0, high = count - 1;
    for (int i = 0; i < count; ++i)
        strip[i] = (i == 0 || i % 2 == 1) ? points[low++] : points[high--];
    if (color)
        renderer->call<Id::draw_dc_colorized_polytriangle>(rendition, count, strip, color, true);
    else
        renderer->call<Id::draw_dc_polytriangle>(rendition, count, strip);
}

ZK_Shape_Engine_Data const* fill_engine(ZK_Rendition const& rendition) {
    ZK_Fill_Shape const& shape = rendition.net()->face->fill_shape;
    return shape ? shape->engine : nullptr;
}

} // namespace

void ZR_Standard_Draw_DC_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_RGB32 const* color) {
    if (count < 3)
        return;
    ZK_Face_Pattern const pattern = rendition->net()->face->pattern;
    if (pattern == Code::hatch)
        return ZR_Hatch_DC_Polygon(renderer, rendition, count, points, color);
    if (pattern == Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = fill_engine(*rendition))
            engine->draw_2d_polygon(renderer, rendition, count, points, color);
        return;
    }
    if (rendition->net()->transform->complex_clip)
        return draw_clipped(renderer, rendition, count, points, color);
    if (count == 3) {
        Polygon_Context const context{renderer, rendition, color, {}};
        return draw_triangle(context, points);
    }
    if (count > largest_strip || ZR_Rank_Polygon(count, points) != ZK_Polygon_Rank::convex)
        return draw_triangulated(renderer, rendition, count, points, color);
    draw_zig_zag(renderer, rendition, count, points, color);
}

void ZR_Standard_Draw_DCI_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_RGB32 const* color) {
    if (count < 3)
        return;
    ZK_Net_Data const& net = *rendition->net();
    if (net.face->pattern == Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = fill_engine(*rendition))
            engine->draw_2d_polygon(renderer, rendition, count, points, color);
        return;
    }
    if (net.face->pattern == Code::hatch || net.transform->complex_clip || count > 3) {
        ZK_Local_Point_Buffer<ZK_Point> floats(count);
        for (int i = 0; i < count; ++i)
            floats[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                         static_cast<float>(points[i].z)};
        return ZR_Standard_Draw_DC_Polygon(renderer, rendition, count, floats.data(), color);
    }
    if (color)
        renderer->call<Id::draw_dci_colorized_polytriangle>(rendition, 3, points, color, false);
    else
        renderer->call<Id::draw_dci_polytriangle>(rendition, 3, points);
}
