#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/device_space.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>

#include <cmath>

// A polygon wholly in the window goes to the device level; one that crosses the window's edge is triangulated, and
// the 2D strip actions clip its triangles.

namespace {

using Id = ZK_Action_Id;

struct Polygon_Context {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_RGB32 const* color;
};

ZK_Shape_Engine_Data const* fill_engine(ZK_Rendition const& rendition) {
    ZK_Fill_Shape const& shape = rendition->face->fill_shape;
    return shape ? shape->engine : nullptr;
}

bool finite(ZK_Point const& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool finite(ZK_DCI_Point const&) { return true; }

ZK_Point as_float(ZK_DCI_Point const& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

void triangulate(Polygon_Context& context, int count, ZK_Point const* points);

void cut_polygon(Polygon_Context& context, int count, ZK_Point const* points) { triangulate(context, count, points); }
void cut_polygon(Polygon_Context& context, int count, ZK_DCI_Point const* points) {
    ZK_Local_Point_Buffer<ZK_Point> floats(count);
    for (int i = 0; i < count; ++i)
        floats[i] = as_float(points[i]);
    triangulate(context, count, floats.data());
}

void draw_whole(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_Point const* points,
                ZK_RGB32 const* color) {
    r->call<Id::draw_dc_polygon>(rendition, count, points, color);
}
void draw_whole(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points,
                ZK_RGB32 const* color) {
    r->call<Id::draw_dci_polygon>(rendition, count, points, color);
}

// A triangle that crosses the window's edge: the 2D form sends one colour for the strip, the integer form one per
// triangle.
void draw_triangle(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_Point const* points,
                   ZK_RGB32 const* color) {
    if (color)
        r->call<Id::draw_2d_colorized_polytriangle>(rendition, 3, points, color, true);
    else
        r->call<Id::draw_2d_polytriangle>(rendition, 3, points);
}
void draw_triangle(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_DCI_Point const* points,
                   ZK_RGB32 const* color) {
    if (color)
        r->call<Id::draw_2di_colorized_polytriangle>(rendition, 3, points, color, false);
    else
        r->call<Id::draw_2di_polytriangle>(rendition, 3, points);
}

template <class Point>
void draw_polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                  ZK_RGB32 const* color) {
    if ((*rendition)->face->pattern == ZK_Face_Pattern_Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = fill_engine(*rendition))
            engine->draw_2d_polygon(renderer, rendition, count, points, color);
        return;
    }
    if (count < 3)
        return;
    // A point that is not a number has no place to be clipped to: the polygon is dropped.
    for (int i = 0; i < count; ++i)
        if (!finite(points[i]))
            return;
    ZK_Scratch_Array<ZK_Clip_Code, 64> codes(count);
    int const inside = ZR_Clip((*rendition)->transform->hard_clip, count, points, codes.data());
    if (inside == count)
        return draw_whole(renderer, rendition, count, points, color);
    if (inside == 0)
        return;
    if (count == 3)
        return draw_triangle(renderer, rendition, points, color);
    Polygon_Context context{renderer, rendition, color};
    cut_polygon(context, count, points);
}

} // namespace

namespace zorvi::detail {

// Each triangle of a polygon that crosses the window's edge, through the 2D strip actions.
void ZR_Draw_Polygon_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* data) {
    auto const& context = *static_cast<Polygon_Context const*>(data);
    ZK_Point const triangle[3] = {*a, *b, *c};
    if (context.color)
        context.renderer->call<Id::draw_2d_colorized_polytriangle>(context.rendition, 3, triangle, context.color,
                                                                   false);
    else
        context.renderer->call<Id::draw_2d_polytriangle>(context.rendition, 3, triangle);
}

} // namespace zorvi::detail

namespace {

// On the screen's x-y plane, however the polygon slopes in depth.
void triangulate(Polygon_Context& context, int count, ZK_Point const* points) {
    ZK_Contour_Set polygon(count, points, false);
    polygon.modify().force_projection(ZK_Vector{0, 0, 1});
    polygon->triangulate(zorvi::detail::ZR_Draw_Polygon_Triangle, &context);
}

} // namespace

void ZR_Standard_Draw_2D_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_RGB32 const* color) {
    draw_polygon(renderer, rendition, count, points, color);
}

void ZR_Standard_Draw_2DI_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_RGB32 const* color) {
    draw_polygon(renderer, rendition, count, points, color);
}
