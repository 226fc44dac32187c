#pragma once

#include <zorvi/math/point.h>

// The normals of strip elements, made from the vertex normals. Double points are differenced and crossed in double
// precision; the result is stored in floats either way.
namespace zorvi::detail {

template <class Real> ZK_Vector_Of<Real> widen(ZK_Vector const& v) {
    return {static_cast<Real>(v.x), static_cast<Real>(v.y), static_cast<Real>(v.z)};
}

// The part of the two vertex normals' sum that is perpendicular to the segment from `a` to `b`.
template <class Real>
ZK_Vector segment_normal(ZK_Point_Of<Real> const& a, ZK_Point_Of<Real> const& b, ZK_Vector const& normal_a,
                         ZK_Vector const& normal_b) {
    ZK_Vector_Of<Real> const d = a - b;
    ZK_Vector_Of<Real> const sum = widen<Real>(normal_a) + widen<Real>(normal_b);
    return precision_cast<float>(cross(d, cross(sum, d)).normalized());
}

// The unit normal of the triangle a, b, c, turned to the side of `normal_c`, the vertex normal at c. A product of
// exactly zero keeps the winding's side.
template <class Real>
ZK_Vector triangle_normal(ZK_Point_Of<Real> const& a, ZK_Point_Of<Real> const& b, ZK_Point_Of<Real> const& c,
                          ZK_Vector const& normal_c) {
    ZK_Vector const normal = precision_cast<float>(cross(a - c, b - c).normalized());
    return dot(normal, normal_c) < 0 ? -normal : normal;
}

} // namespace zorvi::detail
