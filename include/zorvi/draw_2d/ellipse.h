#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// Ellipses and arcs whose points may lie beyond the window, as polygons and polylines of the integer 2D actions,
// which clip them; a dot at the centre when the larger radius is below one unit. Input that is not finite draws
// nothing. Angles and rotation are in radians.
ZORVI_API void ZR_Tessellate_2D_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                        double rotation, ZK_RGB32 const* color);
ZORVI_API void ZR_Tessellate_2DI_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                         ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start,
                                         double end, double rotation, ZK_RGB32 const* color);
ZORVI_API void ZR_Tessellate_2D_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                               double rotation, ZK_RGB32 const* color);
ZORVI_API void ZR_Tessellate_2DI_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start,
                                                double end, double rotation, ZK_RGB32 const* color);
