#pragma once

#include <zorvi/raster/attribute_view.h>
#include <zorvi/raster/triangle_clip.h>
#include <zorvi/render/shape_engine.h>

// What differs between the kinds of strip when a triangle must be clipped: which attributes go into the clippers,
// what a clipped piece is drawn with, and what a shape engine is told.
namespace zorvi::detail {

// The output of one triangle cut to a rectangle: at most eight vertices.
struct Clipped_Piece {
    static constexpr int most = 8;

    ZK_DCI_Point points[most];
    ZK_RGB32 colors[most + 2];
    ZK_Vector normals[most];
    int count = 0;
};

// The kind a piece of integer points is drawn with. Double positions cannot travel on integer points.
template <class View> View integer_kind(View const& view) { return view; }
inline Phong integer_kind(Phong_D const& view) { return {view.normals, view.colors, nullptr, view.w}; }

template <class Point>
bool preclip(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
             Point const* triangle, Clipped_Piece& piece, ZK_RGB32 const* colors, ZK_Vector const* normals, int width) {
    return ZR_Preclip_2D_Triangle(&r, rendition, rectangle, triangle, piece.count, piece.points, colors, piece.colors,
                                  nullptr, width, nullptr, nullptr, nullptr, normals, piece.normals);
}

// Cuts the triangle at the view's first point and gives the view of the piece, or false when nothing is left.
template <class Point>
bool clip_piece(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
                Point const* triangle, Plain const&, Clipped_Piece& piece, Plain& out) {
    out = {};
    return preclip(r, rendition, rectangle, triangle, piece, nullptr, nullptr, 1);
}

template <class Point>
bool clip_piece(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
                Point const* triangle, Colorized const& view, Clipped_Piece& piece, Colorized& out) {
    out = {&view.color(0), true};
    return preclip(r, rendition, rectangle, triangle, piece, nullptr, nullptr, 1);
}

template <class Point>
bool clip_piece(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
                Point const* triangle, Gouraud const& view, Clipped_Piece& piece, Gouraud& out) {
    out = {piece.colors};
    return preclip(r, rendition, rectangle, triangle, piece, view.colors, nullptr, 1);
}

template <class Point, class Position>
bool clip_piece(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
                Point const* triangle, Phong_Of<Position> const& view, Clipped_Piece& piece, Phong& out) {
    out = {piece.normals, view.colors ? piece.colors : nullptr, nullptr, nullptr};
    return preclip(r, rendition, rectangle, triangle, piece, view.colors, view.normals, 0);
}

// The triangle at the view's first point, cut to the window and drawn by the device-coordinate actions.
inline void draw_clipped(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Point const* p, Plain const&) {
    ZR_Draw_Clipped_2D_Triangle(&r, rendition, &p[0], &p[1], &p[2], nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, 1, 0, 0, 0, nullptr, nullptr, nullptr);
}

inline void draw_clipped(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Point const* p,
                         Colorized const& view) {
    ZR_Draw_Clipped_2D_Triangle(&r, rendition, &p[0], &p[1], &p[2], &view.color(0), nullptr, nullptr, nullptr, nullptr,
                                nullptr, 1, 0, 0, 0, nullptr, nullptr, nullptr);
}

inline void draw_clipped(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Point const* p,
                         Gouraud const& view) {
    ZK_RGB32 const* c = view.colors;
    ZR_Draw_Clipped_2D_Triangle(&r, rendition, &p[0], &p[1], &p[2], &c[0], &c[1], &c[2], nullptr, nullptr, nullptr, 1,
                                0, 0, 0, nullptr, nullptr, nullptr);
}

inline void draw_clipped(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Point const* p,
                         Phong const& view) {
    ZK_RGB32 const* c = view.colors;
    ZK_Vector const* n = view.normals;
    ZR_Draw_Clipped_2D_Triangle(&r, rendition, &p[0], &p[1], &p[2], c ? &c[0] : nullptr, c ? &c[1] : nullptr,
                                c ? &c[2] : nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, &n[0], &n[1], &n[2]);
}

// The whole strip, unclipped, to the engine of the face record's fill shape.
template <class Point>
void engine_draw(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const& r, ZK_Rendition const* rendition,
                 int count, Point const* points, Plain const&) {
    ZK_Shape_Color const mode = ZK_Shape_Color::plain;
    engine.draw_2d_polytriangle(&r, rendition, count, points, nullptr, mode, nullptr, 1, nullptr, nullptr);
}

template <class Point>
void engine_draw(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const& r, ZK_Rendition const* rendition,
                 int count, Point const* points, Colorized const& view) {
    ZK_Shape_Color const mode = view.single_color ? ZK_Shape_Color::single : ZK_Shape_Color::per_item;
    engine.draw_2d_polytriangle(&r, rendition, count, points, view.colors, mode, nullptr, 1, nullptr, nullptr);
}

template <class Point>
void engine_draw(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const& r, ZK_Rendition const* rendition,
                 int count, Point const* points, Gouraud const& view) {
    ZK_Shape_Color const mode = ZK_Shape_Color::per_vertex;
    engine.draw_2d_polytriangle(&r, rendition, count, points, view.colors, mode, nullptr, 1, nullptr, nullptr);
}

template <class Point, class Position>
void engine_draw(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const& r, ZK_Rendition const* rendition,
                 int count, Point const* points, Phong_Of<Position> const& view) {
    ZK_Shape_Color const mode = ZK_Shape_Color::with_normals;
    engine.draw_2d_polytriangle(&r, rendition, count, points, view.colors, mode, nullptr, 0, view.w, view.normals);
}

} // namespace zorvi::detail
