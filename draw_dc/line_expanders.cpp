/*
 * Binds the public polyline entry points to the shared expansion templates, which do all the work.
 * Each function fixes two choices, the inside window and a false two_d flag, and the type of its
 * points selects the DC or DCI instantiation. The templates then read the line style and walk the
 * line wide or thin with the painter for that kind of colouring.
 */
#include "draw_dc/line_expand.h"
#include "draw_dc/line_expansion.h"

// The eight expanders of wide and patterned DC and DCI lines, whose points lie inside the window.

using namespace zorvi::detail;

void ZR_Expand_DC_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                           ZK_Point const* points) {
    // A count of zero or less, or an infinite width, draws nothing. A width of exactly 1 is walked
    // thin, and 1.5 is walked wide.
    expand_plain(Inside_Window{}, false, renderer, rendition, count, points);
}

void ZR_Expand_DCI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                            ZK_DCI_Point const* points) {
    expand_plain(Inside_Window{}, false, renderer, rendition, count, points);
}

void ZR_Expand_DC_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    // The colours reach the painter without a null test, together with single_color and count.
    expand_colorized(Inside_Window{}, false, renderer, rendition, count, points, colors, single_color);
}

void ZR_Expand_DCI_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    expand_colorized(Inside_Window{}, false, renderer, rendition, count, points, colors, single_color);
}

void ZR_Expand_DC_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_Point const* points, ZK_RGB32 const* colors) {
    // Null colours end the call before any style is worked out, so nothing is drawn.
    expand_gouraud(Inside_Window{}, false, renderer, rendition, count, points, colors);
}

void ZR_Expand_DCI_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    expand_gouraud(Inside_Window{}, false, renderer, rendition, count, points, colors);
}

// The w values travel with the points but no piece needs them.
void ZR_Expand_DC_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                 ZK_Point const* positions, float const*) {
    expand_phong(Inside_Window{}, false, renderer, rendition, count, points, normals, colors, positions);
}

void ZR_Expand_DCI_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                  ZK_Point const* positions, float const*) {
    // Null normals draw nothing, whereas null colours or positions are passed on to the painter.
    // The material is always the rendition's front one.
    expand_phong(Inside_Window{}, false, renderer, rendition, count, points, normals, colors, positions);
}
