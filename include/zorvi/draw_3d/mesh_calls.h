/*
 * Declares free functions through which 3D mesh code hands finished strips and polylines to the
 * renderer's drawing actions. The 2D forms take float points and the 2DD forms double ones, while
 * colours, normals, parameters and w values have the same types in both. No state is kept between
 * calls.
 */
#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

// Forward declarations are enough here because both classes appear only behind pointers.
class ZK_Renderer_Data;
class ZK_Rendition;

// Calls of the renderer's strip and polyline actions, made out of line so that the mesh actions issue them from one
// place. Each passes its arguments on unchanged.
ZORVI_API void ZR_Call_Draw_2D_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                      int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                                      bool single_color);
ZORVI_API void ZR_Call_Draw_2D_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                  int count, ZK_Point const* points, ZK_Vector const* normals,
                                                  ZK_RGB32 const* colors, ZK_Point const* positions, float const* w);
// Parameters advance by `parameter_width` sets a point: with a width of 2, the first set of point
// 3 is at index 6.
ZORVI_API void ZR_Call_Draw_2D_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                     int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                                     ZK_Parameter const* parameters, int parameter_width,
                                                     float const* w, ZK_Vector const* normals);
ZORVI_API void ZR_Call_Draw_2DD_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                       int count, ZK_Point_D const* points, ZK_RGB32 const* colors,
                                                       bool single_color);
// There is no `single_color` flag because Gouraud drawing takes one colour a point, so a strip of
// 5 points needs 5 colours.
ZORVI_API void ZR_Call_Draw_2DD_Gouraud_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                     int count, ZK_Point_D const* points, ZK_RGB32 const* colors);
// `positions` has the double type of `points`, but `w` stays float.
ZORVI_API void ZR_Call_Draw_2DD_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                   int count, ZK_Point_D const* points, ZK_Vector const* normals,
                                                   ZK_RGB32 const* colors, ZK_Point_D const* positions, float const* w);
ZORVI_API void ZR_Call_Draw_2DD_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                      int count, ZK_Point_D const* points, ZK_RGB32 const* colors,
                                                      ZK_Parameter const* parameters, int parameter_width,
                                                      float const* w, ZK_Vector const* normals);
// The parameter list matches that of the Phong polytriangle call above, so the compiler can't
// catch a mix-up of the two. Here 4 points make 3 segments, there 2 triangles.
ZORVI_API void ZR_Call_Draw_2DD_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_Point_D const* points, ZK_Vector const* normals,
                                               ZK_RGB32 const* colors, ZK_Point_D const* positions, float const* w);
