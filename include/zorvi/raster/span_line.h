#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// One thin segment between two points inside the window, drawn as one span a row, 64 rows a rasterizer call; nothing
// is clipped or allocated. A line that is not thin (a line pattern, or weight times "Line Thickness" above one) goes
// to the standard polyline routine of its kind instead. The DC forms round their points and call the DCI form.

// In the colour record's front colour.
ZORVI_API void ZR_Span_DCI_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* points);
ZORVI_API void ZR_Span_DC_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* points);

// In one colour.
ZORVI_API void ZR_Span_DCI_Colorized_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                          ZK_DCI_Point const* points, ZK_RGB32 const* color);
ZORVI_API void ZR_Span_DC_Colorized_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                         ZK_Point const* points, ZK_RGB32 const* color);

// From the colour of point 0 to that of point 1.
ZORVI_API void ZR_Span_DCI_Gouraud_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_DCI_Point const* points, ZK_RGB32 const* colors);
ZORVI_API void ZR_Span_DC_Gouraud_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                       ZK_Point const* points, ZK_RGB32 const* colors);

// Shaded per pixel from a normal at each end; colours, 3D points and w values may each be null. The row of the upper
// end is not drawn.
ZORVI_API void ZR_Span_DCI_Phong_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                      ZK_Point const* positions, float const* w);
ZORVI_API void ZR_Span_DC_Phong_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                     ZK_Point const* positions, float const* w);
