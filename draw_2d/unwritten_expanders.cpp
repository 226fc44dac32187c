/*
 * Defines the eight 2D polyline expanders, for float and integer points in plain, colorized,
 * Gouraud and Phong form, with empty bodies: a call returns at once, reads none of its arguments
 * and calls no renderer action.
 */
#include "draw_2d/line_expansion.h"

// The expanders of wide and patterned lines of the 2D level have yet to be written: until they land, such lines draw
// nothing.
void ZR_Expand_2D_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*) {}
void ZR_Expand_2DI_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*) {}
// The parameters are unnamed because no body reads them; their types and order must still match
// the callers' declaration, or the call would resolve to a different overload that has no
// definition.
void ZR_Expand_2D_Colorized_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*,
                                     ZK_RGB32 const*, bool) {}
void ZR_Expand_2DI_Colorized_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                      ZK_RGB32 const*, bool) {}
void ZR_Expand_2D_Gouraud_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*,
                                   ZK_RGB32 const*) {}
void ZR_Expand_2DI_Gouraud_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                    ZK_RGB32 const*) {}
void ZR_Expand_2D_Phong_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*, ZK_Vector const*,
                                 ZK_RGB32 const*, ZK_Point const*, float const*) {}
void ZR_Expand_2DI_Phong_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                  ZK_Vector const*, ZK_RGB32 const*, ZK_Point const*, float const*) {}
