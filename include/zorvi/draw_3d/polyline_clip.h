#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;
class ZK_Cutting_Plane_Set;

// Moves the back end p1 (undivided, w1 at or below the w limit) of a segment whose front end p0 (projected, w0) lies
// in front to the w limit, into `out`, which may be p1. The colour there goes into `out_color` unless it is null;
// c0 and c1 are read only then. Returns where the point lies along the segment from p0, 0 for equal w. Its depth is
// 0, unless cutting planes follow without a depth buffer, when it is carried like x and y.
ZORVI_API float ZR_Clip_2DW_End_At_W_Limit(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                           ZK_Point const* p0, ZK_Point const* p1, float w0, float w1, ZK_Point* out,
                                           ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32* out_color);
ZORVI_API double ZR_Clip_2DW_End_At_W_Limit(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                            ZK_Point_D const* p0, ZK_Point_D const* p1, float w0, float w1,
                                            ZK_Point_D* out, ZK_RGB32 const* c0, ZK_RGB32 const* c1,
                                            ZK_RGB32* out_color);

// Cuts each segment of a projected polyline by every screen plane of `planes` (their positive sides are removed) and
// draws what is left of it as a 2-point polyline of the kind its arrays ask for: textured, Phong, colorized (one
// colour a segment with `single_color`), Gouraud (one a point) or plain. Every array may be null. The double form
// reads neither parameters nor w values and draws Phong pieces at integer points.
ZORVI_API void ZR_Cut_2DW_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_Cutting_Plane_Set const& planes, int count, ZK_Point const* points,
                                   ZK_RGB32 const* colors, bool single_color, ZK_Parameter const* parameters,
                                   int parameter_width, float const* w, ZK_Vector const* normals);
ZORVI_API void ZR_Cut_2DW_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_Cutting_Plane_Set const& planes, int count, ZK_Point_D const* points,
                                   ZK_RGB32 const* colors, bool single_color, ZK_Parameter const* parameters,
                                   int parameter_width, float const* w, ZK_Vector const* normals);

// Whether a device point lies on the removed side of a screen plane of `planes`, or on the plane.
ZORVI_API bool ZR_Is_2DW_Point_Cut(ZK_Point const* point, ZK_Cutting_Plane_Set const* planes);
