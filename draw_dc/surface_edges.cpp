/*
 * Geometry helpers for strips that carry surface attributes: they order and orient triangles, move
 * points between device and world space, and handle hatches. triangle_normal builds on
 * order_by_row, and back_project on back_projection; the others stand alone.
 */
#include "draw_dc/surface_edges.h"

#include <zorvi/math/matrix.h>
#include <zorvi/render/rendition.h>

#include <utility>

namespace zorvi::detail {

// Sorts indices, not points, by ascending y. The strict comparisons keep points of equal y in
// their given order. Rows 5, 9, 2 give the order 2, 0, 1.
void order_by_row(ZK_DCI_Point const* points, int (&order)[3]) {
    order[0] = 0;
    order[1] = 1;
    order[2] = 2;
    // Looks through `order`, so each comparison sees the swaps already made.
    auto y = [&](int i) { return points[order[i]].y; };
    if (y(1) < y(0))
        std::swap(order[0], order[1]);
    if (y(2) < y(1)) {
        std::swap(order[1], order[2]);
        if (y(1) < y(0))
            std::swap(order[0], order[1]);
    }
}

// The direction follows the row order, not the order of the strip's points, so with three distinct
// rows the alternating winding of a strip does not flip it. The result is not normalised, and is
// zero when the world points are collinear.
ZK_Vector triangle_normal(ZK_DCI_Point const* points, ZK_Point const* world) {
    int order[3];
    order_by_row(points, order);
    ZK_Point const& top = world[order[0]];
    ZK_Point const& middle = world[order[1]];
    ZK_Point const& bottom = world[order[2]];
    ZK_Vector const a{middle.x - top.x, middle.y - top.y, middle.z - top.z};
    ZK_Vector const b{bottom.x - middle.x, bottom.y - middle.y, bottom.z - middle.z};
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

ZK_Matrix back_projection(ZK_Matrix const& to_device) {
    ZK_Matrix adjoint(to_device.adjoint());
    // The matrix times its adjoint is that scale times the identity; its last diagonal element tells the sign.
    double scale = 0;
    // Row 3 of the matrix times column 3 of the adjoint, which equals the determinant.
    for (int k = 0; k < 4; ++k)
        scale += to_device.element(3, k) * adjoint.element(k, 3);
    // Only the sign is corrected; the magnitude stays, and a scale of 0 leaves the adjoint as it
    // is.
    if (scale < 0) {
        ZK_Matrix_Data& turned = adjoint.modify();
        if (turned.precision == ZK_Precision::double_precision)
            static_cast<ZK_Matrix_Double_Data&>(turned).uniform_scale(-1);
        else
            static_cast<ZK_Matrix_Single_Data&>(turned).uniform_scale(-1);
    }
    return adjoint;
}

void back_project(ZK_Rendition const& rendition, int count, ZK_Point const* device, ZK_Point* world) {
    ZK_Matrix const to_device = rendition.net()->transform->world_to_device;
    ZK_Matrix const adjoint = back_projection(to_device);
    for (int i = 0; i < count; ++i)
        adjoint.transform(device[i], world[i], nullptr, 0);
}

void w_of_points(ZK_Rendition const& rendition, int count, ZK_Point const* world, float* w) {
    ZK_Matrix const to_device = rendition.net()->transform->world_to_device;
    for (int i = 0; i < count; ++i) {
        ZK_Point dropped;
        to_device.transform(world[i], dropped, &w[i], 0);
    }
}

void hatch_strip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_Point const* points,
                 ZK_RGB32 const* colors) {
    ZK_Rendition hatch = *rendition;
    bool const inverted = (hatch.net()->misc->pattern_flags & ZK_Pattern_Flags::inverted) != 0;
    // The flags are changed on the local rendition, and only when there is something to clear.
    if (!inverted && hatch.net()->misc->pattern_flags != 0)
        hatch.modify_misc().pattern_flags = 0;
    // Five points give triangles starting at points 0, 1 and 2; fewer than three draw nothing.
    for (int k = 0; k + 2 < count; ++k) {
        ZK_RGB32 const* color = inverted && colors ? colors + k : nullptr;
        renderer->call<ZK_Action_Id::draw_dc_polygon>(&hatch, 3, points + k, color);
    }
}

bool draws_solid_pass(ZK_Rendition const& rendition) {
    return rendition.net()->face->pattern != ZK_Face_Pattern_Code::hatch ||
           rendition.net()->misc->pattern_flags == ZK_Pattern_Flags::opaque;
}

} // namespace zorvi::detail
