#pragma once

#include <zorvi/math/numeric.h>

#include <array>
#include <cstdint>

// Connectivity lists are runs of int32 indices whose last entry is negative: an entry e < 0 stands for ~e and ends the
// run. Strip lists pair every vertex after the first one or two with the index of the element that ends there:
//
//     line strips       p0, (p1, s1), (p2, s2), ..., (~pk, sk)
//     triangle strips   p0, p1, (p2, t2), ..., (~pk, tk)
//
// The element index after a run's last vertex is negative when the list ends there.
namespace zorvi::detail {

constexpr int decode_index(int entry) { return entry < 0 ? ~entry : entry; }

// The length of a list given without one: through its first negative entry, or, with `two_negatives_end`, through
// the first negative entry that follows another one.
inline int scan_connectivity(int const* list, bool two_negatives_end) {
    std::int64_t length = 0;
    for (;;) {
        if (list[length++] >= 0)
            continue;
        if (!two_negatives_end || list[length++] < 0)
            return saturate(length);
    }
}

// Calls `visit(vertices, element)` for every element of a strip list of `length` entries, with the element's `Leading`
// + 1 vertex indices in strip order. Reading stops at the list's end, however the list is formed.
template <int Leading, class Visit> void walk_strips(int const* list, int length, Visit visit) {
    std::array<int, Leading + 1> window;
    int position = 0;
    auto next = [&] { return list[position++]; };
    while (position < length) {
        bool short_run = false;
        for (int i = 0; i < Leading && !short_run && position < length; ++i) {
            int const entry = next();
            window[i] = decode_index(entry);
            short_run = entry < 0;
        }
        if (short_run) {
            // A run too short for an element still has its element index.
            if (position >= length || next() < 0)
                return;
            continue;
        }
        while (position + 2 <= length) {
            int const vertex = next();
            int const element = next();
            window[Leading] = decode_index(vertex);
            visit(window, decode_index(element));
            for (int i = 0; i < Leading; ++i)
                window[i] = window[i + 1];
            if (vertex < 0) {
                if (element < 0)
                    return;
                break;
            }
        }
        if (position + 2 > length)
            return;
    }
}

} // namespace zorvi::detail
