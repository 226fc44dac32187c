#pragma once

#include "draw_2d/strip_kinds.h"
#include "draw_2d/strip_walk.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/render/rendition.h>

// The frame of every 2D strip action, whatever its kind. Float and double strips are cut to the guard band and
// rounded; integer strips are cut to the window. Clean runs go on in one call; a triangle that crosses the edge is
// clipped alone, and its piece goes on by itself, in the order the walk meets them. What differs between the kinds
// is in strip_kinds.h.
namespace zorvi::detail {

// Every integer point made here lies within it, so the integer actions below never overflow.
inline constexpr int guard = 1 << 30;
inline constexpr ZK_Int_Rectangle guard_band{-guard, guard, -guard, guard};

// A float or double strip of up to this many points keeps its clip codes, one more than its points, in the frame.
inline constexpr int frame_points = 64;

// The fill shape's engine when the face pattern hands the strip to it, else null.
inline ZK_Shape_Engine_Data const* fill_shape_engine(ZK_Rendition const* rendition) {
    ZK_Face_Data const& face = *(*rendition)->face;
    if (face.pattern != ZK_Face_Pattern_Code::shape || !face.fill_shape)
        return nullptr;
    return face.fill_shape->engine;
}

inline void round_points(ZK_Point const* points, int count, ZK_DCI_Point* out) {
    ZR_Round_Points_To_DCI(points, count, out);
}
inline void round_points(ZK_Point_D const* points, int count, ZK_DCI_Point* out) {
    ZR_Round_Points_D_To_DCI(points, count, out);
}

// A float or double strip: cut to the guard band, rounded, on to the integer action of its kind. Only float strips
// may go to a shape engine here; double ones reach it through the integer action.
template <class Point, class View>
void draw_unclipped_strip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int n, Point const* points,
                          View const& view) {
    ZK_Renderer_Data const& r = *renderer;
    if constexpr (std::is_same_v<Point, ZK_Point>)
        if (ZK_Shape_Engine_Data const* engine = fill_shape_engine(rendition)) {
            engine_draw(*engine, r, rendition, n, points, view);
            return;
        }
    ZK_Scratch_Array<ZK_Clip_Code, frame_points + 1> codes(std::ptrdiff_t{n} + 1);
    ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(n);
    int const inside = mark_non_finite(n, points, codes.data(), ZR_Clip(guard_band, n, points, codes.data()));
    if (inside == n) {
        round_points(points, n, rounded.data());
        integer_kind(view).template draw<Space::d2i>(r, rendition, n, rounded.data());
        return;
    }
    if (inside == 0)
        return;
    View walked = view;
    Walk_Room room;
    if (!prepare_walk(*rendition, n, points, walked, room))
        return;
    auto piece = piece_for(walked);
    walk_strip(
        n, codes.data(),
        [&](int first, int count) {
            round_points(points + first, count, rounded.data());
            integer_kind(walked.from(first)).template draw<Space::d2i>(r, rendition, count, rounded.data());
        },
        [&](int first) {
            decltype(integer_kind(walked)) piece_view{};
            if (clip_piece(r, rendition, guard_band, points + first, walked.from(first), piece, piece_view))
                piece_view.template draw<Space::d2i>(r, rendition, piece.count, piece.points);
        });
}

// An integer strip: cut to the window, on to the device-coordinate actions.
template <class View>
void draw_integer_strip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int n,
                        ZK_DCI_Point const* points, View const& view) {
    ZK_Renderer_Data const& r = *renderer;
    if (ZK_Shape_Engine_Data const* engine = fill_shape_engine(rendition)) {
        engine_draw(*engine, r, rendition, n, points, view);
        return;
    }
    if (n < 2)
        return;
    ZK_Scratch_Array<ZK_Clip_Code> codes(n);
    int const inside = ZR_Clip((*rendition)->transform->hard_clip, n, points, codes.data());
    if (inside == n) {
        view.template draw<Space::dci>(r, rendition, n, points);
        return;
    }
    if (inside == 0)
        return;
    View walked = view;
    Walk_Room room;
    if (!prepare_walk(*rendition, n, points, walked, room))
        return;
    walk_strip(
        n, codes.data(),
        [&](int first, int count) {
            walked.from(first).template draw<Space::dci>(r, rendition, count, points + first);
        },
        [&](int first) {
            ZK_DCI_Point const* p = points + first;
            ZK_Point const corners[3] = {precision_cast<float>(p[0]), precision_cast<float>(p[1]),
                                         precision_cast<float>(p[2])};
            draw_clipped(r, rendition, corners, walked.from(first));
        });
}

} // namespace zorvi::detail
