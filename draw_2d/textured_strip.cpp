#include "draw_2d/strip_frame.h"

#include <zorvi/render/standard_routines.h>

// Textured strips go through the one 2D frame like the other kinds. What is theirs is in their view's hooks: a strip
// that must be cut gets w values first when it has none and the rendition asks for perspective, and its pieces carry
// every parameter set.

void ZR_Standard_Draw_2D_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                               ZK_Parameter const* parameters, int width, float const* w,
                                               ZK_Vector const* normals) {
    zorvi::detail::draw_unclipped_strip(renderer, rendition, count, points,
                                        zorvi::Textured{parameters, width, colors, w, normals});
}

void ZR_Standard_Draw_2DD_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_Point_D const* points, ZK_RGB32 const* colors,
                                                ZK_Parameter const* parameters, int width, float const* w,
                                                ZK_Vector const* normals) {
    zorvi::detail::draw_unclipped_strip(renderer, rendition, count, points,
                                        zorvi::Textured{parameters, width, colors, w, normals});
}

void ZR_Standard_Draw_2DI_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                                ZK_Parameter const* parameters, int width, float const* w,
                                                ZK_Vector const* normals) {
    zorvi::detail::draw_integer_strip(renderer, rendition, count, points,
                                      zorvi::Textured{parameters, width, colors, w, normals});
}
