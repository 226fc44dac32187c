/*
 * Declares one entry point for each of four kinds of polyline, plain, colorized, Gouraud and
 * Phong, each in a version for ZK_Point and one for ZK_DCI_Point. The points are the one argument
 * whose type differs within a pair, so a change to one signature belongs in its twin as well.
 */
#pragma once

#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

// Forward declarations are enough because the signatures pass both classes by pointer; code that
// reaches into them needs their full definitions.
class ZK_Renderer_Data;
class ZK_Rendition;

// The expanders of wide and patterned lines: they take the arguments of the polyline action of their kind.
void ZR_Expand_DC_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                           ZK_Point const* points);
void ZR_Expand_DCI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                            ZK_DCI_Point const* points);
void ZR_Expand_DC_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_Point const* points, ZK_RGB32 const* colors, bool single_color);
void ZR_Expand_DCI_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color);
void ZR_Expand_DC_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_Point const* points, ZK_RGB32 const* colors);
void ZR_Expand_DCI_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_DCI_Point const* points, ZK_RGB32 const* colors);
// Normals, colours, positions and w carry no lengths of their own: count is the only size passed,
// so the arrays given must suit it.
void ZR_Expand_DC_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                 ZK_Point const* positions, float const* w);
void ZR_Expand_DCI_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                  ZK_Point const* positions, float const* w);
