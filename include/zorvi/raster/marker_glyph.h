#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// Draws one marker of the rendition's marker symbol (0 to 37) and size at the point, in plain solid lines and fills,
// through the renderer's 2D actions (`through_2d`, which clip) or its DC actions. A null colour takes the rendition's
// colours. Other symbols draw nothing.
ZORVI_API void ZR_Draw_Standard_Marker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_Point const* point, ZK_RGB32 const* color, bool through_2d);

// The circle through a start, a middle and an end point, taken in x and y: its centre (at the middle's z), the
// radius vector to the start, that vector turned a quarter towards the middle, and the sweep from start to end
// through the middle, in radians. False, writing nothing, when the points lie on a line.
ZORVI_API bool ZR_Circle_Through_Three_Points(ZK_Point const& start, ZK_Point const& middle, ZK_Point const& end,
                                              ZK_Point& center, ZK_Vector& radius, ZK_Vector& quarter, float& sweep);
