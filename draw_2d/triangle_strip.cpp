/*
 * Forwards each triangle strip call to one of two templates, with the vertex data of its kind
 * gathered in a small view object. Float and double points go to draw_unclipped_strip and
 * ZK_DCI_Point points to draw_integer_strip, so the point type decides the route and the view
 * decides what travels with the vertices. Nothing is checked or kept here: count and the pointers
 * reach the templates as the caller gave them.
 */
#include "draw_2d/strip_frame.h"

#include <zorvi/render/standard_routines.h>

// The plain, colorized, Gouraud and Phong strip actions, each its kind's view through the one 2D frame.

using zorvi::detail::draw_integer_strip;
using zorvi::detail::draw_unclipped_strip;

// The empty view says that the vertices carry nothing but their place, so the look of the strip
// comes from the rendition alone.
void ZR_Standard_Draw_2D_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_Point const* points) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Plain{});
}

void ZR_Standard_Draw_2DD_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                       ZK_Point_D const* points) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Plain{});
}

// Integer points need the other template by name; overloading on the point type alone does not
// choose it, as it does between float and double.
void ZR_Standard_Draw_2DI_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                       ZK_DCI_Point const* points) {
    draw_integer_strip(renderer, rendition, count, points, zorvi::Plain{});
}

void ZR_Standard_Draw_2D_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                                bool single_color) {
    // The flag has to travel with the array, because the pointer alone cannot tell one colour for
    // the whole strip from a list of them.
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Colorized{colors, single_color});
}

void ZR_Standard_Draw_2DD_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                 int count, ZK_Point_D const* points, ZK_RGB32 const* colors,
                                                 bool single_color) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Colorized{colors, single_color});
}

void ZR_Standard_Draw_2DI_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                 int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                                 bool single_color) {
    draw_integer_strip(renderer, rendition, count, points, zorvi::Colorized{colors, single_color});
}

// There is no single_color flag here, unlike in the colorized actions, so the view holds the
// colour pointer alone.
void ZR_Standard_Draw_2D_Gouraud_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              int count, ZK_Point const* points, ZK_RGB32 const* colors) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Gouraud{colors});
}

void ZR_Standard_Draw_2DD_Gouraud_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_Point_D const* points, ZK_RGB32 const* colors) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Gouraud{colors});
}

void ZR_Standard_Draw_2DI_Gouraud_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    draw_integer_strip(renderer, rendition, count, points, zorvi::Gouraud{colors});
}

void ZR_Standard_Draw_2D_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                            ZK_Point const* positions, float const* w) {
    // The view is filled by position, so the order normals, colors, positions, w must match its
    // declaration. It is a temporary that lives until the call returns.
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Phong{normals, colors, positions, w});
}

void ZR_Standard_Draw_2DD_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_Point_D const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                             ZK_Point_D const* positions, float const* w) {
    // Phong_D is needed because positions are ZK_Point_D here; the float and integer actions both
    // take ZK_Point positions and share Phong.
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Phong_D{normals, colors, positions, w});
}

// Only the device points are integers: positions stay float, which is why the same view serves as
// in the float action.
void ZR_Standard_Draw_2DI_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_DCI_Point const* points, ZK_Vector const* normals,
                                             ZK_RGB32 const* colors, ZK_Point const* positions, float const* w) {
    draw_integer_strip(renderer, rendition, count, points, zorvi::Phong{normals, colors, positions, w});
}
