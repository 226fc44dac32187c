#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// Under a complex clip region, the DC and DCI actions cut their primitive against the region and draw the pieces
// again on a copy of the rendition that has no complex clip, so a redraw never cuts again.

// A copy of `rendition` whose net and transform record are private and hold no complex clip.
ZORVI_API ZK_Rendition ZR_Rendition_Without_Complex_Clip(ZK_Rendition const& rendition);

// A colour channel over the device plane: c(x, y) = (P x + Q y + S) * scale.
struct ZK_Color_Plane {
    float p, q, r, s;
};

// What the pieces of one strip triangle are redrawn with.
struct ZK_Redraw_Context {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition; // without complex clip
    ZK_RGB32 const* color;         // of a colorized triangle; null for a plain one
    ZK_Color_Plane planes[4];      // red, green, blue, alpha of a Gouraud triangle
    float scales[4];
    ZK_Color_Plane depth; // the triangle's depth: pieces take z from it, not from the region's corners
    float depth_scale;
    float flat_depth; // the depth of a degenerate triangle
};

// The planes of the four channels through the triangle's (x, y, channel) points, in red, green, blue, alpha order.
// A degenerate triangle gets scale 0, so its pieces are black.
ZORVI_API void ZR_Setup_Color_Planes(ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2, ZK_RGB32 const* c0,
                                     ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Color_Plane* planes, float* scales);

// The depth plane of the strip triangle whose pieces are drawn next.
ZORVI_API void ZR_Setup_Depth_Plane(ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2,
                                    ZK_Redraw_Context& context);

// Callbacks of the region's triangulation, `context` a ZK_Redraw_Context: each piece is drawn as a plain or colorized
// DC triangle, or as a Gouraud one with colours from the planes.
ZORVI_API void ZR_Redraw_Clipped_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* context);
ZORVI_API void ZR_Redraw_Clipped_Gouraud_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c,
                                                  void* context);
