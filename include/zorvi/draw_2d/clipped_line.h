#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// Cuts the segment from start to end to the hard clip and draws what is left as a two-point device-coordinate
// polyline: Gouraud with the two colours (one given colours both ends), or in the line colour when both are null. A
// clipped end takes its depth from the segment when the rendition has a depth buffer, else depth 0. An end that is not
// finite draws nothing. `swapped` says that the ends were exchanged once already; callers pass false.
ZORVI_API void ZR_Draw_Clipped_2D_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_Point const* start, ZK_Point const* end, ZK_RGB32 const* start_color,
                                       ZK_RGB32 const* end_color, bool swapped);
ZORVI_API void ZR_Draw_Clipped_2D_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_DCI_Point const* start, ZK_DCI_Point const* end, ZK_RGB32 const* start_color,
                                       ZK_RGB32 const* end_color, bool swapped);
