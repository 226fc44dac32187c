/*
 * Binds the shared ellipse and arc templates to float and integer device coordinates. The point
 * type of each entry point goes with a level, which names at compile time the actions that the
 * template calls. The standard drawing routines forward straight to the tessellating ones.
 */
#include "draw_dc/ellipse_tessellation.h"

#include <zorvi/render/standard_routines.h>

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

// Polygon and polyline are the integer actions even for float input, because the templates compute
// integer outline points at either level. Arcs cut by a complex clip do not use these two
// polylines; their pieces stay in float points.
struct DC_Level {
    static constexpr Id dot = Id::draw_dc_dot;
    static constexpr Id polygon = Id::draw_dci_polygon;
    static constexpr Id polyline = Id::draw_dci_polyline;
    static constexpr Id colorized_polyline = Id::draw_dci_colorized_polyline;
    // Receives a thin arc that the clip left uncut, with the clip already removed from the copied
    // rendition, so the arc cannot enter the clipping branch again.
    static constexpr Id arc = Id::draw_dc_elliptical_arc;
    static constexpr bool clips_arcs = true;
};

// Replaces just the two actions that are handed the caller's own centre and radii, whose type must
// match the level. The rest, clipping included, is inherited.
struct DCI_Level : DC_Level {
    static constexpr Id dot = Id::draw_dci_dot;
    static constexpr Id arc = Id::draw_dci_elliptical_arc;
};

} // namespace

// A radius of 100 swept from 0 to 2 radians gives 1 + trunc(40 * 2 / 6.283) = 13 outline points,
// and the centre is added as a 14th. A full turn gets 41 and no centre.
void ZR_Tessellate_DC_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* center,
                              ZK_Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    tessellate_ellipse<DC_Level>(renderer, rendition, center, radii, start, end, rotation, color);
}

// Integer radii become a dot only when neither is above 0, though the angles must still be finite.
void ZR_Tessellate_DCI_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                               ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                               double rotation, ZK_RGB32 const* color) {
    tessellate_ellipse<DCI_Level>(renderer, rendition, center, radii, start, end, rotation, color);
}

// The rendition must not be null, since it is copied before the line is adjusted. An end below the
// start moves the start back a turn: 5 to 1 becomes about -1.283 to 1.
void ZR_Tessellate_DC_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                     double rotation, ZK_RGB32 const* color) {
    tessellate_arc<DC_Level>(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Tessellate_DCI_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                                      double rotation, ZK_RGB32 const* color) {
    tessellate_arc<DCI_Level>(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DC_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                 double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DC_Ellipse(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DCI_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                                  double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DCI_Ellipse(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DC_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                        double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DC_Elliptical_Arc(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_DCI_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                         ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start,
                                         double end, double rotation, ZK_RGB32 const* color) {
    ZR_Tessellate_DCI_Elliptical_Arc(renderer, rendition, center, radii, start, end, rotation, color);
}
