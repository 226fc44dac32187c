#include "draw_2d/strip_kinds.h"
#include "draw_2d/strip_walk.h"

#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

// Triangle strips in device space that nobody has clipped yet. Float and double strips are cut to the guard band and
// rounded; integer strips are cut to the window. Clean runs go on in one call; a triangle that crosses the edge is
// clipped alone, and its piece goes on by itself, in the order the walk meets them.

namespace zorvi::detail {
namespace {

// Every integer point made here lies within it, so the integer actions below never overflow.
constexpr int guard = 1 << 30;
constexpr ZK_Int_Rectangle guard_band{-guard, guard, -guard, guard};

// The fill shape's engine when the face pattern hands the strip to it, else null.
ZK_Shape_Engine_Data const* fill_shape_engine(ZK_Rendition const* rendition) {
    ZK_Face_Data const& face = *(*rendition)->face;
    if (face.pattern != ZK_Face_Pattern_Code::shape || !face.fill_shape)
        return nullptr;
    return face.fill_shape->engine;
}

void round_points(ZK_Point const* points, int count, ZK_DCI_Point* out) { ZR_Round_Points_To_DCI(points, count, out); }
void round_points(ZK_Point_D const* points, int count, ZK_DCI_Point* out) {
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
    Strip_Codes codes(std::ptrdiff_t{n} + 1);
    ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(n);
    int const inside = mark_non_finite(n, points, codes.data(), ZR_Clip(guard_band, n, points, codes.data()));
    if (inside == n) {
        round_points(points, n, rounded.data());
        integer_kind(view).template draw<Space::d2i>(r, rendition, n, rounded.data());
        return;
    }
    if (inside == 0)
        return;
    walk_strip(
        n, codes.data(),
        [&](int first, int count) {
            round_points(points + first, count, rounded.data());
            integer_kind(view.from(first)).template draw<Space::d2i>(r, rendition, count, rounded.data());
        },
        [&](int first) {
            Clipped_Piece piece;
            decltype(integer_kind(view)) piece_view{};
            if (clip_piece(r, rendition, guard_band, points + first, view.from(first), piece, piece_view))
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
    walk_strip(
        n, codes.data(),
        [&](int first, int count) { view.from(first).template draw<Space::dci>(r, rendition, count, points + first); },
        [&](int first) {
            ZK_DCI_Point const* p = points + first;
            ZK_Point const corners[3] = {precision_cast<float>(p[0]), precision_cast<float>(p[1]),
                                         precision_cast<float>(p[2])};
            draw_clipped(r, rendition, corners, view.from(first));
        });
}

} // namespace
} // namespace zorvi::detail

using zorvi::detail::draw_integer_strip;
using zorvi::detail::draw_unclipped_strip;

void ZR_Standard_Draw_2D_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_Point const* points) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Plain{});
}

void ZR_Standard_Draw_2DD_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                       ZK_Point_D const* points) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Plain{});
}

void ZR_Standard_Draw_2DI_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                       ZK_DCI_Point const* points) {
    draw_integer_strip(renderer, rendition, count, points, zorvi::Plain{});
}

void ZR_Standard_Draw_2D_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                                bool single_color) {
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
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Phong{normals, colors, positions, w});
}

void ZR_Standard_Draw_2DD_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_Point_D const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                             ZK_Point_D const* positions, float const* w) {
    draw_unclipped_strip(renderer, rendition, count, points, zorvi::Phong_D{normals, colors, positions, w});
}

void ZR_Standard_Draw_2DI_Phong_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_DCI_Point const* points, ZK_Vector const* normals,
                                             ZK_RGB32 const* colors, ZK_Point const* positions, float const* w) {
    draw_integer_strip(renderer, rendition, count, points, zorvi::Phong{normals, colors, positions, w});
}
