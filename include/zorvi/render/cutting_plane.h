#pragma once

#include <zorvi/core/list.h>
#include <zorvi/core/pointer.h>
#include <zorvi/math/point.h>

#include <cstdint>

class ZK_Matrix;

// One cutting plane in world coordinates. The 3D actions keep what lies on its negative side.
class ZORVI_API ZK_Cutting_Plane_Data : public ZK_Counted {
public:
    explicit ZK_Cutting_Plane_Data(ZK_Plane const& world_plane);
    explicit ZK_Cutting_Plane_Data(ZK_Plane_D const& world_plane);

    ZK_Cutting_Plane_Data* copy() const override;

    ZK_Plane plane;
    ZK_Plane_D plane_d;

    // The plane in device space as of the last validation of a set that holds it; all 0 before.
    mutable ZK_Plane screen_plane{0, 0, 0, 0};

    // Which matrix `screen_plane` was made with. A plane may sit in several sets, so it keeps its own key.
    mutable std::int64_t screen_key = 0;
};

class ZORVI_API ZK_Cutting_Plane : public ZK_Pointer<ZK_Cutting_Plane_Data> {
public:
    ZK_Cutting_Plane() = default;
    ZK_Cutting_Plane(ZK_Cutting_Plane_Data const* record) : ZK_Pointer(record) {}
    explicit ZK_Cutting_Plane(ZK_Plane const& plane);
    explicit ZK_Cutting_Plane(ZK_Plane_D const& plane);
};

class ZORVI_API ZK_Cutting_Plane_Set_Data : public ZK_Counted {
public:
    ZK_Cutting_Plane_Set_Data() = default;

    // Shares the planes of the copy.
    ZK_Cutting_Plane_Set_Data* copy() const override;

    // Appends the plane, shared. Its screen plane is made at the next validation.
    void add(ZK_Cutting_Plane const& plane);

    ZK_HandleList<ZK_Cutting_Plane> planes;
    int plane_count = 0;

    // The matrix of the last validation; 0 when there was none.
    mutable std::int64_t matrix_serial = 0;
};

class ZORVI_API ZK_Cutting_Plane_Set : public ZK_Pointer<ZK_Cutting_Plane_Set_Data> {
public:
    ZK_Cutting_Plane_Set() = default;
    ZK_Cutting_Plane_Set(ZK_Cutting_Plane_Set_Data const* record) : ZK_Pointer(record) {}

    // A new set that holds this one plane.
    explicit ZK_Cutting_Plane_Set(ZK_Cutting_Plane const& plane);

    // Brings the screen planes up to date for `world_to_device`, in place and only where they were made with another
    // matrix. An empty matrix counts as the identity. The handle must not be empty.
    void validate_screen_planes(ZK_Matrix const& world_to_device) const;

protected:
    // Gives the handle a new, empty set.
    void allocate();
};
