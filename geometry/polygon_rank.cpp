#include <zorvi/geometry/polygon_rank.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// The idea: walk the edges once. A simple polygon's edge directions change sign at most six times over the three
// components (twice each); more means that the outline winds around more than once. A turn whose cross product
// points against the previous turn's, or an edge that turns straight back, makes the polygon concave. Every
// comparison is exact.
//
// A ring at one finite depth, whose coordinates are small enough that no difference overflows, is walked in x and y
// alone: each difference in depth is then exactly zero, so its signs never change and the cross product's x and y
// are zeros, and the walk in the plane makes every comparison that the walk in space makes.
template <class Real, std::size_t Axes> struct Direction {
    std::array<Real, Axes> c{};

    bool is_zero() const {
        for (Real value : c)
            if (value != 0)
                return false;
        return true;
    }
    friend Real dot(Direction const& a, Direction const& b) {
        Real sum = a.c[0] * b.c[0];
        for (std::size_t i = 1; i < Axes; ++i)
            sum += a.c[i] * b.c[i];
        return sum;
    }
};

template <class Real, std::size_t Axes>
Direction<Real, Axes> difference(ZK_Point_Of<Real> const& b, ZK_Point_Of<Real> const& a) {
    if constexpr (Axes == 3)
        return {{b.x - a.x, b.y - a.y, b.z - a.z}};
    else
        return {{b.x - a.x, b.y - a.y}};
}

// The cross product, or in the plane its z alone.
template <class Real> Direction<Real, 3> cross(Direction<Real, 3> const& a, Direction<Real, 3> const& b) {
    auto const& [ax, ay, az] = a.c;
    auto const& [bx, by, bz] = b.c;
    return {{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx}};
}
template <class Real> Direction<Real, 1> cross(Direction<Real, 2> const& a, Direction<Real, 2> const& b) {
    return {{a.c[0] * b.c[1] - a.c[1] * b.c[0]}};
}

template <class Real, std::size_t Axes> struct Edge_Record {
    Direction<Real, Axes> direction{};
    std::array<int, Axes> signs{};
    decltype(cross(direction, direction)) turn{};
};

template <class Real> int sign_of(Real value, int otherwise) { return value > 0 ? 1 : value < 0 ? -1 : otherwise; }

template <class Real, std::size_t Axes>
std::array<int, Axes> signs_of(Direction<Real, Axes> const& d, std::array<int, Axes> const& otherwise) {
    std::array<int, Axes> signs{};
    for (std::size_t axis = 0; axis < Axes; ++axis)
        signs[axis] = sign_of(d.c[axis], otherwise[axis]);
    return signs;
}

constexpr int most_sign_changes = 6;

// `vertex(k)` gives vertex k of the ring, 0 <= k < count; the walk takes `Axes` of its coordinates.
template <class Real, std::size_t Axes, class Vertex> ZK_Polygon_Rank rank_ring(int count, Vertex vertex) {
    using Direction = Direction<Real, Axes>;
    // Indices below twice the count come back into the ring by one subtraction, which costs less than a division.
    auto const wrap = [count](int k) { return k < count ? k : k - count; };
    // Edge k runs from vertex (k + count - 2) % count to (k + count - 1) % count: the first is Vn-2 to Vn-1.
    auto edge = [&](int k) {
        int const from = wrap(k + count - 2);
        return difference<Real, Axes>(vertex(wrap(from + 1)), vertex(from));
    };
    int start = 0;
    while (start < count && edge(start).is_zero())
        ++start;
    if (start == count)
        return ZK_Polygon_Rank::convex;

    // Each later edge runs from the end of the one before to the next vertex of the ring.
    int at = wrap(start + count - 1);
    ZK_Point_Of<Real> here = vertex(at);
    Edge_Record<Real, Axes> previous;
    previous.direction = edge(start);
    previous.signs = signs_of(previous.direction, std::array<int, Axes>{});
    int changes = 0;
    bool concave = false;
    for (int step = 1; step <= count; ++step) {
        at = at + 1 == count ? 0 : at + 1;
        ZK_Point_Of<Real> const next = vertex(at);
        Direction const d = difference<Real, Axes>(next, here);
        here = next;
        std::array<int, Axes> const signs = signs_of(d, previous.signs);
        if (d.is_zero())
            continue;
        for (std::size_t axis = 0; axis < Axes; ++axis)
            changes += signs[axis] != previous.signs[axis];
        if (changes > most_sign_changes)
            return ZK_Polygon_Rank::complex;
        auto const turn = cross(previous.direction, d);
        if (turn.is_zero()) {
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

// Whether every vertex lies at one finite depth, with x and y at most half the largest value.
template <class Real, class Vertex> bool flat_ring(int count, Vertex vertex) {
    constexpr Real bound = std::numeric_limits<Real>::max() / 2;
    Real const depth = vertex(0).z;
    if (!std::isfinite(depth))
        return false;
    bool flat = true;
    for (int k = 0; k < count; ++k) {
        ZK_Point_Of<Real> const p = vertex(k);
        flat &= p.z == depth && std::fabs(p.x) <= bound && std::fabs(p.y) <= bound;
    }
    return flat;
}

template <class Real, class Vertex> ZK_Polygon_Rank rank(int count, Vertex vertex) {
    if (count <= 3)
        return ZK_Polygon_Rank::convex;
    if (flat_ring<Real>(count, vertex))
        return rank_ring<Real, 2>(count, vertex);
    return rank_ring<Real, 3>(count, vertex);
}

} // namespace

ZK_Polygon_Rank ZR_Rank_Polygon(int count, ZK_Point const* points) {
    return rank<float>(count, [points](int k) { return points[k]; });
}

ZK_Polygon_Rank ZR_Rank_Polygon(int count, ZK_Point_D const* points) {
    return rank<double>(count, [points](int k) { return points[k]; });
}

ZK_Polygon_Rank ZR_Rank_Polygon(ZK_Point const* points, int const* face_list, int const* face_list_end) {
    if (face_list == nullptr || face_list >= face_list_end)
        return ZK_Polygon_Rank::convex;
    auto const present = static_cast<int>(face_list_end - face_list - 1);
    int const count = *face_list < present ? *face_list : present;
    int const* indices = face_list + 1;
    return rank<float>(count, [points, indices](int k) { return points[indices[k]]; });
}
