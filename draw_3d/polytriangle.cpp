/*
 * Draws triangle strips and filled polygons given in modelling coordinates. A strip's points are
 * transformed once into the arrays of a `Mesh_Frame`, which the strip loop then reads by index to
 * pick a route for each triangle. A polygon takes no such path itself: it is split into triangles,
 * and each is handed back to the renderer as a three-point strip through `draw_3d_polytriangle`.
 * The context passed to the triangulation carries the renderer and rendition to that callback.
 */
#include "draw_3d/mesh_frame.h"

#include <zorvi/draw_3d/polygon.h>
#include <zorvi/draw_3d/triangle_clip.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/geometry/point_set.h>
#include <zorvi/render/standard_routines.h>

// A polytriangle is one strip of plain triangles in the face attributes. Clean stretches go as runs to the 2D
// action; triangles at the w limit, and every triangle while cutting planes are in force, go alone to the
// dispatcher, which clips and cuts them in homogeneous space.
namespace zorvi::detail {
namespace {

// `count` is a number of points, so a run of t triangles passes t + 2. The point type picks the
// action at compile time.
template <class Point>
void draw_2d_run(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, int count, Point const* points) {
    if constexpr (std::is_same_v<Point, ZK_Point>)
        renderer.call<ZK_Action_Id::draw_2d_polytriangle>(&rendition, count, points);
    else
        renderer.call<ZK_Action_Id::draw_2dd_polytriangle>(&rendition, count, points);
}

template <class Real> void draw_polytriangle(Mesh_Frame<Real>& frame, int n, ZK_Point_Of<Real> const* points) {
    frame.take_cutting_planes();
    if (!frame.transform(n, points))
        return;
    ZK_Cutting_Plane_Set const* planes = frame.plane_set();
    auto const* device = frame.device.data();
    ZK_Clip_Code const* codes = frame.codes.data();
    // The whole strip can skip clipping only when every point is inside and no planes are left to
    // cut it. The double instantiation has no such shortcut.
    if constexpr (std::is_same_v<Real, float>)
        if (frame.all_inside && !planes) {
            frame.renderer.template call<ZK_Action_Id::draw_dc_polytriangle>(&frame.local, n, device);
            return;
        }
    auto const behind = [&](int k) { return (codes[k] & ZK_Clip::behind_eye) != 0; };
    auto const unusable = [&](int k) { return (codes[k] & (ZK_Clip::behind_eye | not_finite)) != 0; };
    int j = 0;
    while (j + 2 < n) {
        // Advancing by one drops this triangle alone, since its last two points still begin the
        // next one.
        if (Mesh_Frame<Real>::rejected(codes[j], codes[j + 1], codes[j + 2])) {
            ++j;
            continue;
        }
        if (planes || behind(j) || behind(j + 1) || behind(j + 2)) {
            // Offset by j so that w[0] to w[2] pair with the device points j to j + 2.
            float const* w = frame.w.data() + j;
            ZR_Clip_Or_Cut_2DW_Plain_Triangle(&frame.renderer, &frame.local, codes[j] | codes[j + 1] | codes[j + 2],
                                              planes, &device[j], &device[j + 1], &device[j + 2], w[0], w[1], w[2]);
            ++j;
            continue;
        }
        // Triangle k uses points k to k + 2, so growing the run needs a test of only the one new
        // point. With n = 8 and point 6 behind the eye, `last` stops at 3 and points 0 to 5 go out
        // as one run; triangles 4 and 5 are then clipped singly.
        int last = j; // the run's last triangle
        while (last + 3 < n && !unusable(last + 3))
            ++last;
        draw_2d_run(frame.renderer, frame.local, last - j + 3, device + j);
        j = last + 1;
    }
}

template <class Point> void draw_polygon_triangle(Point const* a, Point const* b, Point const* c, void* user_data) {
    auto const& context = *static_cast<ZK_Polygon_Triangle_Context const*>(user_data);
    // The three pointers need not be adjacent, while a strip wants an array. `corners` is declared
    // first so that it outlives `triangle`.
    Point const corners[3] = {*a, *b, *c};
    ZK_Polytriangle const triangle(3, corners, false);
    context.renderer->call<ZK_Action_Id::draw_3d_polytriangle>(context.rendition, &triangle);
}

template <class Point>
void draw_polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int n, Point const* points) {
    if (n == 3) {
        ZK_Polytriangle const triangle(3, points, false);
        renderer->call<ZK_Action_Id::draw_3d_polytriangle>(rendition, &triangle);
        return;
    }
    ZK_Contour_Set const contour(n, points, false);
    // Lives on this stack frame, so the callback may use it only until `triangulate` returns.
    ZK_Polygon_Triangle_Context context{renderer, rendition};
    // The pointer's type selects the float or double overload.
    void (*callback)(Point const*, Point const*, Point const*, void*) = ZR_Draw_3D_Polygon_Triangle;
    contour->triangulate(callback, &context);
}

} // namespace
} // namespace zorvi::detail

void ZR_Draw_3D_Polygon_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* context) {
    zorvi::detail::draw_polygon_triangle(a, b, c, context);
}

void ZR_Draw_3D_Polygon_Triangle(ZK_Point_D const* a, ZK_Point_D const* b, ZK_Point_D const* c, void* context) {
    zorvi::detail::draw_polygon_triangle(a, b, c, context);
}

void ZR_Standard_Draw_3D_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_Polytriangle const* polytriangle) {
    ZK_Point_Set_Data const& set = **polytriangle;
    // Fewer than three points make no triangle.
    if (set.count < 3)
        return;
    // Double points win when both forms are present; with neither, nothing is drawn.
    if (set.points_d) {
        zorvi::detail::Mesh_Frame<double> frame(*renderer, *rendition);
        zorvi::detail::draw_polytriangle(frame, set.count, set.points_d);
    } else if (set.points) {
        zorvi::detail::Mesh_Frame<float> frame(*renderer, *rendition);
        zorvi::detail::draw_polytriangle(frame, set.count, set.points);
    }
}

void ZR_Standard_Draw_3D_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Polygon const* polygon) {
    ZK_Point_Set_Data const& set = **polygon;
    if (set.count < 3)
        return;
    if (set.points_d)
        zorvi::detail::draw_polygon(renderer, rendition, set.count, set.points_d);
    else if (set.points)
        zorvi::detail::draw_polygon(renderer, rendition, set.count, set.points);
}
