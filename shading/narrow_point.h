#pragma once

#include <zorvi/math/point.h>

#include <cmath>

namespace zorvi::detail {

// A double point narrowed into `room` for the single-precision entries; null when it is null or a coordinate lies
// beyond 1e30 in magnitude, where a float would overflow.
inline ZK_Point const* narrow_point(ZK_Point_D const* point, ZK_Point& room) {
    constexpr double far_coordinate = 1e30;
    if (!point || std::abs(point->x) > far_coordinate || std::abs(point->y) > far_coordinate ||
        std::abs(point->z) > far_coordinate)
        return nullptr;
    room = precision_cast<float>(*point);
    return &room;
}

} // namespace zorvi::detail
