#include "math/precision_visit.h"

#include <zorvi/math/matrix.h>
#include <zorvi/render/cutting_plane.h>

#include <algorithm>
#include <cstdint>

ZK_Cutting_Plane_Data::ZK_Cutting_Plane_Data(ZK_Plane const& world_plane)
    : plane(world_plane), plane_d(precision_cast<double>(world_plane)) {}

ZK_Cutting_Plane_Data::ZK_Cutting_Plane_Data(ZK_Plane_D const& world_plane)
    : plane(precision_cast<float>(world_plane)), plane_d(world_plane) {}

ZK_Cutting_Plane_Data* ZK_Cutting_Plane_Data::copy() const { return new ZK_Cutting_Plane_Data(*this); }

ZK_Cutting_Plane::ZK_Cutting_Plane(ZK_Plane const& plane) : ZK_Pointer(new ZK_Cutting_Plane_Data(plane)) {}

ZK_Cutting_Plane::ZK_Cutting_Plane(ZK_Plane_D const& plane) : ZK_Pointer(new ZK_Cutting_Plane_Data(plane)) {}

ZK_Cutting_Plane_Set_Data* ZK_Cutting_Plane_Set_Data::copy() const { return new ZK_Cutting_Plane_Set_Data(*this); }

void ZK_Cutting_Plane_Set_Data::add(ZK_Cutting_Plane const& plane) {
    planes.append(plane);
    ++plane_count;
    matrix_serial = 0;
}

ZK_Cutting_Plane_Set::ZK_Cutting_Plane_Set(ZK_Cutting_Plane const& plane) {
    allocate();
    modify().add(plane);
}

void ZK_Cutting_Plane_Set::allocate() { *this = new ZK_Cutting_Plane_Set_Data; }

namespace {

// What a screen plane was made with: the change serial of the matrix record, or a value that no serial takes for the
// identity of an empty matrix.
constexpr std::int64_t identity_key = std::int64_t{1} << 32;

std::int64_t key_of(ZK_Matrix const& matrix) { return matrix ? matrix->change_serial : identity_key; }

// Each row of the adjoint dotted with the plane, in the adjoint's precision, then scaled to a unit normal when it has
// one. The adjoint is a positive multiple of the inverse, so a point and its image lie on the same side.
template <class Real> ZK_Plane carry_plane(Real const (&adjoint)[4][4], ZK_Plane_D const& world) {
    ZK_Plane_Of<Real> const p = precision_cast<Real>(world);
    Real out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = adjoint[i][0] * p.a + adjoint[i][1] * p.b + adjoint[i][2] * p.c + adjoint[i][3] * p.d;
    ZK_Plane_Of<Real> screen{out[0], out[1], out[2], out[3]};
    screen.normalize();
    return precision_cast<float>(screen);
}

ZK_Plane identity_plane(ZK_Plane_D const& world) {
    ZK_Plane_D screen = world;
    screen.normalize();
    return precision_cast<float>(screen);
}

} // namespace

void ZK_Cutting_Plane_Set::validate_screen_planes(ZK_Matrix const& world_to_device) const {
    std::int64_t const key = key_of(world_to_device);
    ZK_Cutting_Plane_Set_Data const& set = *get();
    bool const all_current =
        set.matrix_serial == key &&
        std::all_of(set.planes.begin(), set.planes.end(), [&](auto const& p) { return p->screen_key == key; });
    if (all_current)
        return;
    ZK_Adjoint_Matrix const adjoint = world_to_device ? world_to_device.adjoint() : ZK_Adjoint_Matrix();
    set.stamp();
    for (ZK_Cutting_Plane const& plane : set.planes) {
        if (plane->screen_key == key)
            continue;
        if (!adjoint)
            plane->screen_plane = identity_plane(plane->plane_d);
        else
            plane->screen_plane = zorvi::detail::visit<ZK_Matrix_Single_Data, ZK_Matrix_Double_Data>(
                *adjoint, [&](auto const& matrix) { return carry_plane(matrix.elements, plane->plane_d); });
        plane->screen_key = key;
    }
    set.matrix_serial = key;
}
