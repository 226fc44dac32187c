#pragma once

#include "draw_dc/surface_edges.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/math/matrix.h>
#include <zorvi/raster/attribute_view.h>
#include <zorvi/raster/triangle_clip.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>

#include <cstddef>

// What differs between the kinds of strip in the 2D frame: what a strip needs before it is walked, which attributes
// go into the clippers, what a clipped piece is drawn with, and what a shape engine is told.
namespace zorvi::detail {

// The output of one triangle cut to a rectangle: at most eight vertices.
struct Clipped_Piece {
    static constexpr int most = 8;

    ZK_DCI_Point points[most];
    ZK_RGB32 colors[most + 2];
    ZK_Vector normals[most];
    int count = 0;
};

// The piece of one textured triangle cut to a rectangle, with room for every attribute of eight points.
struct Textured_Piece {
    static constexpr int most = Clipped_Piece::most;

    explicit Textured_Piece(int width) { parameters.reserve(static_cast<std::ptrdiff_t>(most) * width); }

    ZK_DCI_Point points[most];
    ZK_RGB32 colors[most + 2];
    float w[most];
    ZK_Vector normals[most];
    ZK_Scratch_Array<ZK_Parameter> parameters;
    int count = 0;
};

// The room that a strip's cut pieces are made in.
template <class View> Clipped_Piece piece_for(View const&) { return {}; }
inline Textured_Piece piece_for(Textured const& view) { return Textured_Piece(view.width); }

// What a strip may make for its walk: w values.
using Walk_Room = ZK_Scratch_Array<float>;

// A point in floating point: float and double points as they are, integer ones as floats.
inline ZK_Point in_floating_point(ZK_Point const& p) { return p; }
inline ZK_Point_D in_floating_point(ZK_Point_D const& p) { return p; }
inline ZK_Point in_floating_point(ZK_DCI_Point const& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// The w of every point: back through the back-projection of the world-to-device matrix and forth through the matrix,
// in the precision of the points. Without a matrix every w is 1.
template <class Point> void recover_w(ZK_Rendition const& rendition, int n, Point const* points, float* w) {
    ZK_Matrix const to_device = rendition->transform->world_to_device;
    ZK_Matrix const adjoint = back_projection(to_device);
    for (int i = 0; i < n; ++i) {
        auto const device = in_floating_point(points[i]);
        std::remove_const_t<decltype(device)> world{}, dropped{};
        adjoint.transform(device, world, nullptr, 0);
        to_device.transform(world, dropped, &w[i], 0);
    }
}

// Readies the view of a strip that must be cut; false when it cannot be walked. A textured strip without w values
// gets them under perspective, so that the clipper can place the parameters of new vertices divided by w.
template <class Point, class View> bool prepare_walk(ZK_Rendition const&, int, Point const*, View&, Walk_Room&) {
    return true;
}
template <class Point>
bool prepare_walk(ZK_Rendition const& rendition, int n, Point const* points, Textured& view, Walk_Room& room) {
    if (!view.parameters || view.width < 1)
        return false;
    if (!view.w && rendition->misc->perspective_flags != 0) {
        recover_w(rendition, n, points, room.reserve(n));
        view.w = room.data();
    }
    return true;
}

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

// A piece of fewer than three points holds no triangle and is not handed on.
template <class Point>
bool clip_piece(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Int_Rectangle const& rectangle,
                Point const* triangle, Textured const& view, Textured_Piece& piece, Textured& out) {
    out = {piece.parameters.data(), view.width, view.colors ? piece.colors : nullptr, view.w ? piece.w : nullptr,
           view.normals ? piece.normals : nullptr};
    return ZR_Preclip_2D_Triangle(&r, rendition, rectangle, triangle, piece.count, piece.points, view.colors,
                                  piece.colors, view.parameters, view.width, piece.parameters.data(), view.w, piece.w,
                                  view.normals, piece.normals) &&
           piece.count >= 3;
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

// A strip without w values is cut with w = 0 at every corner: they are read only under the perspective flags, and
// under those the strip has been given w values before its walk.
inline void draw_clipped(ZK_Renderer_Data const& r, ZK_Rendition const* rendition, ZK_Point const* p,
                         Textured const& view) {
    static constexpr float no_w[3] = {0, 0, 0};
    Textured at = view;
    if (!at.w)
        at.w = no_w;
    at.draw_clipped(&r, rendition, p);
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

template <class Point>
void engine_draw(ZK_Shape_Engine_Data const& engine, ZK_Renderer_Data const& r, ZK_Rendition const* rendition,
                 int count, Point const* points, Textured const& view) {
    view.draw_shape(engine, &r, rendition, count, points);
}

} // namespace zorvi::detail
