#pragma once

#include "draw_dc/ellipse_sweep.h"
#include "raster/thin_line.h"

#include <zorvi/draw_dc/elliptical_points.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

// One tessellator for the ellipses and arcs of every level. Ellipses become polygons of their outline, closed through
// the centre when they are sectors; arcs become polylines. The number of points grows with the square root of the
// larger radius. Below a radius of one unit both are a dot, and input that is not finite draws nothing. A level names
// the point type it takes and the actions it draws with; the device levels also cut arcs against the complex clip.
namespace zorvi::detail {

template <class Point> struct Ellipse_Input;
template <> struct Ellipse_Input<ZK_Point> {
    static ZK_DCI_Point truncated(ZK_Point const& p) { return {to_int(p.x), to_int(p.y), to_int(p.z)}; }
    static ZK_Point as_float(ZK_Point const& p) { return p; }
    static bool finite(ZK_Point const& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
};
template <> struct Ellipse_Input<ZK_DCI_Point> {
    static ZK_DCI_Point truncated(ZK_DCI_Point const& p) { return p; }
    static ZK_Point as_float(ZK_DCI_Point const& p) {
        return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    }
    static bool finite(ZK_DCI_Point const&) { return true; }
};

template <class Point> float larger_radius(Point const& radii) {
    return static_cast<float>(radii.x > radii.y ? radii.x : radii.y);
}

// Input that has no outline draws nothing; one smaller than a unit is a dot. Returns true when that settled it.
template <class Level, class Point>
bool drawn_as_dot(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Point const* center,
                  Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    using Input = Ellipse_Input<Point>;
    if (!Input::finite(*center) || !Input::finite(*radii) || !std::isfinite(start) || !std::isfinite(end) ||
        !std::isfinite(rotation))
        return true;
    if (larger_radius(*radii) < 1.0F) {
        renderer->call<Level::dot>(rendition, center, color);
        return true;
    }
    return false;
}

template <class Level, class Point>
void tessellate_ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Point const* center,
                        Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    if (drawn_as_dot<Level>(renderer, rendition, center, radii, start, end, rotation, color))
        return;
    Ellipse_Sweep const sweep = normalized_sweep(start, end);
    int const n = ellipse_point_count(larger_radius(*radii), sweep);
    ZK_Local_Point_Buffer<ZK_DCI_Point> points(n + 1);
    ZR_Compute_Elliptical_Points(*center, *radii, static_cast<float>(sweep.start), static_cast<float>(sweep.end),
                                 static_cast<float>(rotation), n, points.data());
    int count = n;
    if (!sweep.full())
        points[count++] = Ellipse_Input<Point>::truncated(*center);
    renderer->call<Level::polygon>(rendition, count, points.data(), color);
}

// Arcs are stroked with bevel joins and without fitting dashes to segments, on the caller's other line attributes.
inline void prepare_arc_line(ZK_Rendition& copy) {
    if (copy->line->fit_pattern)
        copy.modify_line().fit_pattern = false;
    if (copy->line->join != ZK_Line_Join_Style::bevel)
        copy.modify_line().join = ZK_Line_Join_Style::bevel;
    if (copy->line->joins_in_gaps)
        copy.modify_line().joins_in_gaps = false;
}

template <ZK_Action_Id Plain, ZK_Action_Id Colorized, class Point>
void draw_arc_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, int count, Point const* points,
                       ZK_RGB32 const* color) {
    if (color)
        renderer->call<Colorized>(&rendition, count, points, color, true);
    else
        renderer->call<Plain>(&rendition, count, points);
}

// Under a complex clip: an arc that comes back uncut is handed whole to the arc action without the clip, a cut thin
// arc is drawn piece by piece, and a wide arc keeps the clip for what its expansion draws.
template <class Level, class Point>
void clip_arc(ZK_Renderer_Data const* renderer, ZK_Rendition& copy, ZK_Contour_Set const& region, Point const* center,
              Point const* radii, Ellipse_Sweep const& sweep, double rotation, int n, ZK_RGB32 const* color) {
    ZK_Local_Point_Buffer<ZK_Point> points(n);
    ZR_Compute_Elliptical_Points(Ellipse_Input<Point>::as_float(*center), Ellipse_Input<Point>::as_float(*radii),
                                 static_cast<float>(sweep.start), static_cast<float>(sweep.end),
                                 static_cast<float>(rotation), n, points.data());
    if (!is_thin_line(renderer, copy)) {
        prepare_arc_line(copy);
        draw_arc_polyline<ZK_Action_Id::draw_dc_polyline, ZK_Action_Id::draw_dc_colorized_polyline>(
            renderer, copy, n, points.data(), color);
        return;
    }
    ZK_Contour_Set const outline(n, points.data(), false);
    ZK_Contour_Set pieces;
    region.parts_inside(pieces, outline);
    int const contours = pieces && pieces->points ? pieces->contour_count : 0;
    if (contours == 0)
        return;
    copy.set_complex_clip(nullptr, false);
    if (contours == 1 && pieces->counts[0] == n && pieces->points[0] == points[0] &&
        pieces->points[n - 1] == points[n - 1]) {
        auto const narrowed = [](double angle) { return static_cast<double>(static_cast<float>(angle)); };
        renderer->call<Level::arc>(&copy, center, radii, narrowed(sweep.start), narrowed(sweep.end), narrowed(rotation),
                                   color);
        return;
    }
    prepare_arc_line(copy);
    int first = 0;
    for (int c = 0; c < contours; ++c) {
        if (pieces->counts[c] > 0)
            draw_arc_polyline<ZK_Action_Id::draw_dc_polyline, ZK_Action_Id::draw_dc_colorized_polyline>(
                renderer, copy, pieces->counts[c], pieces->points + first, color);
        first += std::max(pieces->counts[c], 0);
    }
}

template <class Level, class Point>
void tessellate_arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Point const* center,
                    Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    if (drawn_as_dot<Level>(renderer, rendition, center, radii, start, end, rotation, color))
        return;
    ZK_Rendition copy = *rendition;
    Ellipse_Sweep const sweep = normalized_sweep(start, end);
    int const n = ellipse_point_count(larger_radius(*radii), sweep);
    if constexpr (Level::clips_arcs) {
        ZK_Contour_Set const region = rendition->net()->transform->complex_clip;
        if (region)
            return clip_arc<Level>(renderer, copy, region, center, radii, sweep, rotation, n, color);
    }
    ZK_Local_Point_Buffer<ZK_DCI_Point> points(n);
    ZR_Compute_Elliptical_Points(*center, *radii, static_cast<float>(sweep.start), static_cast<float>(sweep.end),
                                 static_cast<float>(rotation), n, points.data());
    prepare_arc_line(copy);
    draw_arc_polyline<Level::polyline, Level::colorized_polyline>(renderer, copy, n, points.data(), color);
}

} // namespace zorvi::detail
