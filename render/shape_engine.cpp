/*
 * Draws polygons, triangle strips, polylines and markers for shapes by handing them to the
 * renderer's ordinary integer device actions. Overloads taking float points round them and pass on
 * to the integer overload of the same name. Polygons are cut into triangles, which go through the
 * strip method, and the strip, line and marker methods pick an action from the optional data they
 * were given. Before that they replace the pattern or marker symbol on a local copy of the
 * rendition, so the caller's rendition is not changed.
 */
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/pattern.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>

namespace {

using Id = ZK_Action_Id;

// The marker symbol the plain form of a shape marker is drawn with.
constexpr int plain_marker_symbol = 4;

// Both the fewest corners a polygon needs to cover any area and the length of the strip made for
// each triangle.
constexpr int triangle_points = 3;

// The points at the nearest pixels, in a buffer that lives for the call.
class Rounded_Points {
public:
    Rounded_Points(int count, ZK_Point const* points) : buffer(count) {
        ZR_Round_Points_To_DCI(points, count, buffer.data());
    }
    // The pointer is good only while this object lives, so the object must be a named local that
    // spans the drawing call.
    ZK_DCI_Point const* data() const { return buffer.data(); }

private:
    ZK_Local_Point_Buffer<ZK_DCI_Point> buffer;
};

// Carries the arguments of one polygon call through the `void*` of the triangulation callback. The
// pointers are borrowed and must stay valid until `triangulate` returns.
struct Triangle_Drawing {
    ZK_Shape_Engine_Data const* engine;
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_RGB32 const* colors;
};

// Callback for `triangulate`; `user_data` must point to a `Triangle_Drawing`. The corners come as
// separate pointers, so they are gathered into an array, and the float overload then rounds them
// back to pixels. Each triangle gets the same `colors` pointer, not advanced, so the colours are
// not matched to the polygon's corners.
void draw_triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* user_data) {
    auto const& drawing = *static_cast<Triangle_Drawing const*>(user_data);
    ZK_Point const strip[triangle_points] = {*a, *b, *c};
    drawing.engine->draw_2d_polytriangle(drawing.renderer, drawing.rendition, triangle_points, strip, drawing.colors,
                                         ZK_Shape_Color::plain, nullptr, 1, nullptr, nullptr);
}

} // namespace

ZK_Shape_Engine_Data::~ZK_Shape_Engine_Data() = default;

// The handle pairs this engine with the index as given; the index is not checked here, and the
// same goes for the fill and marker forms.
ZK_Line_Shape ZK_Shape_Engine_Data::line_shape(int index) const { return {this, index}; }

ZK_Fill_Shape ZK_Shape_Engine_Data::fill_shape(int index) const { return {this, index}; }

ZK_Marker_Shape ZK_Shape_Engine_Data::marker_shape(int index) const { return {this, index}; }

// More than three points are triangulated as one contour seen along z, and each triangle is drawn as a strip.
void ZK_Shape_Engine_Data::draw_2d_polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_DCI_Point const* points, ZK_RGB32 const* colors) const {
    // Fewer than three points enclose nothing, so nothing is drawn and no contour is built.
    if (count < triangle_points)
        return;
    // A triangle is already a strip, so it skips triangulation and keeps its integer coordinates.
    if (count == triangle_points) {
        draw_2d_polytriangle(renderer, rendition, count, points, colors, ZK_Shape_Color::plain, nullptr, 1, nullptr,
                             nullptr);
        return;
    }
    // The contour is built from float points, which hold whole numbers exactly up to 16777216.
    // Declared ahead of `contours`, so the buffer is destroyed after the set that was built from
    // it.
    ZK_Local_Point_Buffer<ZK_Point> corners(count);
    for (int i = 0; i < count; ++i)
        corners[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                      static_cast<float>(points[i].z)};
    ZK_Contour_Set contours(count, corners.data(), false);
    contours.modify().force_projection(ZK_Vector{0, 0, 1});
    // A local is enough, because the triangles are drawn from inside the `triangulate` call.
    Triangle_Drawing drawing{this, renderer, rendition, colors};
    contours->triangulate(&draw_triangle, &drawing);
}

void ZK_Shape_Engine_Data::draw_2d_polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_Point const* points, ZK_RGB32 const* colors) const {
    // `rounded.data()` has the integer point type, so the call below resolves to the other
    // overload and does not recurse.
    Rounded_Points const rounded(count, points);
    draw_2d_polygon(renderer, rendition, count, rounded.data(), colors);
}

// The optional arrays are tested in a fixed order: parameters first, then normals, then colours.
// With parameters the colours, w values and normals go along too; with normals a null stands where
// parameters would go. `mode` matters only when colours come alone, and w values given without
// parameters or normals are not passed on.
void ZK_Shape_Engine_Data::draw_2d_polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                                ZK_Shape_Color const& mode, ZK_Parameter const* parameters,
                                                int parameter_width, float const* w, ZK_Vector const* normals) const {
    // The pattern is changed on this copy, which lives until the renderer call has returned.
    ZK_Rendition solid = *rendition;
    solid.set_face_pattern(ZK_Face_Pattern_Code::solid);
    if (parameters)
        renderer->call<Id::draw_2di_textured_polytriangle>(&solid, count, points, colors, parameters, parameter_width,
                                                           w, normals);
    else if (normals)
        renderer->call<Id::draw_2di_phong_polytriangle>(&solid, count, points, normals, colors, nullptr, w);
    else if (colors && mode == ZK_Shape_Color::per_vertex)
        renderer->call<Id::draw_2di_gouraud_polytriangle>(&solid, count, points, colors);
    else if (colors)
        renderer->call<Id::draw_2di_colorized_polytriangle>(&solid, count, points, colors,
                                                            mode != ZK_Shape_Color::per_item);
    else
        renderer->call<Id::draw_2di_polytriangle>(&solid, count, points);
}

void ZK_Shape_Engine_Data::draw_2d_polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                                ZK_Shape_Color const& mode, ZK_Parameter const* parameters,
                                                int parameter_width, float const* w, ZK_Vector const* normals) const {
    Rounded_Points const rounded(count, points);
    draw_2d_polytriangle(renderer, rendition, count, rounded.data(), colors, mode, parameters, parameter_width, w,
                         normals);
}

// Chooses as the strip method does, but changes the line pattern instead of the face pattern. With
// colours alone, `per_vertex` selects the gouraud action, `per_item` the colorized one with a
// final false, and `plain` the colorized one with a final true.
void ZK_Shape_Engine_Data::draw_2d_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                            ZK_Shape_Color const& mode, ZK_Parameter const* parameters,
                                            int parameter_width, float const* w, ZK_Vector const* normals) const {
    ZK_Rendition solid = *rendition;
    solid.set_line_pattern(ZK_Line_Pattern_Code::solid);
    if (parameters)
        renderer->call<Id::draw_2di_textured_polyline>(&solid, count, points, colors, parameters, parameter_width, w,
                                                       normals);
    else if (normals)
        renderer->call<Id::draw_2di_phong_polyline>(&solid, count, points, normals, colors, nullptr, w);
    else if (colors && mode == ZK_Shape_Color::per_vertex)
        renderer->call<Id::draw_2di_gouraud_polyline>(&solid, count, points, colors);
    else if (colors)
        renderer->call<Id::draw_2di_colorized_polyline>(&solid, count, points, colors,
                                                        mode != ZK_Shape_Color::per_item);
    else
        renderer->call<Id::draw_2di_polyline>(&solid, count, points);
}

void ZK_Shape_Engine_Data::draw_2d_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_Point const* points, ZK_RGB32 const* colors, ZK_Shape_Color const& mode,
                                            ZK_Parameter const* parameters, int parameter_width, float const* w,
                                            ZK_Vector const* normals) const {
    Rounded_Points const rounded(count, points);
    draw_2d_polyline(renderer, rendition, count, rounded.data(), colors, mode, parameters, parameter_width, w, normals);
}

// Markers have neither a gouraud nor a phong branch: `per_vertex` colours go to the colorized
// action with a final true, and normals are passed on only together with parameters.
void ZK_Shape_Engine_Data::draw_2d_polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                              ZK_Shape_Color const& mode, ZK_Parameter const* parameters,
                                              int parameter_width, ZK_Vector const* normals) const {
    ZK_Rendition plain = *rendition;
    // A rendition that already uses the plain symbol is drawn with its marker record as it is;
    // `modify_marker` is called only for a real change.
    if (plain->marker->symbol != plain_marker_symbol) {
        ZK_Marker_Data& marker = plain.modify_marker();
        marker.symbol = plain_marker_symbol;
        // Goes together with the new symbol: the marker record used for this drawing must no
        // longer refer to a shape.
        marker.marker_shape.release();
    }
    if (parameters)
        renderer->call<Id::draw_2di_textured_polymarker>(&plain, count, points, colors, parameters, parameter_width,
                                                         normals);
    else if (colors)
        renderer->call<Id::draw_2di_colorized_polymarker>(&plain, count, points, colors,
                                                          mode != ZK_Shape_Color::per_item);
    else
        renderer->call<Id::draw_2di_polymarker>(&plain, count, points);
}

void ZK_Shape_Engine_Data::draw_2d_polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                              ZK_Shape_Color const& mode, ZK_Parameter const* parameters,
                                              int parameter_width, ZK_Vector const* normals) const {
    Rounded_Points const rounded(count, points);
    draw_2d_polymarker(renderer, rendition, count, rounded.data(), colors, mode, parameters, parameter_width, normals);
}
