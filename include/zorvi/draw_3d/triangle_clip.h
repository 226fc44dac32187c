#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;
class ZK_Cutting_Plane_Set;

// Triangles of the 3D actions in device space that still carry their w: a point whose w lies above the rendition's
// w limit is divided by it, one at or below the limit keeps its undivided coordinates. Their attributes come as three
// pointers each, one per corner: three colours, or only the first for one colour, or none; parameters (`width` sets
// per corner) when the first is given; normals when the first is given. Whatever is left is drawn as one strip
// through the 2D (float) or 2DD (double) polytriangle action of the triangle's kind: textured with parameters, else
// Phong with normals, else Gouraud with three colours, else colorized with one, else plain.

// What the mesh actions call for a triangle that touches the w limit (`codes` has the behind-eye bit) or that the
// cutting planes must cut (`planes` not null). Any other triangle draws nothing.
ZORVI_API void ZR_Clip_Or_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int codes,
                                           ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1,
                                           ZK_Point const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                           ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                           ZK_Parameter const* t1, ZK_Parameter const* t2, int width,
                                           ZK_Vector const* n0, ZK_Vector const* n1, ZK_Vector const* n2);
ZORVI_API void ZR_Clip_Or_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int codes,
                                           ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0,
                                           ZK_Point_D const* p1, ZK_Point_D const* p2, float w0, float w1, float w2,
                                           ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32 const* c2,
                                           ZK_Parameter const* t0, ZK_Parameter const* t1, ZK_Parameter const* t2,
                                           int width, ZK_Vector const* n0, ZK_Vector const* n1, ZK_Vector const* n2);

// The same for a triangle without attributes.
ZORVI_API void ZR_Clip_Or_Cut_2DW_Plain_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                 int codes, ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0,
                                                 ZK_Point const* p1, ZK_Point const* p2, float w0, float w1, float w2);
ZORVI_API void ZR_Clip_Or_Cut_2DW_Plain_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                 int codes, ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0,
                                                 ZK_Point_D const* p1, ZK_Point_D const* p2, float w0, float w1,
                                                 float w2);

// Cuts a triangle at the w limit in homogeneous space and draws the part in front, cut further by the planes when
// they are given. At least one corner must lie above the limit and one at or below it.
ZORVI_API void ZR_Draw_Clipped_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                            ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1,
                                            ZK_Point const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                            ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                            ZK_Parameter const* t1, ZK_Parameter const* t2, int width,
                                            ZK_Vector const* n0, ZK_Vector const* n1, ZK_Vector const* n2);
ZORVI_API void ZR_Draw_Clipped_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                            ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0,
                                            ZK_Point_D const* p1, ZK_Point_D const* p2, float w0, float w1, float w2,
                                            ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32 const* c2,
                                            ZK_Parameter const* t0, ZK_Parameter const* t1, ZK_Parameter const* t2,
                                            int width, ZK_Vector const* n0, ZK_Vector const* n1, ZK_Vector const* n2);

// Cuts a device-space triangle by the set's screen planes, which must be current, and draws what lies on the kept
// side of all of them. A corner within `tolerance` of a plane lies on it. An empty set cuts nothing. The plain form
// uses a tolerance of 1e-6 for float points and 1e-12 for double ones.
ZORVI_API void ZR_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0, ZK_Point const* p1,
                                   ZK_Point const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                   ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                   ZK_Parameter const* t1, ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                   ZK_Vector const* n1, ZK_Vector const* n2);
ZORVI_API void ZR_Cut_2DW_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0, ZK_Point_D const* p1,
                                   ZK_Point_D const* p2, float w0, float w1, float w2, ZK_RGB32 const* c0,
                                   ZK_RGB32 const* c1, ZK_RGB32 const* c2, ZK_Parameter const* t0,
                                   ZK_Parameter const* t1, ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                   ZK_Vector const* n1, ZK_Vector const* n2);
ZORVI_API void ZR_Cut_2DW_Triangle_With_Tolerance(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                  ZK_Cutting_Plane_Set const* planes, ZK_Point const* p0,
                                                  ZK_Point const* p1, ZK_Point const* p2, float w0, float w1, float w2,
                                                  ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32 const* c2,
                                                  ZK_Parameter const* t0, ZK_Parameter const* t1,
                                                  ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                                  ZK_Vector const* n1, ZK_Vector const* n2, float tolerance);
ZORVI_API void ZR_Cut_2DW_Triangle_With_Tolerance(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                  ZK_Cutting_Plane_Set const* planes, ZK_Point_D const* p0,
                                                  ZK_Point_D const* p1, ZK_Point_D const* p2, float w0, float w1,
                                                  float w2, ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32 const* c2,
                                                  ZK_Parameter const* t0, ZK_Parameter const* t1,
                                                  ZK_Parameter const* t2, int width, ZK_Vector const* n0,
                                                  ZK_Vector const* n1, ZK_Vector const* n2, double tolerance);
