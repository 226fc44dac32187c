#pragma once

#include <zorvi/raster/span.h>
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

// Thin one-colour segments inside the window, drawn as the span lines draw them, with one set-up for all: the
// contrast colour is matched in the palette once and a segment's colour again only when it differs from the last.
// The caller has found the line thin.
class Flat_Thin_Lines {
public:
    Flat_Thin_Lines(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition);
    Flat_Thin_Lines(Flat_Thin_Lines const&) = delete;
    Flat_Thin_Lines& operator=(Flat_Thin_Lines const&) = delete;
    ~Flat_Thin_Lines() = default;

    // The segment from points[0] to points[1].
    void draw(ZK_DCI_Point const* points, ZK_RGB32 const& color);

private:
    ZK_Renderer_Data const* renderer_;
    ZK_Rendition const* rendition_;
    ZK_Span_Data data_;
    bool matched_ = false;
};

} // namespace zorvi::detail
