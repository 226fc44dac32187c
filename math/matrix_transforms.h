// The transforms of the matrix records: included where the records are instantiated, and where a loop needs their
// arithmetic inline.
#pragma once

#include "core/processor.h"

#include <zorvi/math/matrix.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace zorvi::detail {

// What a point transform computes in: double as soon as the matrix or the point is.
template <class A, class B> using Wide = std::common_type_t<A, B>;

// The full product with the division rule. `w_type` is what w is rounded to before it is compared and divided by.
template <class W_Type, class Real, class In, class Out>
void general_point(Real const (&m)[4][4], ZK_Point_Of<In> const& p, ZK_Point_Of<Out>& out, float* w_out,
                   float threshold) {
    using R = Wide<Real, In>;
    // The point is a row vector times the matrix, so each result reads down a column and row 3 is
    // the translation. Taking copies first and assigning `out` last lets `in` and `out` be the
    // same point.
    R const x = p.x, y = p.y, z = p.z;
    R x1 = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    R y1 = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    R z1 = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
    auto const w = static_cast<W_Type>(x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3]);
    // The division happens only above the threshold: with a threshold of 0, (4, 6, 8) with w = 2
    // becomes (2, 3, 4), while w = -2 leaves it undivided. A NaN fails the comparison and leaves
    // the coordinates undivided too.
    if (w > threshold) {
        R const inverse = 1 / static_cast<R>(w);
        x1 *= inverse;
        y1 *= inverse;
        z1 *= inverse;
    }
    out = {static_cast<Out>(x1), static_cast<Out>(y1), static_cast<Out>(z1)};
    // Reports w as it was compared, before any division, so a caller can tell from it and the
    // threshold whether the point was divided.
    if (w_out)
        *w_out = static_cast<float>(w);
}

// Calls `apply` with the shortcut for a classification below 16, a function from a point to its image (w being 1),
// and says whether there was one.
template <class Real, class Apply> bool with_shortcut(std::int32_t kind, Real const (&m)[4][4], Apply apply) {
    using P = ZK_Point_Of<Real>;
    constexpr std::int32_t S = ZK_Matrix_Kind::scale, R = ZK_Matrix_Kind::rotation, T = ZK_Matrix_Kind::translation,
                           Z = ZK_Matrix_Kind::z_involved;
    // Each case reads only the elements its bits allow to differ from the identity, so a builder
    // that changes an element without setting the matching bit would have that change ignored
    // here. Perspective and general matrices match no case.
    switch (kind) {
    case ZK_Matrix_Kind::identity:
    // z_involved alone says nothing moved, turned or scaled, so the point passes through.
    case Z: apply([](P const& p) { return p; }); return true;
    case S: apply([&m](P const& p) { return P{m[0][0] * p.x, m[1][1] * p.y, p.z}; }); return true;
    // A rotation already needs the full 2 x 2 block, and a scale only changes the values in it, so
    // both share one formula. The cases with translation or z pair up in the same way.
    case R:
    case R | S:
        apply([&m](P const& p) { return P{m[0][0] * p.x + m[1][0] * p.y, m[0][1] * p.x + m[1][1] * p.y, p.z}; });
        return true;
    case T: apply([&m](P const& p) { return P{p.x + m[3][0], p.y + m[3][1], p.z}; }); return true;
    case T | S:
        apply([&m](P const& p) { return P{m[0][0] * p.x + m[3][0], m[1][1] * p.y + m[3][1], p.z}; });
        return true;
    case T | R:
    case T | R | S:
        apply([&m](P const& p) {
            return P{m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1], p.z};
        });
        return true;
    // From here on z takes part; the cases above return p.z untouched.
    case Z | S: apply([&m](P const& p) { return P{m[0][0] * p.x, m[1][1] * p.y, m[2][2] * p.z}; }); return true;
    case Z | R:
    case Z | R | S:
        apply([&m](P const& p) {
            return P{m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z, m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z,
                     m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z};
        });
        return true;
    case Z | T: apply([&m](P const& p) { return P{p.x + m[3][0], p.y + m[3][1], p.z + m[3][2]}; }); return true;
    case Z | T | S:
        apply([&m](P const& p) {
            return P{m[0][0] * p.x + m[3][0], m[1][1] * p.y + m[3][1], m[2][2] * p.z + m[3][2]};
        });
        return true;
    case Z | T | R:
    case Z | T | R | S:
        apply([&m](P const& p) {
            return P{m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                     m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                     m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
        });
        return true;
    // Tells the caller that `apply` was not run and that the general product has to do the work.
    default: return false;
    }
}

// One loop for each shortcut, and the presence of w decided once.
template <class Real, class Shortcut>
void shortcut_batch(int count, ZK_Point_Of<Real> const* in, ZK_Point_Of<Real>* out, float* w, Shortcut shortcut) {
    if (w) {
        // The shortcut returns its point by value, so each input is fully read before its output
        // is stored and the batch may run in place.
        for (int i = 0; i < count; ++i) {
            out[i] = shortcut(in[i]);
            w[i] = 1;
        }
    } else {
        for (int i = 0; i < count; ++i)
            out[i] = shortcut(in[i]);
    }
}

template <class Real, class In, class Out>
void transform_vector(Real const (&m)[4][4], ZK_Vector_Of<In> const& v, ZK_Vector_Of<Out>& out) {
    using R = Wide<Real, In>;
    // Reads along the rows where a point reads down the columns: the vector stands to the right of
    // the matrix. This is how a normal is carried by the adjoint of the matrix that moves the
    // points. The fourth row and column are not read, so translation has no effect.
    ZK_Vector_Of<R> turned{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                           m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    // Normalising removes whatever scale the matrix has. An adjoint of diag(2, 2, 2, 1) turns (0,
    // 0, 1) into (0, 0, 0.5), and this restores (0, 0, 1).
    turned.normalize();
    out = {static_cast<Out>(turned.x), static_cast<Out>(turned.y), static_cast<Out>(turned.z)};
}

template <class Real, class In, class Out>
void transform_plane(Real const (&m)[4][4], ZK_Plane_Of<In> const& p, ZK_Plane_Of<Out>& out) {
    using R = Wide<Real, In>;
    // All four results are collected before `out` is written, since each one needs every input
    // coefficient and `out` may be the input plane.
    R coefficients[4];
    for (int r = 0; r < 4; ++r)
        coefficients[r] = m[r][0] * p.a + m[r][1] * p.b + m[r][2] * p.c + m[r][3] * p.d;
    // Only the normal sets the length, but d is scaled with it, so the plane stays the same set of
    // points: (0, 0, 2, 6) becomes (0, 0, 1, 3), both being z = -3.
    R const length = std::sqrt(coefficients[0] * coefficients[0] + coefficients[1] * coefficients[1] +
                               coefficients[2] * coefficients[2]);
    // A plane whose normal vanished is no plane: all four become 0.
    R const factor = length != 0 ? 1 / length : 0;
    out = {static_cast<Out>(coefficients[0] * factor), static_cast<Out>(coefficients[1] * factor),
           static_cast<Out>(coefficients[2] * factor), static_cast<Out>(coefficients[3] * factor)};
}

template <class Real, class In> float plane_depth(Real const (&m)[4][4], ZK_Plane_Of<In> const& p) {
    // Computes just the third coefficient of transform_plane and skips the normalisation. Dividing
    // by a positive length could not change the sign, so a test of the sign needs neither the
    // other rows nor the square root.
    return static_cast<float>(m[2][0] * p.a + m[2][1] * p.b + m[2][2] * p.c + m[2][3] * p.d);
}

// The same for the plane through `q` with normal `n`, whose d is -n q.
template <class Real, class N, class Q>
float plane_depth(Real const (&m)[4][4], ZK_Vector_Of<N> const& n, ZK_Point_Of<Q> const& q) {
    // Substitutes d = -n q into the plane form. For the normal (0, 0, 1) at the point (0, 0, 5), d
    // is -5; under the identity m[2][3] is 0 and the depth is 1, so the position only matters when
    // the fourth column has a part in it.
    return static_cast<float>(m[2][0] * n.x + m[2][1] * n.y + m[2][2] * n.z -
                              (n.x * q.x + n.y * q.y + n.z * q.z) * m[2][3]);
}

} // namespace zorvi::detail

// Single points. Only a float record with float points takes the shortcuts of its classification.
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_point_with_w(ZK_Point const& in, ZK_Point& out, float* w,
                                                       float threshold) const {
    // Decided at compile time, so a record type without single-point shortcuts carries no switch
    // at all.
    if constexpr (ZK_Matrix_Traits<Real>::single_point_shortcuts) {
        bool const shortcut = zorvi::detail::with_shortcut(classification, elements, [&](auto image) {
            out = image(in);
            // The shortcuts cover only matrices whose w is 1. The threshold is therefore not
            // consulted: dividing by 1 would change nothing.
            if (w)
                *w = 1;
        });
        if (shortcut)
            return;
    }
    // The point is float here, so the record's own precision decides both the arithmetic and the
    // rounding of w.
    zorvi::detail::general_point<Real>(elements, in, out, w, threshold);
}

template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_point_no_w(ZK_Point const& in, ZK_Point& out, float threshold) const {
    transform_point_with_w(in, out, nullptr, threshold);
}

template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_point_d_to_point_with_w(ZK_Point_D const& in, ZK_Point& out, float* w,
                                                                  float threshold) const {
    // A double point makes the arithmetic double even on a float record, and w stays double up to
    // the comparison. No shortcut is tried on this path, whatever the classification.
    zorvi::detail::general_point<double>(elements, in, out, w, threshold);
}

template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_point_d_to_point_no_w(ZK_Point_D const& in, ZK_Point& out,
                                                                float threshold) const {
    zorvi::detail::general_point<double>(elements, in, out, nullptr, threshold);
}

template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_point_d_with_w(ZK_Point_D const& in, ZK_Point_D& out, float* w,
                                                         float threshold) const {
    zorvi::detail::general_point<double>(elements, in, out, w, threshold);
}

template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_point_d_no_w(ZK_Point_D const& in, ZK_Point_D& out, float threshold) const {
    zorvi::detail::general_point<double>(elements, in, out, nullptr, threshold);
}

template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(ZK_Point const& in, ZK_Point& out, float* w, float threshold) const {
    // The workers without w exist for callers that do not want it; both routes give the same
    // point.
    if (w)
        transform_point_with_w(in, out, w, threshold);
    else
        transform_point_no_w(in, out, threshold);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(ZK_Point_D const& in, ZK_Point& out, float* w, float threshold) const {
    if (w)
        transform_point_d_to_point_with_w(in, out, w, threshold);
    else
        transform_point_d_to_point_no_w(in, out, threshold);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(ZK_Point_D const& in, ZK_Point_D& out, float* w, float threshold) const {
    if (w)
        transform_point_d_with_w(in, out, w, threshold);
    else
        transform_point_d_no_w(in, out, threshold);
}

// Meant for a record that holds an adjoint; the matrix that moves the points would turn normals
// wrongly as soon as it scales unevenly.
template <class Real> void ZK_Matrix_Record_Of<Real>::transform_vector(ZK_Vector const* in, ZK_Vector* out) const {
    zorvi::detail::transform_vector(elements, *in, *out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_vector_d_to_vector(ZK_Vector_D const* in, ZK_Vector* out) const {
    zorvi::detail::transform_vector(elements, *in, *out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_vector_d(ZK_Vector_D const* in, ZK_Vector_D* out) const {
    zorvi::detail::transform_vector(elements, *in, *out);
}

template <class Real> void ZK_Matrix_Record_Of<Real>::transform_plane(ZK_Plane const* in, ZK_Plane* out) const {
    zorvi::detail::transform_plane(elements, *in, *out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform_plane_d_to_plane(ZK_Plane_D const* in, ZK_Plane* out) const {
    zorvi::detail::transform_plane(elements, *in, *out);
}
template <class Real> void ZK_Matrix_Record_Of<Real>::transform_plane_d(ZK_Plane_D const* in, ZK_Plane_D* out) const {
    zorvi::detail::transform_plane(elements, *in, *out);
}

// Returns a signed depth rather than a plane, which sets this overload apart from the plane
// transforms that write an output.
template <class Real> float ZK_Matrix_Record_Of<Real>::transform(ZK_Plane const& plane) const {
    return zorvi::detail::plane_depth(elements, plane);
}
template <class Real> float ZK_Matrix_Record_Of<Real>::transform(ZK_Plane_D const& plane) const {
    return zorvi::detail::plane_depth(elements, plane);
}
// The four combinations of vector and point precision differ only in their argument types;
// plane_depth works in the widest type involved and narrows the finished value to float.
template <class Real> float ZK_Matrix_Record_Of<Real>::transform(ZK_Vector const& normal, ZK_Point const& point) const {
    return zorvi::detail::plane_depth(elements, normal, point);
}
template <class Real>
float ZK_Matrix_Record_Of<Real>::transform(ZK_Vector const& normal, ZK_Point_D const& point) const {
    return zorvi::detail::plane_depth(elements, normal, point);
}
template <class Real>
float ZK_Matrix_Record_Of<Real>::transform(ZK_Vector_D const& normal, ZK_Point const& point) const {
    return zorvi::detail::plane_depth(elements, normal, point);
}
template <class Real>
float ZK_Matrix_Record_Of<Real>::transform(ZK_Vector_D const& normal, ZK_Point_D const& point) const {
    return zorvi::detail::plane_depth(elements, normal, point);
}

namespace zorvi::detail {

// Four packed triples are three vectors, x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3, shuffled into x, y and z.
template <class Triple> void load_four(Triple const* in, Four_Floats& x, Four_Floats& y, Four_Floats& z) {
    // The loads below step over the array as plain floats, so a triple may have no padding: four
    // of them have to fill exactly 48 bytes.
    static_assert(sizeof(Triple) == 3 * sizeof(float));
    Four_Floats a, b, c;
    // memcpy loads twelve consecutive floats without asking for the 16-byte alignment that a
    // vector type would expect of its address.
    std::memcpy(&a, reinterpret_cast<float const*>(in), sizeof a);
    std::memcpy(&b, reinterpret_cast<float const*>(in) + 4, sizeof b);
    std::memcpy(&c, reinterpret_cast<float const*>(in) + 8, sizeof c);
    // Indices 0 to 3 pick from the first operand and 4 to 7 from the second. The inner shuffle
    // yields x2 x2 x3 x3, and 0, 3, 4, 6 then take x0 and x1 from `a` and x2 and x3 from that.
    x = __builtin_shufflevector(a, __builtin_shufflevector(b, c, 2, 2, 5, 5), 0, 3, 4, 6);
    // The inner shuffles give y0 y0 y1 y1 and y2 y2 y3 y3; every second entry makes y0 to y3.
    y = __builtin_shufflevector(__builtin_shufflevector(a, b, 1, 1, 4, 4), __builtin_shufflevector(b, c, 3, 3, 6, 6), 0,
                                2, 4, 6);
    // The inner shuffle gives z0 z0 z1 z1; `c` adds z2 from its first place and z3 from its last.
    z = __builtin_shufflevector(__builtin_shufflevector(a, b, 2, 2, 5, 5), c, 0, 2, 4, 7);
}

// The general product of float points, four at a time. Every lane does what general_point does, in the same order,
// so the results are bit for bit those of one point at a time. Returns how many points it did.
template <bool with_w>
[[gnu::always_inline]] inline int general_lanes(float const (&m)[4][4], int count, ZK_Point const* in, ZK_Point* out,
                                                float* w, float threshold) {
    // Subtracting a zero vector spreads the value over four lanes and keeps the sign of a negative
    // zero, which adding zero would lose.
    auto const splat = [](float value) { return value - Four_Floats{}; };
    Four_Floats const m00 = splat(m[0][0]), m10 = splat(m[1][0]), m20 = splat(m[2][0]), m30 = splat(m[3][0]);
    Four_Floats const m01 = splat(m[0][1]), m11 = splat(m[1][1]), m21 = splat(m[2][1]), m31 = splat(m[3][1]);
    Four_Floats const m02 = splat(m[0][2]), m12 = splat(m[1][2]), m22 = splat(m[2][2]), m32 = splat(m[3][2]);
    Four_Floats const m03 = splat(m[0][3]), m13 = splat(m[1][3]), m23 = splat(m[2][3]), m33 = splat(m[3][3]);
    Four_Floats const one = splat(1), limit = splat(threshold);
    auto const four = [&](int first) {
        Four_Floats x, y, z;
        // All four points are loaded before any is stored, so the batch may write over its own
        // input array.
        load_four(in + first, x, y, z);
        // The terms are added in the order general_point uses. Regrouping them, even in a
        // mathematically equal way, could change the last bits and make a point's result depend on
        // its place in the batch.
        Four_Floats const x1 = x * m00 + y * m10 + z * m20 + m30;
        Four_Floats const y1 = x * m01 + y * m11 + z * m21 + m31;
        Four_Floats const z1 = x * m02 + y * m12 + z * m22 + m32;
        Four_Floats const w1 = x * m03 + y * m13 + z * m23 + m33;
        // Lanes at or below the threshold divide 1 by 1, which leaves them as they are.
        Four_Floats const inverse = one / (w1 > limit ? w1 : one);
        Four_Floats const x2 = x1 * inverse, y2 = y1 * inverse, z2 = z1 * inverse;
        for (int k = 0; k < 4; ++k)
            out[first + k] = {x2[k], y2[k], z2[k]};
        // Stores the computed w1, not the divisor, so lanes at or below the threshold still report
        // their true w.
        if constexpr (with_w)
            std::memcpy(w + first, &w1, sizeof w1);
    };
    // Two groups an iteration, so that one group's division overlaps the other's arithmetic.
    int i = 0;
    // With a count of 14 this loop does points 0 to 7, the single group below does 8 to 11, and
    // the return value 12 tells the caller to finish the last two itself.
    for (; i + 8 <= count; i += 8) {
        four(i);
        four(i + 4);
    }
    if (i + 4 <= count) {
        four(i);
        i += 4;
    }
    return i;
}

// Float vectors turned and brought to unit length four at a time, each lane as transform_vector does it, in the same
// order, so the results are bit for bit those of one vector at a time. A group with a component large enough to be
// shrunk first goes one vector at a time. Returns how many vectors it did.
[[gnu::always_inline]] inline int vector_lanes(float const (&m)[4][4], int count, ZK_Vector const* in, ZK_Vector* out) {
    auto const splat = [](float value) { return value - Four_Floats{}; };
    Four_Floats const m00 = splat(m[0][0]), m01 = splat(m[0][1]), m02 = splat(m[0][2]);
    Four_Floats const m10 = splat(m[1][0]), m11 = splat(m[1][1]), m12 = splat(m[1][2]);
    Four_Floats const m20 = splat(m[2][0]), m21 = splat(m[2][1]), m22 = splat(m[2][2]);
    // The limit above which a component is shrunk before squaring; it has to be the one the
    // one-at-a-time path uses, or the two would round differently near it.
    Four_Floats const one = splat(1), zero = splat(0), large = splat(large_component<float>);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Four_Floats x, y, z;
        load_four(in + i, x, y, z);
        Four_Floats const x1 = m00 * x + m01 * y + m02 * z;
        Four_Floats const y1 = m10 * x + m11 * y + m12 * z;
        Four_Floats const z1 = m20 * x + m21 * y + m22 * z;
        // Two comparisons catch large values of either sign and both infinities. A NaN compares
        // false and stays in the lanes.
        auto const outside = [&](Four_Floats v) { return (v > large) | (v < -large); };
        auto const shrunk = outside(x1) | outside(y1) | outside(z1);
        // One large component sends the whole group down the slow path, because the lanes share
        // their instructions. The slow path starts again from the untouched inputs and writes all
        // four results.
        if ((shrunk[0] | shrunk[1] | shrunk[2] | shrunk[3]) != 0) [[unlikely]] {
            for (int k = 0; k < 4; ++k)
                transform_vector(m, in[i + k], out[i + k]);
            continue;
        }
        // Squaring is what makes large components a problem: in float, anything beyond about
        // 1.8e19 overflows to infinity, which is why the check above has to come first.
        Four_Floats const squared = x1 * x1 + y1 * y1 + z1 * z1;
        Four_Floats size;
        // The root is taken lane by lane with the scalar function.
        for (int k = 0; k < 4; ++k)
            size[k] = std::sqrt(squared[k]);
        // A zero length leaves the vector as it is: its lanes are multiplied by 1.
        Four_Floats const inverse = one / (size == zero ? one : size);
        Four_Floats const x2 = x1 * inverse, y2 = y1 * inverse, z2 = z1 * inverse;
        for (int k = 0; k < 4; ++k)
            out[i + k] = {x2[k], y2[k], z2[k]};
    }
    return i;
}

// Both lane loops run in the VEX encoding where the processor has it: its three-operand forms spare the register
// copies that bound them.
template <bool with_w>
int general_lanes_best(float const (&m)[4][4], int count, ZK_Point const* in, ZK_Point* out, float* w,
                       float threshold) {
    // The lane loop is inlined into this lambda, so the choice of encoding is made once per batch
    // and not once per group.
    return in_best_encoding([&] { return general_lanes<with_w>(m, count, in, out, w, threshold); });
}

// The batch of a record's own points: the shortcut is chosen once, outside the loop.
template <class Real>
void native_batch(ZK_Matrix_Record_Of<Real> const& record, int count, ZK_Point_Of<Real> const* in,
                  ZK_Point_Of<Real>* out, float* w, float threshold) {
    // A copy that the stores to the points cannot alias, so that the elements stay in registers.
    Real m[4][4];
    std::copy(&record.elements[0][0], &record.elements[0][0] + 16, &m[0][0]);
    // Takes the classification from the record but the elements from the local copy, which the
    // shortcut lambdas capture by reference; the copy has to live until the batch is done.
    bool const shortcut =
        with_shortcut(record.classification, m, [&](auto image) { shortcut_batch(count, in, out, w, image); });
    if (shortcut)
        return;
    // Stays 0 for double records, which have no lane loop, so the scalar loops below then do every
    // point.
    int done = 0;
    if constexpr (std::is_same_v<Real, float>)
        done = w ? general_lanes_best<true>(m, count, in, out, w, threshold)
                 : general_lanes_best<false>(m, count, in, out, w, threshold);
    // Finishes what the lanes left over, at most three points for float. Testing w outside the
    // loops spares a branch per point.
    if (w) {
        for (int i = done; i < count; ++i)
            general_point<typename ZK_Matrix_Traits<Real>::Batch_W>(m, in[i], out[i], w + i, threshold);
    } else {
        for (int i = done; i < count; ++i)
            general_point<typename ZK_Matrix_Traits<Real>::Batch_W>(m, in[i], out[i], nullptr, threshold);
    }
}

// Any other pair of point kinds goes through the single-point worker.
template <class Record, class In, class Out>
void point_batch(Record const& record, int count, In const* in, Out* out, float* w, float threshold) {
    // An absent w stays null for each point; adding an index to it would make a non-null pointer
    // that the worker would write through.
    for (int i = 0; i < count; ++i)
        record.transform(in[i], out[i], w ? w + i : nullptr, threshold);
}

// Overload resolution on the element types picks the single transform, so one loop serves vectors
// and planes of either precision.
template <class Record, class In, class Out> void each(Record const& record, int count, In const* in, Out* out) {
    for (int i = 0; i < count; ++i)
        record.transform(in[i], out[i]);
}

} // namespace zorvi::detail

template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Point const* in, ZK_Point* out, float* w,
                                          float threshold) const {
    // Only a record whose precision matches the points can use native_batch, which takes both as
    // the same Real. Float points on a double record go one at a time.
    if constexpr (std::is_same_v<Real, float>)
        zorvi::detail::native_batch(*this, count, in, out, w, threshold);
    else
        zorvi::detail::point_batch(*this, count, in, out, w, threshold);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Point_D const* in, ZK_Point* out, float* w,
                                          float threshold) const {
    // The input and output types differ, so neither record type has a native loop for this pair.
    zorvi::detail::point_batch(*this, count, in, out, w, threshold);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Point_D const* in, ZK_Point_D* out, float* w,
                                          float threshold) const {
    // The mirror of the float case: here the double record has the native batch, shortcuts
    // included, while a float record computes each point in double.
    if constexpr (std::is_same_v<Real, double>)
        zorvi::detail::native_batch(*this, count, in, out, w, threshold);
    else
        zorvi::detail::point_batch(*this, count, in, out, w, threshold);
}

template <class Real> void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Vector const* in, ZK_Vector* out) const {
    int done = 0;
    if constexpr (std::is_same_v<Real, float>) {
        // The lanes write a multiple of four vectors and return that number.
        float m[4][4]; // a copy that the stores to the vectors cannot alias
        std::memcpy(m, elements, sizeof m);
        done = zorvi::detail::in_best_encoding([&] { return zorvi::detail::vector_lanes(m, count, in, out); });
    }
    // Does the remaining vectors, at most three for a float record and all of them for a double
    // one. With a count of 10, the lanes do 8 and this does 2.
    zorvi::detail::each(*this, count - done, in + done, out + done);
}
// Double vectors have no lane loop for either record type, as four floats could not hold their
// precision.
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Vector_D const* in, ZK_Vector* out) const {
    zorvi::detail::each(*this, count, in, out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Vector_D const* in, ZK_Vector_D* out) const {
    zorvi::detail::each(*this, count, in, out);
}
template <class Real> void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Plane const* in, ZK_Plane* out) const {
    zorvi::detail::each(*this, count, in, out);
}
template <class Real> void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Plane_D const* in, ZK_Plane* out) const {
    zorvi::detail::each(*this, count, in, out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Plane_D const* in, ZK_Plane_D* out) const {
    zorvi::detail::each(*this, count, in, out);
}
// Writes one signed depth per plane; `out` needs room for count floats.
template <class Real> void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Plane const* planes, float* out) const {
    for (int i = 0; i < count; ++i)
        out[i] = transform(planes[i]);
}
template <class Real> void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Plane_D const* planes, float* out) const {
    for (int i = 0; i < count; ++i)
        out[i] = transform(planes[i]);
}

namespace zorvi::detail {

// Pairs normals[i] with points[i], so both arrays must hold at least count entries. The record's
// overload for the two types does the arithmetic, and the planes' d never has to be stored.
template <class Record, class N, class Q>
void each_depth(Record const& record, int count, N const* normals, Q const* points, float* out) {
    for (int i = 0; i < count; ++i)
        out[i] = record.transform(normals[i], points[i]);
}

} // namespace zorvi::detail

// The plane of each pair is given by a normal and any point on it; moving that point within the
// plane leaves the depth unchanged apart from rounding.
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Vector const* normals, ZK_Point const* points,
                                          float* out) const {
    zorvi::detail::each_depth(*this, count, normals, points, out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Vector const* normals, ZK_Point_D const* points,
                                          float* out) const {
    zorvi::detail::each_depth(*this, count, normals, points, out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Vector_D const* normals, ZK_Point const* points,
                                          float* out) const {
    zorvi::detail::each_depth(*this, count, normals, points, out);
}
template <class Real>
void ZK_Matrix_Record_Of<Real>::transform(int count, ZK_Vector_D const* normals, ZK_Point_D const* points,
                                          float* out) const {
    zorvi::detail::each_depth(*this, count, normals, points, out);
}
