#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// The plane of a polygon by Newell's method: a unit normal (a, b, c), pointing to +z for a polygon that runs
// counter-clockwise seen from +z, and d through the centroid. Fewer than three points give (0, 0, 0, 0).
ZORVI_API ZK_Plane ZR_Newell_Plane(int count, ZK_Point const* points);

// Fills a polygon inside the window with the face record's hatch pattern: thin lines, dashed or not, in the polygon's
// plane, cut to the polygon (and to the complex clip); with the opaque pattern flag the polygon is first filled solid.
// A null colour takes the rendition's.
ZORVI_API void ZR_Hatch_DC_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_Point const* points, ZK_RGB32 const* color);
