/*
 * Supplies eight line expanders that return at once, leaving the renderer and rendition as they
 * were. They come in pairs that differ only in the point type, ZK_Point for DC and ZK_DCI_Point
 * for DCI.
 */
#include "draw_dc/line_expansion.h"

// The expanders of wide and patterned lines have yet to be written: until they land, such lines draw nothing.
void ZR_Expand_DC_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*) {}
void ZR_Expand_DCI_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*) {}
void ZR_Expand_DC_Colorized_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*,
                                     ZK_RGB32 const*, bool) {}
void ZR_Expand_DCI_Colorized_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                      ZK_RGB32 const*, bool) {}
void ZR_Expand_DC_Gouraud_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*,
                                   ZK_RGB32 const*) {}
void ZR_Expand_DCI_Gouraud_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                    ZK_RGB32 const*) {}
// Of the four kinds, this pair alone takes normals, a second array of ZK_Point and an array of
// floats. The second array is ZK_Point in the DCI form too.
void ZR_Expand_DC_Phong_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*, ZK_Vector const*,
                                 ZK_RGB32 const*, ZK_Point const*, float const*) {}
void ZR_Expand_DCI_Phong_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                  ZK_Vector const*, ZK_RGB32 const*, ZK_Point const*, float const*) {}
