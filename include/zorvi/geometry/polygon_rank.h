#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/point.h>

#include <cstdint>

// How hard a closed polygon is to fill: convex ones may be cut into a strip in order or drawn whole.
class ZK_Polygon_Rank {
public:
    enum Value : std::int32_t { convex = 0, concave = 1, complex = 2 };

    constexpr ZK_Polygon_Rank(Value value = convex) noexcept : rank(value) {}
    constexpr operator Value() const noexcept { return static_cast<Value>(rank); }

private:
    std::int32_t rank;
};

// The rank of the closed polygon of `count` points, in one pass with exact comparisons and no allocation. Three
// points are always convex; a count below 3 is ranked convex without reading a point. Every coordinate takes part,
// so the polygon may lie in any plane.
ZORVI_API ZK_Polygon_Rank ZR_Rank_Polygon(int count, ZK_Point const* points);
ZORVI_API ZK_Polygon_Rank ZR_Rank_Polygon(int count, ZK_Point_D const* points);

// The same for the loop that `face_list` holds: its vertex count, then as many indices into `points`.
// `face_list_end` points one past the last index; a loop that it cuts short is ranked on the indices present.
ZORVI_API ZK_Polygon_Rank ZR_Rank_Polygon(ZK_Point const* points, int const* face_list, int const* face_list_end);
