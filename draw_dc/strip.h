#pragma once

#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/raster/attribute_view.h>
#include <zorvi/raster/span.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>

// What every strip action does before its own scan conversion: fill shapes go to their engine, hatches and complex
// clips go back through the DC action.
namespace zorvi::detail {

// The engine of the face record's fill shape, or null when it has none (the strip then draws nothing).
ZK_Shape_Engine_Data const* fill_shape_engine(ZK_Rendition const& rendition);

bool has_complex_clip(ZK_Rendition const& rendition);

// The strip's points as floats, exactly.
void to_float_points(int count, ZK_DCI_Point const* points, ZK_Point* out);

// The region's pieces of one triangle, in the region's precision: sets of two precisions do not meet.
ZK_Contour_Set pieces_of(ZK_Contour_Set const& region, ZK_Point const* corners);

// Triangulates the pieces in the plane of the screen; pieces of a double-precision region reach the callback
// narrowed to floats.
void triangulate_pieces(ZK_Contour_Set& pieces, ZK_Contour_Set_Data::Plain_Triangle_Callback callback, void* context);

// Cuts each strip triangle against the complex clip (moved by the viewport origin) and hands the pieces of each
// triangle to `redraw` (context, triangle index, its three float points, the pieces' set) on a rendition without
// complex clip. Triangles whose bounds miss the region's are skipped before any allocation.
using Piece_Redraw = void (*)(ZK_Redraw_Context& context, int triangle, ZK_Point const* corners);
void redraw_strip_in_clip(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, int count,
                          ZK_Point const* points, ZK_RGB32 const* colors, bool single_color, Piece_Redraw prepare,
                          ZK_Contour_Set_Data::Plain_Triangle_Callback callback);

} // namespace zorvi::detail
