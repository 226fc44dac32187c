/*
 * Forwards drawing requests for strips and lines to `renderer->call`, with the action id fixed as
 * a template argument in each function. The functions keep no state, test no argument and return
 * nothing, so the renderer pointer must be valid and the arrays must suit `count` before the call.
 * The 2DD functions take ZK_Point_D points and the 2D ones ZK_Point, while colors, normals,
 * parameters and w have the same types in both.
 */
#include <zorvi/draw_3d/mesh_calls.h>
#include <zorvi/render/renderer.h>

using enum ZK_Action_Id;

void ZR_Call_Draw_2D_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    // The action name comes from the `using enum` above, and the choice of action is made at
    // compile time.
    renderer->call<draw_2d_colorized_polytriangle>(rendition, count, points, colors, single_color);
}

// `points` and `positions` share a type, so swapping them would still compile; the order here must
// match the action's.
void ZR_Call_Draw_2D_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                        ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                        ZK_Point const* positions, float const* w) {
    renderer->call<draw_2d_phong_polytriangle>(rendition, count, points, normals, colors, positions, w);
}

// Normals come last here, after w, whereas the phong calls take them before the colors.
void ZR_Call_Draw_2D_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_Point const* points, ZK_RGB32 const* colors,
                                           ZK_Parameter const* parameters, int parameter_width, float const* w,
                                           ZK_Vector const* normals) {
    renderer->call<draw_2d_textured_polytriangle>(rendition, count, points, colors, parameters, parameter_width, w,
                                                  normals);
}

void ZR_Call_Draw_2DD_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_Point_D const* points, ZK_RGB32 const* colors, bool single_color) {
    renderer->call<draw_2dd_colorized_polytriangle>(rendition, count, points, colors, single_color);
}

// Has no `single_color` flag, unlike the colorized form.
void ZR_Call_Draw_2DD_Gouraud_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_Point_D const* points, ZK_RGB32 const* colors) {
    renderer->call<draw_2dd_gouraud_polytriangle>(rendition, count, points, colors);
}

void ZR_Call_Draw_2DD_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                         ZK_Point_D const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                         ZK_Point_D const* positions, float const* w) {
    renderer->call<draw_2dd_phong_polytriangle>(rendition, count, points, normals, colors, positions, w);
}

void ZR_Call_Draw_2DD_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_Point_D const* points, ZK_RGB32 const* colors,
                                            ZK_Parameter const* parameters, int parameter_width, float const* w,
                                            ZK_Vector const* normals) {
    renderer->call<draw_2dd_textured_polytriangle>(rendition, count, points, colors, parameters, parameter_width, w,
                                                   normals);
}

// The arguments are those of the phong polytriangle, so the action id alone makes this a line
// instead of a strip.
void ZR_Call_Draw_2DD_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_Point_D const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                     ZK_Point_D const* positions, float const* w) {
    renderer->call<draw_2dd_phong_polyline>(rendition, count, points, normals, colors, positions, w);
}
