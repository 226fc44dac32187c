#pragma once

#include <zorvi/math/numeric.h>

#include <algorithm>
#include <cmath>

// What every ellipse tessellator shares: the sweep from start to end angle, and how many outline points it gets.
namespace zorvi::detail {

inline constexpr double nearly_full_turn = 6.2731852531433105; // the float nearest 2 pi - 0.01
inline constexpr double full_turn = 6.2831854820251465;        // the float nearest 2 pi
// No outline gets more points than that of a radius of 2^31.
inline constexpr float largest_counted_radius = 2147483648.0F;

struct Ellipse_Sweep {
    double start, end;
    bool full() const { return start == 0 && end == full_turn; }
};

// start <= end afterwards, with a sweep of at most a full turn; a sweep of nearly a full turn becomes one.
inline Ellipse_Sweep normalized_sweep(double start, double end) {
    double const sweep = end >= start ? end - start : start - end;
    if (sweep > nearly_full_turn)
        return {0, full_turn};
    if (end < start)
        return {start - full_turn, end};
    return {start, end};
}

// 4 sqrt(larger radius) points a whole turn, at least 2.
inline int ellipse_point_count(float larger_radius, Ellipse_Sweep const& sweep) {
    float const radius = std::min(larger_radius, largest_counted_radius);
    float const k = 4.0F * std::sqrt(radius);
    double const points = static_cast<double>(k) * (sweep.end - sweep.start) / full_turn;
    return std::max(2, 1 + to_int(std::trunc(points)));
}

} // namespace zorvi::detail
