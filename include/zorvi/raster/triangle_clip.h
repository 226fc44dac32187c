#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// Cuts one triangle to an integer rectangle (bounds inclusive) and writes the visible part as a strip of up to eight
// rounded points, each with the triangle's attributes carried to it: colours (one per vertex), `width` parameter
// sets per vertex with their w values, normals. Every output whose input is given must have room for eight points
// (8 x width sets). Without w values beside the parameters every w counts as 1. Returns false, writing nothing, when
// nothing of the triangle is visible, and when the visible part has fewer than three points.
ZORVI_API bool ZR_Preclip_2D_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_Int_Rectangle const& rectangle, ZK_Point const* points, int& count,
                                      ZK_DCI_Point* clipped, ZK_RGB32 const* colors, ZK_RGB32* clipped_colors,
                                      ZK_Parameter const* parameters, int width, ZK_Parameter* clipped_parameters,
                                      float const* w, float* clipped_w, ZK_Vector const* normals,
                                      ZK_Vector* clipped_normals);
ZORVI_API bool ZR_Preclip_2D_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_Int_Rectangle const& rectangle, ZK_Point_D const* points, int& count,
                                      ZK_DCI_Point* clipped, ZK_RGB32 const* colors, ZK_RGB32* clipped_colors,
                                      ZK_Parameter const* parameters, int width, ZK_Parameter* clipped_parameters,
                                      float const* w, float* clipped_w, ZK_Vector const* normals,
                                      ZK_Vector* clipped_normals);

// Cuts one float triangle to the hard clip, widened by one to the right and at the top, and draws the visible part
// as one unrounded strip through the DC polytriangle action of its kind: textured when it has parameters, else Phong
// with normals, else Gouraud with three colours, else colorized with only the first, else plain.
ZORVI_API void ZR_Draw_Clipped_2D_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                           ZK_Point const* p0, ZK_Point const* p1, ZK_Point const* p2,
                                           ZK_RGB32 const* c0, ZK_RGB32 const* c1, ZK_RGB32 const* c2,
                                           ZK_Parameter const* t0, ZK_Parameter const* t1, ZK_Parameter const* t2,
                                           int width, float w0, float w1, float w2, ZK_Vector const* n0,
                                           ZK_Vector const* n1, ZK_Vector const* n2);

// Forward one call to the renderer's action; the arc's angles are widened to double.
ZORVI_API void ZR_Call_Draw_DC_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                     int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                                     ZK_Parameter const* parameters, int width, float const* w,
                                                     ZK_Vector const* normals);
ZORVI_API void ZR_Call_Draw_DC_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              ZK_Point const* center, ZK_Point const* radii, float start, float end,
                                              float rotation, ZK_RGB32 const* color);
