#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

#include <limits>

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

// The box of the primitive that was cut. A cut can return points beyond the primitive, where the region's edges
// are long, huge or nearly parallel to its edges; the pieces' points are held to this box, which is inside the
// window whenever the primitive is. Unbounded by default; NaN coordinates go to the low side of a bounded box.
struct ZK_Piece_Bounds {
    static constexpr float unbounded = std::numeric_limits<float>::infinity();
    float left = -unbounded, right = unbounded, bottom = -unbounded, top = unbounded, nearest = -unbounded,
          farthest = unbounded;

    // The box of `count` points; NaN coordinates do not widen it.
    ZORVI_API static ZK_Piece_Bounds of(int count, ZK_Point const* points);
    ZORVI_API ZK_Point held(ZK_Point const& point) const;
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
    float flat_depth;            // the depth of a degenerate triangle
    ZK_Piece_Bounds bounds = {}; // of the strip triangle: the pieces' points and depths stay inside it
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
