/*
 * Rounds arrays of single- or double-precision points to device pixels: both functions share one
 * template, which hands each point to round_to_pixel and does nothing for a count of zero.
 */
#include <zorvi/math/device_space.h>

namespace {

template <class Real> void round_points(ZK_Point_Of<Real> const* points, int count, ZK_DCI_Point* rounded) {
    for (int i = 0; i < count; ++i)
        rounded[i] = zorvi::detail::round_to_pixel(points[i]);
}

} // namespace

void ZR_Round_Points_To_DCI(ZK_Point const* points, int count, ZK_DCI_Point* rounded) {
    round_points(points, count, rounded);
}

void ZR_Round_Points_D_To_DCI(ZK_Point_D const* points, int count, ZK_DCI_Point* rounded) {
    round_points(points, count, rounded);
}
