#include <zorvi/core/owned_array.h>
#include <zorvi/geometry/point_set.h>

namespace {

// Gives a new record the points it was built with: owned when copied or when none are given, else borrowed.
template <class Point> void take_points(ZK_Point_Set_Data& set, Point*& field, Point const* given, bool copy) {
    zorvi::detail::assign_array(field, set.owned_arrays, ZK_Owned_Array::points, given, set.count, copy || !given);
}

} // namespace

ZK_Point_Set_Data::ZK_Point_Set_Data(int point_count, ZK_Point const* given, bool copy) : count(point_count) {
    take_points(*this, points, given, copy);
}

ZK_Point_Set_Data::ZK_Point_Set_Data(int point_count, ZK_Point_D const* given, bool copy) : count(point_count) {
    take_points(*this, points_d, given, copy);
}

ZK_Point_Set_Data::ZK_Point_Set_Data(ZK_Point_Set_Data const* source) : count(source->count) {
    if (source->points)
        take_points(*this, points, source->points, true);
    else
        take_points(*this, points_d, source->points_d, true);
}

ZK_Point_Set_Data::~ZK_Point_Set_Data() {
    // Both go under one bit, and one of them is null.
    if (owned_arrays & ZK_Owned_Array::points) {
        ZR_ReleaseMemory(points);
        ZR_ReleaseMemory(points_d);
    }
}

ZK_Point_Set_Data* ZK_Point_Set_Data::copy() const { return new ZK_Point_Set_Data(this); }

ZK_Polygon_Data* ZK_Polygon_Data::copy() const { return new ZK_Polygon_Data(this); }
