#include <zorvi/render/cutting_plane.h>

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
