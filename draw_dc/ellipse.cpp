#include "draw_dc/ellipse_sweep.h"
#include "raster/thin_line.h"

#include <zorvi/draw_dc/elliptical_points.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/standard_routines.h>

#include <cmath>

// Ellipses become polygons of their outline, closed through the centre when they are sectors; arcs become polylines.
// The number of points grows with the square root of the larger radius. Below a radius of one unit both are a dot.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

constexpr int bevel_join = 1;

// What differs between the float and the integer level.
template <class Point> struct Level;
template <> struct Level<ZK_Point> {
    static constexpr Id dot = Id::draw_dc_dot;
    static constexpr Id arc = Id::draw_dc_elliptical_arc;
    static ZK_DCI_Point truncated(ZK_Point const& p) { return {to_int(p.x), to_int(p.y), to_int(p.z)}; }
    static ZK_Point as_float(ZK_Point const& p) { return p; }
    static bool finite(ZK_Point const& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
};
template <> struct Level<ZK_DCI_Point> {
    static constexpr Id dot = Id::draw_dci_dot;
    static constexpr Id arc = Id::draw_dci_elliptical_arc;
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
template <class Point>
bool drawn_as_dot(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Point const* center,
                  Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    if (!Level<Point>::finite(*center) || !Level<Point>::finite(*radii) || !std::isfinite(start) ||
        !std::isfinite(end) || !std::isfinite(rotation))
        return true;
    if (larger_radius(*radii) < 1.0F) {
        renderer->call<Level<Point>::dot>(rendition, center, color);
        return true;
    }
    return false;
}

template <class Point>
void tessellate_ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Point const* center,
                        Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    if (drawn_as_dot(renderer, rendition, center, radii, start, end, rotation, color))
        return;
    Ellipse_Sweep const sweep = normalized_sweep(start, end);
    int const n = ellipse_point_count(larger_radius(*radii), sweep);
    ZK_Local_Point_Buffer<ZK_DCI_Point> points(n + 1);
    ZR_Compute_Elliptical_Points(*center, *radii, static_cast<float>(sweep.start), static_cast<float>(sweep.end),
                                 static_cast<float>(rotation), n, points.data());
    int count = n;
    if (!sweep.full())
        points[count++] = Level<Point>::truncated(*center);
    renderer->call<Id::draw_dci_polygon>(rendition, count, points.data(), color);
}

// Arcs are stroked with bevel joins and without fitting dashes to segments, on the caller's other line attributes.
void prepare_arc_line(ZK_Rendition& copy) {
    ZK_Line_Data const& line = *copy->line;
    if (line.fit_pattern)
        copy.modify_line().fit_pattern = false;
    if (copy->line->join != bevel_join)
        copy.modify_line().join = bevel_join;
    if (copy->line->joins_in_gaps)
        copy.modify_line().joins_in_gaps = false;
}

void draw_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, int count, ZK_Point const* points,
                   ZK_RGB32 const* color) {
    if (color)
        renderer->call<Id::draw_dc_colorized_polyline>(&rendition, count, points, color, true);
    else
        renderer->call<Id::draw_dc_polyline>(&rendition, count, points);
}

void draw_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, int count,
                   ZK_DCI_Point const* points, ZK_RGB32 const* color) {
    if (color)
        renderer->call<Id::draw_dci_colorized_polyline>(&rendition, count, points, color, true);
    else
        renderer->call<Id::draw_dci_polyline>(&rendition, count, points);
}

// Under a complex clip: an arc that comes back uncut is handed whole to the arc action without the clip, a cut thin
// arc is drawn piece by piece, and a wide arc keeps the clip for what its expansion draws.
template <class Point>
void clip_arc(ZK_Renderer_Data const* renderer, ZK_Rendition& copy, ZK_Contour_Set const& region, Point const* center,
              Point const* radii, Ellipse_Sweep const& sweep, double rotation, int n, ZK_RGB32 const* color) {
    ZK_Local_Point_Buffer<ZK_Point> points(n);
    ZR_Compute_Elliptical_Points(Level<Point>::as_float(*center), Level<Point>::as_float(*radii),
                                 static_cast<float>(sweep.start), static_cast<float>(sweep.end),
                                 static_cast<float>(rotation), n, points.data());
    ZK_Contour_Set const outline(n, points.data(), false);
    ZK_Contour_Set pieces;
    region.parts_inside(pieces, outline);
    bool const thin = is_thin_line(renderer, copy);
    int const contours = pieces && pieces->points ? pieces->contour_count : 0;
    if (!thin) {
        prepare_arc_line(copy);
        draw_polyline(renderer, copy, n, points.data(), color);
        return;
    }
    if (contours == 0)
        return;
    copy.set_complex_clip(nullptr, false);
    if (contours == 1 && pieces->counts[0] == n && pieces->points[0] == points[0] &&
        pieces->points[n - 1] == points[n - 1]) {
        auto const narrowed = [](double angle) { return static_cast<double>(static_cast<float>(angle)); };
        renderer->call<Level<Point>::arc>(&copy, center, radii, narrowed(sweep.start), narrowed(sweep.end),
                                          narrowed(rotation), color);
        return;
    }
    prepare_arc_line(copy);
    int first = 0;
    for (int c = 0; c < contours; ++c) {
        if (pieces->counts[c] > 0)
            draw_polyline(renderer, copy, pieces->counts[c], pieces->points + first, color);
        first += std::max(pieces->counts[c], 0);
    }
}

template <class Point>
void tessellate_arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Point const* center,
                    Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    if (drawn_as_dot(renderer, rendition, center, radii, start, end, rotation, color))
        return;
    ZK_Rendition copy = *rendition;
    ZK_Contour_Set const region = rendition->net()->transform->complex_clip;
    Ellipse_Sweep const sweep = normalized_sweep(start, end);
    int const n = ellipse_point_count(larger_radius(*radii), sweep);
    if (region)
        return clip_arc(renderer, copy, region, center, radii, sweep, rotation, n, color);
    ZK_Local_Point_Buffer<ZK_DCI_Point> points(n);
    ZR_Compute_Elliptical_Points(*center, *radii, static_cast<float>(sweep.start), static_cast<float>(sweep.end),
                                 static_cast<float>(rotation), n, points.data());
    prepare_arc_line(copy);
    draw_polyline(renderer, copy, n, points.data(), color);
}

} // namespace

void ZR_Tessellate_DC_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* center,
                              ZK_Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    tessellate_ellipse(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Tessellate_DCI_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                               ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                               double rotation, ZK_RGB32 const* color) {
    tessellate_ellipse(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Tessellate_DC_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                     double rotation, ZK_RGB32 const* color) {
    tessellate_arc(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Tessellate_DCI_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                                      double rotation, ZK_RGB32 const* color) {
    tessellate_arc(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DC_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                 double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DC_Ellipse(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DCI_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                                  double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DCI_Ellipse(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DC_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                        double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DC_Elliptical_Arc(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DCI_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                         ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start,
                                         double end, double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DCI_Elliptical_Arc(renderer, rendition, center, radii, start, end, rotation, color);
}
