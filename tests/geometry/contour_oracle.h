// Independent answers for contour tests: the even-odd region of a set of contours, sampled, and triangle cover.
#pragma once

#include <zorvi/geometry/contour_set.h>

#include <cmath>
#include <vector>

namespace oracle {

struct Xy {
    double x, y;
};

using Contours = std::vector<std::vector<Xy>>;

// Parity of a ray toward +x, with half-open edges.
inline bool inside_even_odd(Contours const& contours, Xy p) {
    bool inside = false;
    for (auto const& c : contours)
        for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            if ((c[i].y > p.y) != (c[j].y > p.y) &&
                p.x < c[j].x + (p.y - c[j].y) * (c[i].x - c[j].x) / (c[i].y - c[j].y))
                inside = !inside;
    return inside;
}

inline double cross(Xy a, Xy b, Xy c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Strictly inside, whatever the winding; a degenerate triangle covers nothing.
inline bool in_triangle(Xy const t[3], Xy p) {
    double const d1 = cross(t[0], t[1], p), d2 = cross(t[1], t[2], p), d3 = cross(t[2], t[0], p);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

inline double area_of(Xy const t[3]) { return std::abs(cross(t[0], t[1], t[2])) / 2; }

template <class Real> std::vector<ZK_Point_Of<Real>> flatten(Contours const& contours, std::vector<int>& counts) {
    std::vector<ZK_Point_Of<Real>> points;
    counts.clear();
    for (auto const& c : contours) {
        counts.push_back(static_cast<int>(c.size()));
        for (Xy p : c)
            points.push_back({static_cast<Real>(p.x), static_cast<Real>(p.y), 0});
    }
    return points;
}

} // namespace oracle
