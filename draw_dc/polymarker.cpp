/*
 * Draws a list of markers at float or integer points, with no colours, one colour for all or one
 * colour each. The public functions differ just in point type and colour arguments and meet in the
 * template draw_markers, which decides between the shape engine and single glyphs. The colour
 * layout travels twice, as a mode for the engine and as a flag for the glyph loop, so the two must
 * agree.
 */
#include <zorvi/raster/marker_glyph.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>

// Markers inside the window: the marker shape's engine takes the whole list at once, any other symbol is drawn glyph
// by glyph through the DC actions.

namespace {

// The marker shape's engine when the marker record asks for its shape, else null.
ZK_Shape_Engine_Data const* shape_engine(ZK_Rendition const& rendition) {
    ZK_Marker_Data const& marker = *rendition->marker;
    if (marker.symbol != ZK_Marker_Data::shape_symbol)
        return nullptr;
    // Null here means a shape symbol without a shape, or a shape without an engine.
    return marker.marker_shape ? marker.marker_shape->engine : nullptr;
}

// Kept apart from shape_engine, whose null cannot tell another symbol from a shape that has no
// engine.
bool is_shape(ZK_Rendition const& rendition) { return rendition->marker->symbol == ZK_Marker_Data::shape_symbol; }

// The identity overload lets draw_markers treat both point types alike.
ZK_Point as_float(ZK_Point const& p) { return p; }
ZK_Point as_float(ZK_DCI_Point const& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

template <class Point>
void draw_markers(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                  ZK_RGB32 const* colors, bool single_color, ZK_Shape_Color mode) {
    if (is_shape(*rendition)) {
        if (ZK_Shape_Engine_Data const* engine = shape_engine(*rendition))
            engine->draw_2d_polymarker(renderer, rendition, count, points, colors, mode, nullptr, 1, nullptr);
        // Returns even when no engine was found: such markers draw nothing and do not fall back to
        // the glyphs.
        return;
    }
    ZK_RGB32 const* color = colors;
    for (int i = 0; i < count; ++i) {
        // A named copy, because the marker routine takes the point by address.
        ZK_Point const point = as_float(points[i]);
        ZR_Draw_Standard_Marker(renderer, rendition, &point, color, false);
        // A null colour stays null, and a single colour is used again for each marker; otherwise
        // marker i gets colors[i].
        if (color && !single_color)
            ++color;
    }
}

// Derives the engine's mode from the flag that steers the glyph loop, which keeps the two in
// agreement.
ZK_Shape_Color colorized_mode(bool single_color) {
    return single_color ? ZK_Shape_Color::single : ZK_Shape_Color::per_item;
}

} // namespace

void ZR_Standard_Draw_DC_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_Point const* points) {
    // With null colours the flag has no effect; the glyph loop tests the pointer first.
    draw_markers(renderer, rendition, count, points, nullptr, true, ZK_Shape_Color::plain);
}

void ZR_Standard_Draw_DCI_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_DCI_Point const* points) {
    draw_markers(renderer, rendition, count, points, nullptr, true, ZK_Shape_Color::plain);
}

void ZR_Standard_Draw_DC_Colorized_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                              bool single_color) {
    draw_markers(renderer, rendition, count, points, colors, single_color, colorized_mode(single_color));
}

void ZR_Standard_Draw_DCI_Colorized_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                               bool single_color) {
    draw_markers(renderer, rendition, count, points, colors, single_color, colorized_mode(single_color));
}
