#pragma once

#include <zorvi/core/api.h>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <type_traits>

// Points, vectors and planes are plain values: packed back to back in arrays, and uninitialised unless braced.

template <class Coordinate> struct ZK_Point_Of {
    Coordinate x, y, z;

    bool operator==(ZK_Point_Of const&) const = default;
};

using ZK_Point = ZK_Point_Of<float>;
using ZK_Point_D = ZK_Point_Of<double>;

// A pixel; z is its integer depth.
using ZK_DCI_Point = ZK_Point_Of<int>;

namespace zorvi::detail {

// Components beyond this may have squares that overflow.
template <class Real> inline constexpr Real large_component = Real(1e10);

// Whether any component is that large. The tests are counted, so that every component is tested without a branch,
// as a loop that the compiler vectorises needs.
template <class Real, class... Rest> bool any_large(Real first, Rest... rest) {
    constexpr Real large = large_component<Real>;
    return (static_cast<int>(std::abs(first) > large) + ... + static_cast<int>(std::abs(rest) > large)) != 0;
}

// Brings large components near 1, so that their squares cannot overflow.
template <class Real, class... Rest> void shrink_if_large(Real& first, Rest&... rest) {
    constexpr Real large = large_component<Real>;
    if (std::abs(first) > large || ((std::abs(rest) > large) || ...)) [[unlikely]] {
        Real const factor = 1 / std::max({std::abs(first), std::abs(rest)...});
        first *= factor;
        ((rest *= factor), ...);
    }
}

} // namespace zorvi::detail

template <class Real> struct ZK_Vector_Of {
    Real x, y, z;

    Real length_squared() const { return x * x + y * y + z * z; }
    Real length() const { return std::sqrt(length_squared()); }

    // Scales to unit length. A zero vector stays as it is.
    void normalize() {
        zorvi::detail::shrink_if_large(x, y, z);
        if (Real const size = length(); size != 0)
            *this = *this * (1 / size);
    }

    ZK_Vector_Of normalized() const {
        ZK_Vector_Of unit = *this;
        unit.normalize();
        return unit;
    }

    bool operator==(ZK_Vector_Of const&) const = default;

    friend ZK_Vector_Of operator-(ZK_Vector_Of const& a) { return {-a.x, -a.y, -a.z}; }
    friend ZK_Vector_Of operator+(ZK_Vector_Of const& a, ZK_Vector_Of const& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend ZK_Vector_Of operator-(ZK_Vector_Of const& a, ZK_Vector_Of const& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend ZK_Vector_Of operator*(ZK_Vector_Of const& a, Real s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Real dot(ZK_Vector_Of const& a, ZK_Vector_Of const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    friend ZK_Vector_Of cross(ZK_Vector_Of const& a, ZK_Vector_Of const& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

using ZK_Vector = ZK_Vector_Of<float>;
using ZK_Vector_D = ZK_Vector_Of<double>;

// The plane a x + b y + c z + d = 0.
template <class Real> struct ZK_Plane_Of {
    Real a, b, c, d;

    Real value_at(ZK_Point_Of<Real> const& p) const { return a * p.x + b * p.y + c * p.z + d; }

    // Scales all four coefficients so that (a, b, c) has unit length. A plane without a normal stays as it is.
    void normalize() {
        if constexpr (std::is_same_v<Real, double>)
            zorvi::detail::shrink_if_large(a, b, c, d);
        if (Real const size = std::sqrt(a * a + b * b + c * c); size != 0) {
            Real const factor = 1 / size;
            *this = {a * factor, b * factor, c * factor, d * factor};
        }
    }

    bool operator==(ZK_Plane_Of const&) const = default;
};

using ZK_Plane = ZK_Plane_Of<float>;
using ZK_Plane_D = ZK_Plane_Of<double>;

template <std::floating_point Real>
ZK_Vector_Of<Real> operator-(ZK_Point_Of<Real> const& a, ZK_Point_Of<Real> const& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <class Real> ZK_Point_Of<Real> operator+(ZK_Point_Of<Real> const& p, ZK_Vector_Of<Real> const& v) {
    return {p.x + v.x, p.y + v.y, p.z + v.z};
}
template <class Real> ZK_Point_Of<Real> operator-(ZK_Point_Of<Real> const& p, ZK_Vector_Of<Real> const& v) {
    return {p.x - v.x, p.y - v.y, p.z - v.z};
}

// The same value in another floating-point precision. Device points become integers by ZR_Round_Points_To_DCI.
template <std::floating_point To, class From> ZK_Point_Of<To> precision_cast(ZK_Point_Of<From> const& p) {
    return {static_cast<To>(p.x), static_cast<To>(p.y), static_cast<To>(p.z)};
}
template <std::floating_point To, class From> ZK_Vector_Of<To> precision_cast(ZK_Vector_Of<From> const& v) {
    return {static_cast<To>(v.x), static_cast<To>(v.y), static_cast<To>(v.z)};
}
template <std::floating_point To, class From> ZK_Plane_Of<To> precision_cast(ZK_Plane_Of<From> const& p) {
    return {static_cast<To>(p.a), static_cast<To>(p.b), static_cast<To>(p.c), static_cast<To>(p.d)};
}

// One set of texture coordinates.
struct ZK_Parameter {
    float u, v, w;

    bool operator==(ZK_Parameter const&) const = default;
};

// The arc cosine in radians, interpolated in a table. Above 1, from -1.0001 down and for NaN it is 0.
ZORVI_API float ZR_ACos(float cosine);
