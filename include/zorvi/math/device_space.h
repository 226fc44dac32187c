#pragma once

#include <zorvi/core/scratch_array.h>
#include <zorvi/math/numeric.h>
#include <zorvi/math/point.h>

// In device space x grows to the right and y upwards.

struct ZK_Int_XY {
    int x, y;

    bool operator==(ZK_Int_XY const&) const = default;
};

// All four bounds belong to the rectangle.
struct ZK_Int_Rectangle {
    int left, right, bottom, top;

    bool operator==(ZK_Int_Rectangle const&) const = default;
};

// Room for a converted copy of a primitive's points. Up to 64 of them take no allocation.
template <class Point> using ZK_Local_Point_Buffer = ZK_Scratch_Array<Point, 64>;

namespace zorvi::detail {

template <std::floating_point Real> constexpr ZK_DCI_Point round_to_pixel(ZK_Point_Of<Real> const& p) {
    return {round_to_pixel(p.x), round_to_pixel(p.y), round_to_pixel(p.z)};
}

} // namespace zorvi::detail

// Rounds to the nearest pixel and depth, halves upwards. Values beyond an int saturate, and NaN gives 0.
ZORVI_API void ZR_Round_Points_To_DCI(ZK_Point const* points, int count, ZK_DCI_Point* rounded);
ZORVI_API void ZR_Round_Points_D_To_DCI(ZK_Point_D const* points, int count, ZK_DCI_Point* rounded);
