#include <zorvi/geometry/polygon_rank.h>

#include <array>

namespace {

// The idea: walk the edges once. A simple polygon's edge directions change sign at most six times over the three
// components (twice each); more means that the outline winds around more than once. A turn whose cross product
// points against the previous turn's, or an edge that turns straight back, makes the polygon concave. Every
// comparison is exact.
template <class Real> struct Edge_Record {
    ZK_Vector_Of<Real> direction{};
    std::array<int, 3> signs{};
    ZK_Vector_Of<Real> turn{};
};

template <class Real> int sign_of(Real value, int otherwise) { return value > 0 ? 1 : value < 0 ? -1 : otherwise; }

template <class Real> bool is_zero(ZK_Vector_Of<Real> const& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

constexpr int most_sign_changes = 6;

// `vertex(k)` gives vertex k of the ring, 0 <= k < count.
template <class Real, class Vertex> ZK_Polygon_Rank rank_ring(int count, Vertex vertex) {
    if (count <= 3)
        return ZK_Polygon_Rank::convex;
    // Indices below twice the count come back into the ring by one subtraction, which costs less than a division.
    auto const wrap = [count](int k) { return k < count ? k : k - count; };
    // Edge k runs from vertex (k + count - 2) % count to (k + count - 1) % count: the first is Vn-2 to Vn-1.
    auto edge = [&](int k) {
        int const from = wrap(k + count - 2);
        ZK_Point_Of<Real> const a = vertex(from), b = vertex(wrap(from + 1));
        return b - a;
    };
    int start = 0;
    while (start < count && is_zero(edge(start)))
        ++start;
    if (start == count)
        return ZK_Polygon_Rank::convex;

    // Each later edge runs from the end of the one before to the next vertex of the ring.
    int at = wrap(start + count - 1);
    ZK_Point_Of<Real> here = vertex(at);
    Edge_Record<Real> previous;
    previous.direction = edge(start);
    previous.signs = {sign_of(previous.direction.x, 0), sign_of(previous.direction.y, 0),
                      sign_of(previous.direction.z, 0)};
    int changes = 0;
    bool concave = false;
    for (int step = 1; step <= count; ++step) {
        at = at + 1 == count ? 0 : at + 1;
        ZK_Point_Of<Real> const next = vertex(at);
        ZK_Vector_Of<Real> const d = next - here;
        here = next;
        std::array<int, 3> const signs{sign_of(d.x, previous.signs[0]), sign_of(d.y, previous.signs[1]),
                                       sign_of(d.z, previous.signs[2])};
        if (is_zero(d))
            continue;
        for (int axis = 0; axis < 3; ++axis)
            changes += signs[axis] != previous.signs[axis];
        if (changes > most_sign_changes)
            return ZK_Polygon_Rank::complex;
        ZK_Vector_Of<Real> const turn = cross(previous.direction, d);
        if (is_zero(turn)) {
            // Parallel: going on straight changes nothing. Turning back keeps only the new direction, and folds the
            // outline over itself, so that the strip from one corner would cover what the fold leaves out.
            if (!(dot(d, previous.direction) > 0)) {
                previous.direction = d;
                concave = true;
            }
            continue;
        }
        if (dot(previous.turn, turn) < 0)
            concave = true;
        previous = {d, signs, turn};
    }
    return concave ? ZK_Polygon_Rank::concave : ZK_Polygon_Rank::convex;
}

} // namespace

ZK_Polygon_Rank ZR_Rank_Polygon(int count, ZK_Point const* points) {
    return rank_ring<float>(count, [points](int k) { return points[k]; });
}

ZK_Polygon_Rank ZR_Rank_Polygon(int count, ZK_Point_D const* points) {
    return rank_ring<double>(count, [points](int k) { return points[k]; });
}

ZK_Polygon_Rank ZR_Rank_Polygon(ZK_Point const* points, int const* face_list, int const* face_list_end) {
    if (face_list == nullptr || face_list >= face_list_end)
        return ZK_Polygon_Rank::convex;
    auto const present = static_cast<int>(face_list_end - face_list - 1);
    int const count = *face_list < present ? *face_list : present;
    int const* indices = face_list + 1;
    return rank_ring<float>(count, [points, indices](int k) { return points[indices[k]]; });
}
