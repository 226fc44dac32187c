#pragma once

#include <zorvi/render/pattern.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>

namespace zorvi::detail {

// A solid line whose weight times "Line Thickness" is at most one pixel. The polyline actions and the span lines ask
// this one question, so neither hands a line to the other that the other hands back; a product that is not a number
// counts as thin for both.
inline bool is_thin_line(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition) {
    ZK_Line_Data const& line = *rendition.net()->line;
    if (line.pattern != ZK_Line_Pattern_Code::solid)
        return false;
    float const thickness = renderer ? renderer->current_renderer_options.line_thickness() : 1.0F;
    return !(static_cast<float>(line.weight) * thickness > 1.0F);
}

// The segments of a thin polyline inside the window, with no region to clip them, as span lines: segment i in
// colors[i], or all in colors[0] when `single_color`, or all in the front colour when `colors` is null. What the
// rasterizer is told is set up once for them all.
void draw_thin_segments(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                        ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color);

// What a polyline action hands on before drawing a thin line itself: a line of the shape pattern to its engine (with
// the Phong normals and w values when there are normals, else the colours alone), any other line that is not thin to
// `expand`. Returns true when it handed the line on.
template <class Point, class Expand>
bool route_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                    ZK_RGB32 const* colors, ZK_Shape_Color mode, float const* w, ZK_Vector const* normals,
                    Expand expand) {
    ZK_Line_Data const& line = *rendition->net()->line;
    if (line.pattern == ZK_Line_Pattern_Code::shape) {
        if (line.line_shape && line.line_shape->engine) {
            int const parameter_width = normals ? 0 : 1;
            line.line_shape->engine->draw_2d_polyline(renderer, rendition, count, points, colors, mode, nullptr,
                                                      parameter_width, w, normals);
        }
        return true;
    }
    if (!is_thin_line(renderer, *rendition)) {
        expand();
        return true;
    }
    return false;
}

} // namespace zorvi::detail
