/*
 * Declares the callbacks that the polyline routines give to route_polyline, one for each pairing
 * of a colour scheme (plain, colorized, Gouraud, Phong) with float or integer points. Each hands a
 * line well inside the window to the DC or DCI action and walks any other piece by piece.
 */
#pragma once

#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// The expanders of wide and patterned lines at the 2D level: they take the arguments of the polyline action of their
// kind, whose points may lie beyond the window.
void ZR_Expand_2D_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                           ZK_Point const* points);
void ZR_Expand_2DI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                            ZK_DCI_Point const* points);
// One colour for the whole line if single_color is set, otherwise one per segment, so count - 1 of
// them.
void ZR_Expand_2D_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_Point const* points, ZK_RGB32 const* colors, bool single_color);
void ZR_Expand_2DI_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color);
// One colour per point here, so count of them.
void ZR_Expand_2D_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_Point const* points, ZK_RGB32 const* colors);
void ZR_Expand_2DI_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_DCI_Point const* points, ZK_RGB32 const* colors);
// w goes to the DC action only; the walk over the grown window is not given it.
void ZR_Expand_2D_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                 ZK_Point const* positions, float const* w);
void ZR_Expand_2DI_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                  ZK_Point const* positions, float const* w);
