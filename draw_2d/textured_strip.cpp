#include "draw_2d/strip_walk.h"
#include "draw_dc/surface_edges.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/math/matrix.h>
#include <zorvi/raster/attribute_view.h>
#include <zorvi/raster/triangle_clip.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

#include <cstddef>

// Textured strips in device space that nobody has clipped yet go through the one strip walk like the other kinds.
// What is theirs: a strip that must be cut gets w values first when it has none and the rendition asks for
// perspective, so that the clipper can place the parameters of new vertices divided by w.

namespace zorvi::detail {
namespace {

constexpr int guard = 1 << 30;
constexpr ZK_Int_Rectangle guard_band{-guard, guard, -guard, guard};

ZK_Shape_Engine_Data const* shape_engine(ZK_Rendition const* rendition) {
    ZK_Face_Data const& face = *(*rendition)->face;
    if (face.pattern != ZK_Face_Pattern_Code::shape || !face.fill_shape)
        return nullptr;
    return face.fill_shape->engine;
}

ZK_Point_D as_point(ZK_Point_D const& p) { return p; }
ZK_Point as_point(ZK_Point const& p) { return p; }
ZK_Point as_point(ZK_DCI_Point const& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// The w of every point: back through the back-projection of the world-to-device matrix and forth through the matrix, in
// the precision of the points. Without a matrix every w is 1.
template <class Point> void recover_w(ZK_Rendition const& rendition, int n, Point const* points, float* w) {
    ZK_Matrix const to_device = rendition->transform->world_to_device;
    ZK_Matrix const adjoint = back_projection(to_device);
    for (int i = 0; i < n; ++i) {
        auto const device = as_point(points[i]);
        std::remove_const_t<decltype(device)> world{}, dropped{};
        adjoint.transform(device, world, nullptr, 0);
        to_device.transform(world, dropped, &w[i], 0);
    }
}

// The piece of one textured triangle cut to a rectangle, with room for every attribute of eight points.
struct Textured_Piece {
    static constexpr int most = 8;

    explicit Textured_Piece(int width) { parameters.reserve(static_cast<std::ptrdiff_t>(most) * width); }

    ZK_DCI_Point points[most];
    ZK_RGB32 colors[most + 2];
    float w[most];
    ZK_Vector normals[most];
    ZK_Scratch_Array<ZK_Parameter> parameters;
    int count = 0;
};

void round_points(ZK_Point const* points, int count, ZK_DCI_Point* out) { ZR_Round_Points_To_DCI(points, count, out); }
void round_points(ZK_Point_D const* points, int count, ZK_DCI_Point* out) {
    ZR_Round_Points_D_To_DCI(points, count, out);
}

// A float or double strip: cut to the guard band, rounded, on to the integer action. Only float strips go to a
// shape engine here; double ones reach it through the integer action.
template <class Point>
void draw_textured(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int n, Point const* points,
                   Textured view) {
    if constexpr (std::is_same_v<Point, ZK_Point>)
        if (ZK_Shape_Engine_Data const* engine = shape_engine(rendition)) {
            view.draw_shape(*engine, renderer, rendition, n, points);
            return;
        }
    if (n < 3 || !view.parameters || view.width < 1)
        return;
    ZK_Renderer_Data const& r = *renderer;
    Strip_Codes codes(std::ptrdiff_t{n} + 1);
    ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(n);
    int const inside = mark_non_finite(n, points, codes.data(), ZR_Clip(guard_band, n, points, codes.data()));
    if (inside == n) {
        round_points(points, n, rounded.data());
        view.draw<Space::d2i>(r, rendition, n, rounded.data());
        return;
    }
    if (inside == 0)
        return;
    ZK_Scratch_Array<float> recovered;
    if (!view.w && (*rendition)->misc->perspective_flags != 0) {
        recover_w(*rendition, n, points, recovered.reserve(n));
        view.w = recovered.data();
    }
    Textured_Piece piece(view.width);
    walk_strip(
        n, codes.data(),
        [&](int first, int count) {
            round_points(points + first, count, rounded.data());
            view.from(first).draw<Space::d2i>(r, rendition, count, rounded.data());
        },
        [&](int first) {
            Textured const at = view.from(first);
            if (!ZR_Preclip_2D_Triangle(renderer, rendition, guard_band, points + first, piece.count, piece.points,
                                        at.colors, piece.colors, at.parameters, at.width, piece.parameters.data(), at.w,
                                        piece.w, at.normals, piece.normals) ||
                piece.count < 3)
                return;
            Textured const clipped{piece.parameters.data(), at.width, at.colors ? piece.colors : nullptr,
                                   at.w ? piece.w : nullptr, at.normals ? piece.normals : nullptr};
            clipped.draw<Space::d2i>(r, rendition, piece.count, piece.points);
        });
}

// An integer strip: cut to the window, on to the device-coordinate actions.
void draw_integer_textured(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int n,
                           ZK_DCI_Point const* points, Textured view) {
    if (ZK_Shape_Engine_Data const* engine = shape_engine(rendition)) {
        view.draw_shape(*engine, renderer, rendition, n, points);
        return;
    }
    if (n < 3 || !view.parameters || view.width < 1)
        return;
    ZK_Renderer_Data const& r = *renderer;
    ZK_Scratch_Array<ZK_Clip_Code> codes(n);
    int const inside = ZR_Clip((*rendition)->transform->hard_clip, n, points, codes.data());
    if (inside == n) {
        view.draw<Space::dci>(r, rendition, n, points);
        return;
    }
    if (inside == 0)
        return;
    ZK_Scratch_Array<float> recovered;
    if (!view.w && (*rendition)->misc->perspective_flags != 0) {
        recover_w(*rendition, n, points, recovered.reserve(n));
        view.w = recovered.data();
    }
    walk_strip(
        n, codes.data(),
        [&](int first, int count) { view.from(first).draw<Space::dci>(r, rendition, count, points + first); },
        [&](int first) {
            ZK_DCI_Point const* p = points + first;
            ZK_Point const corners[3] = {as_point(p[0]), as_point(p[1]), as_point(p[2])};
            // A strip without w values is cut with w = 0 at every corner: they are read only under the perspective
            // flags, and under those this strip has been given w values above.
            static constexpr float no_w[3] = {0, 0, 0};
            Textured at = view.from(first);
            if (!at.w)
                at.w = no_w;
            at.draw_clipped(renderer, rendition, corners);
        });
}

} // namespace
} // namespace zorvi::detail

void ZR_Standard_Draw_2D_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                               ZK_Parameter const* parameters, int width, float const* w,
                                               ZK_Vector const* normals) {
    zorvi::detail::draw_textured(renderer, rendition, count, points,
                                 zorvi::Textured{parameters, width, colors, w, normals});
}

void ZR_Standard_Draw_2DD_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_Point_D const* points, ZK_RGB32 const* colors,
                                                ZK_Parameter const* parameters, int width, float const* w,
                                                ZK_Vector const* normals) {
    zorvi::detail::draw_textured(renderer, rendition, count, points,
                                 zorvi::Textured{parameters, width, colors, w, normals});
}

void ZR_Standard_Draw_2DI_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                                ZK_Parameter const* parameters, int width, float const* w,
                                                ZK_Vector const* normals) {
    zorvi::detail::draw_integer_textured(renderer, rendition, count, points,
                                         zorvi::Textured{parameters, width, colors, w, normals});
}
