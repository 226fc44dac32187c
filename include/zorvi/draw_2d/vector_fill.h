#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// For drivers whose device draws every line with a pen of `pen_width` pixels: draws a polyline of any width and dash
// pattern as thin strokes of that pen, through the renderer's 2D actions, which clip them. A wide piece becomes its
// outline and a serpentine of strokes across its width. The last argument has no effect. A pen width below 1 draws
// nothing.
ZORVI_API void ZR_Vector_Fill_2D_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                          ZK_Point const* points, int pen_width, bool unused);
ZORVI_API void ZR_Vector_Fill_2DI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_DCI_Point const* points, int pen_width, bool unused);

// One piece from ends[0] to ends[1] along the unit `direction`, of line width `width`, as one polyline: the outline
// half a pen inside the piece's ends and sides, then strokes a pen apart. A null colour draws in the rendition's.
ZORVI_API void ZR_Vector_Fill_Piece(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                    ZK_Point const* ends, ZK_Vector const* direction, int pen_width, float width,
                                    bool single_color, ZK_RGB32 const* color);
