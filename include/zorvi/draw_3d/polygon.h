#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// What each triangle of a 3D polygon is drawn with.
struct ZK_Polygon_Triangle_Context {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
};

// Draws one triangle of a polygon's triangulation as a polytriangle of its own through the renderer's 3D
// polytriangle action; `context` is a ZK_Polygon_Triangle_Context.
ZORVI_API void ZR_Draw_3D_Polygon_Triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* context);
ZORVI_API void ZR_Draw_3D_Polygon_Triangle(ZK_Point_D const* a, ZK_Point_D const* b, ZK_Point_D const* c,
                                           void* context);
