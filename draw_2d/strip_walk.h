#pragma once

#include <zorvi/raster/clip_code.h>

#include <cmath>

namespace zorvi::detail {

// Marks a point whose coordinates are not all finite. It is never a bit of a clip code, so such a point is neither
// inside nor beyond an edge: every triangle that uses it is dropped.
inline constexpr ZK_Clip_Code not_finite = 0x2000;

template <class Point> bool is_finite(Point const& p) {
    if constexpr (std::is_floating_point_v<decltype(p.x)>)
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    else
        return true;
}

// Marks the points that are not finite, and turns a result of "all inside" into "some outside" when there are any.
template <class Point> int mark_non_finite(int count, Point const* points, ZK_Clip_Code* codes, int inside) {
    if constexpr (std::is_floating_point_v<decltype(points->x)>) {
        bool found = false;
        for (int i = 0; i < count; ++i)
            if (!is_finite(points[i])) {
                codes[i] = not_finite;
                found = true;
            }
        if (found && inside != 0)
            return -1;
    }
    return inside;
}

// Walks the n - 2 triangles of a strip whose clip codes are `codes`. Runs of triangles whose codes are all 0 go to
// `run(first, count)` as sub-strips of `count` points from point `first`; every other triangle that may be visible
// goes to `clip(first)` alone. Triangles wholly beyond one edge are skipped only at the start and after a run: a
// clipper meets the others and draws nothing of them.
template <class Run, class Clip> void walk_strip(int n, ZK_Clip_Code const* codes, Run&& run, Clip&& clip) {
    int i = 0;
    auto const hopeless = [&](int k) {
        return (codes[k] & codes[k + 1] & codes[k + 2]) != 0 || ((codes[k] | codes[k + 1] | codes[k + 2]) & not_finite);
    };
    while (i < n - 2) {
        while (i < n - 2 && hopeless(i))
            ++i;
        while (i < n - 2) {
            if ((codes[i] | codes[i + 1] | codes[i + 2]) == 0) {
                int last = i;
                while (last + 1 < n - 2 && codes[last + 3] == 0)
                    ++last;
                run(i, last - i + 3);
                i = last + 1;
                break;
            }
            if (!((codes[i] | codes[i + 1] | codes[i + 2]) & not_finite))
                clip(i);
            ++i;
        }
    }
}

} // namespace zorvi::detail
