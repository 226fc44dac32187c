#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// Fills for pen devices: an area is covered with strokes, each a thin solid polyline sent to the renderer's
// draw_2di_polyline action, in the rendition's face pattern. The solid pattern is covered by strokes at most one pen
// width apart and outlined; the line patterns become hatches, cross hatches or grids of small squares whose spacing
// is `spacing` pen widths. Other patterns draw nothing. A pen width or spacing below 1 counts as 1. The caller's
// rendition and points are not changed.

// One closed polygon. Solid fills of more than four points run horizontally or vertically; `shrink` first moves the
// polygon inward by half the pen width.
ZORVI_API void ZR_Fill_2DI_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_DCI_Point const* points, int pen_width, int spacing, bool horizontal,
                                   bool shrink);
ZORVI_API void ZR_Fill_2D_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_Point const* points, int pen_width, int spacing, bool horizontal, bool shrink);
// A triangle strip, outlined along its boundary.
ZORVI_API void ZR_Fill_2DI_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                        ZK_DCI_Point const* points, int pen_width, int spacing, bool horizontal);
ZORVI_API void ZR_Fill_2D_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                       ZK_Point const* points, int pen_width, int spacing, bool horizontal);

// Cover a triangle or a quadrilateral with strokes parallel to its longest edge, at most one pen width apart, as one
// zig-zag polyline; the outline is the caller's. Degenerate and non-convex quadrilaterals are filled as triangles.
ZORVI_API void ZR_Pen_Fill_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                    ZK_DCI_Point const& p0, ZK_DCI_Point const& p1, ZK_DCI_Point const& p2,
                                    int pen_width);
ZORVI_API void ZR_Pen_Fill_Quadrilateral(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                         ZK_DCI_Point const& p0, ZK_DCI_Point const& p1, ZK_DCI_Point const& p2,
                                         ZK_DCI_Point const& p3, int pen_width);

// Moves every edge of the polygon inward by `distance` device units and every vertex to the crossing of its two
// moved edges, in place; z is kept. Coincident vertices move together. The polygon is left as it is when the
// distance is 0, all vertices coincide, fewer than three distinct vertices remain or its winding cannot be told.
ZORVI_API void ZR_Shrink_DC_Polygon(int count, ZK_Point* points, int distance);
