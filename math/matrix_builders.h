// The builders of the matrix records. Included once, where the records are instantiated.
#pragma once

#include <zorvi/math/matrix.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvi::detail {

// Whether equal-length vectors also stand at right angles, within the rounding of a normalised frame.
template <class Real>
bool perpendicular(ZK_Vector_Of<Real> const& u, ZK_Vector_Of<Real> const& v, Real length_squared) {
    constexpr Real tolerance = 64 * std::numeric_limits<Real>::epsilon();
    return std::abs(dot(u, v)) <= tolerance * length_squared;
}

// Adds `factor` times column `from` to column `to` in every row.
template <class Real> void add_column(Real (&m)[4][4], int from, int to, Real factor) {
    for (auto& row : m)
        row[to] += factor * row[from];
}

} // namespace zorvi::detail

template <class Real> void ZK_Matrix_Record_Of<Real>::translate(Real x, Real y, Real z) {
    using Kind = ZK_Matrix_Kind;
    std::int32_t bits = 0;
    if (z != 0)
        bits = Kind::translation | Kind::z_involved;
    else if (x != 0 || y != 0)
        bits = Kind::translation;
    else
        return;
    classification |= bits;
    // Rows with a homogeneous part carry it into the translation; only a perspective matrix has such rows.
    if ((classification & Kind::perspective) != 0) {
        for (int r = 0; r < 3; ++r) {
            elements[r][0] += x * elements[r][3];
            elements[r][1] += y * elements[r][3];
            elements[r][2] += z * elements[r][3];
        }
        scale_factor = 0;
    }
    elements[3][0] += x * elements[3][3];
    elements[3][1] += y * elements[3][3];
    elements[3][2] += z * elements[3][3];
    invalidate_adjoint();
}

template <class Real> void ZK_Matrix_Record_Of<Real>::scale(Real x, Real y, Real z) {
    using Kind = ZK_Matrix_Kind;
    if (z != 1)
        classification |= Kind::scale | Kind::z_involved;
    else if (x != 1 || y != 1)
        classification |= Kind::scale;
    else
        return;
    // A mirror still scales uniformly.
    if (std::abs(x) == std::abs(y) && std::abs(x) == std::abs(z))
        scale_factor *= ZK_Matrix_Traits<Real>::stored_factor(std::abs(x));
    else
        scale_factor = 0;
    for (auto& row : elements) {
        row[0] *= x;
        row[1] *= y;
        row[2] *= z;
    }
    invalidate_adjoint();
}

namespace zorvi::detail {

// Turns columns a and b of every row by the angle whose sine and cosine are given: (a, b) <- (a c - b s, a s + b c).
template <class Real> void turn_columns(Real (&m)[4][4], int a, int b, Real sine, Real cosine) {
    for (auto& row : m) {
        Real const first = row[a], second = row[b];
        row[a] = first * cosine - second * sine;
        row[b] = first * sine + second * cosine;
    }
}

} // namespace zorvi::detail

namespace zorvi::detail {

// A turn of columns a and b by the angle. The flag chooses whether the rows are squared again; the adjoint is
// dropped either way, for it no longer holds.
template <class Real>
void rotate_columns(ZK_Matrix_Record_Of<Real>& record, std::int32_t bits, int a, int b, Real angle, bool clean_up) {
    Real const s = std::sin(angle), c = std::cos(angle);
    if (c == 1 && s == 0)
        return;
    record.classification |= bits;
    turn_columns(record.elements, a, b, s, c);
    if (clean_up)
        record.orthogonalize();
    record.invalidate_adjoint();
}

constexpr std::int32_t turns_z = ZK_Matrix_Kind::rotation | ZK_Matrix_Kind::z_involved;

} // namespace zorvi::detail

template <class Real> void ZK_Matrix_Record_Of<Real>::rotate_x(Real angle, bool clean_up) {
    zorvi::detail::rotate_columns(*this, zorvi::detail::turns_z, 1, 2, angle, clean_up);
}

// (x, z) <- (x c + z s, z c - x s): columns 2 and 0 turn by the angle.
template <class Real> void ZK_Matrix_Record_Of<Real>::rotate_y(Real angle, bool clean_up) {
    zorvi::detail::rotate_columns(*this, zorvi::detail::turns_z, 2, 0, angle, clean_up);
}

template <class Real> void ZK_Matrix_Record_Of<Real>::rotate_z(Real angle, bool clean_up) {
    zorvi::detail::rotate_columns(*this, ZK_Matrix_Kind::rotation, 0, 1, angle, clean_up);
}

template <class Real> void ZK_Matrix_Record_Of<Real>::rotate(Vector const& axis, Real angle) {
    using Kind = ZK_Matrix_Kind;
    Vector const n = axis.normalized();
    std::int32_t const bits = n.x != 0 || n.y != 0 ? Kind::rotation | Kind::z_involved : Kind::rotation;
    Real const s = std::sin(angle), c = std::cos(angle), t = 1 - c;
    Real const x = n.x, y = n.y, z = n.z;
    Real const turn[4][4] = {{t * x * x + c, t * x * y + z * s, t * x * z - y * s, 0},
                             {t * x * y - z * s, t * y * y + c, t * y * z + x * s, 0},
                             {t * x * z + y * s, t * y * z - x * s, t * z * z + c, 0},
                             {0, 0, 0, 1}};
    if (classification == Kind::identity) {
        std::copy(&turn[0][0], &turn[0][0] + 16, &elements[0][0]);
        classification |= bits;
    } else {
        ZK_Pointer<Record> const factor = new Record(false);
        std::copy(&turn[0][0], &turn[0][0] + 16, &factor.shared().elements[0][0]);
        factor.shared().classification = bits;
        factor.shared().scale_factor = 1;
        post_multiply(*factor);
    }
    orthogonalize();
    invalidate_adjoint();
}

namespace zorvi::detail {

// One step of a shear: column `to` += tan(angle) column `from`, unless the angle is 0 or its cosine is.
template <class Real> bool shear_step(Real (&m)[4][4], int from, int to, Real angle) {
    Real const c = std::cos(angle);
    if (angle == 0 || c == 0)
        return false;
    add_column(m, from, to, std::sin(angle) / c);
    return true;
}

template <class Real>
void shear(ZK_Matrix_Record_Of<Real>& record, int from, int first_to, int second_to, Real first, Real second) {
    bool applied = shear_step(record.elements, from, first_to, first);
    applied = shear_step(record.elements, from, second_to, second) || applied;
    if (applied) {
        record.classification |= ZK_Matrix_Kind::scale | ZK_Matrix_Kind::rotation | ZK_Matrix_Kind::z_involved;
        record.scale_factor = 0;
    }
    record.invalidate_adjoint();
}

} // namespace zorvi::detail

template <class Real> void ZK_Matrix_Record_Of<Real>::shear_x(Real first, Real second) {
    zorvi::detail::shear(*this, 0, 1, 2, first, second);
}
template <class Real> void ZK_Matrix_Record_Of<Real>::shear_y(Real first, Real second) {
    zorvi::detail::shear(*this, 1, 0, 2, first, second);
}
template <class Real> void ZK_Matrix_Record_Of<Real>::shear_z(Real first, Real second) {
    zorvi::detail::shear(*this, 2, 0, 1, first, second);
}

namespace zorvi::detail {

// Applies a factor matrix that `fill` writes, with its classification and factor: in place on an identity, else
// through a product.
template <class Real, class Fill> void apply_factor(ZK_Matrix_Record_Of<Real>& record, Fill fill) {
    using Record = typename ZK_Matrix_Traits<Real>::Record;
    if (record.classification == ZK_Matrix_Kind::identity) {
        fill(record);
    } else {
        ZK_Pointer<Record> const factor = new Record(false);
        fill(factor.shared());
        record.post_multiply(*factor);
    }
    record.invalidate_adjoint();
}

} // namespace zorvi::detail

template <class Real>
void ZK_Matrix_Record_Of<Real>::project(Real width, Real height, Real distance, bool perspective) {
    using Kind = ZK_Matrix_Kind;
    Real const id = 1 / distance, sy = 2 / height, sx = 2 / width;
    zorvi::detail::apply_factor(*this, [&](ZK_Matrix_Record_Of& m) {
        if ((sx == id || sx == -id) && (sy == id || sy == -id)) {
            // The magnitude: a negative distance mirrors, and a negative factor would make orthogonalize flip rows.
            m.scale_factor = ZK_Matrix_Traits<Real>::stored_factor(std::abs(id));
            m.classification = id != 1              ? Kind::scale | Kind::z_involved
                               : sx != 1 || sy != 1 ? Kind::scale
                                                    : Kind::identity;
        } else {
            m.scale_factor = 0;
            m.classification = Kind::scale | (id != 1 ? Kind::z_involved : 0);
        }
        Real const diagonal[4] = {sx, sy, id, 1};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m.elements[r][c] = r == c ? diagonal[r] : 0;
        if (perspective) {
            m.scale_factor = 0;
            m.classification |= Kind::perspective;
            m.elements[2][3] = id;
        }
    });
}

template <class Real> void ZK_Matrix_Record_Of<Real>::change_basis(Vector const& u, Vector const& v, Vector const& w) {
    using Kind = ZK_Matrix_Kind;
    zorvi::detail::apply_factor(*this, [&](ZK_Matrix_Record_Of& m) {
        Real const length = u.length();
        std::int32_t bits = 0;
        // Equal lengths make a uniform scale only if the vectors are square as well; a skew basis has no factor.
        if (length == v.length() && length == w.length() && zorvi::detail::perpendicular(u, v, length * length) &&
            zorvi::detail::perpendicular(u, w, length * length) &&
            zorvi::detail::perpendicular(v, w, length * length)) {
            m.scale_factor = length;
            bits = length != 1 ? Kind::scale : 0;
        } else {
            m.scale_factor = 0;
            bits = Kind::scale;
        }
        constexpr std::int32_t turned = Kind::rotation | Kind::z_involved;
        constexpr std::int32_t scaled_z = Kind::scale | Kind::z_involved;
        bits |= (u.x != 1 ? Kind::scale : 0) | (u.y != 0 ? Kind::rotation : 0) | (u.z != 0 ? turned : 0);
        bits |= (v.x != 0 ? Kind::rotation : 0) | (v.y != 1 ? Kind::scale : 0) | (v.z != 0 ? turned : 0);
        bits |= (w.x != 0 || w.y != 0 ? turned : 0) | (w.z != 1 ? scaled_z : 0);
        m.classification = bits;
        Real const basis[4][4] = {{u.x, u.y, u.z, 0}, {v.x, v.y, v.z, 0}, {w.x, w.y, w.z, 0}, {0, 0, 0, 1}};
        std::copy(&basis[0][0], &basis[0][0] + 16, &m.elements[0][0]);
    });
}

template <class Real> void ZK_Matrix_Record_Of<Real>::set(Real const (&matrix)[4][4]) {
    set_identity();
    auto const row = [&](int r) { return Vector{matrix[r][0], matrix[r][1], matrix[r][2]}; };
    change_basis(row(0), row(1), row(2));
    translate(matrix[3][0], matrix[3][1], matrix[3][2]);
}

namespace zorvi::detail {

// out = a b, summed over k in order.
template <class Real> void multiply_elements(Real const (&a)[4][4], Real const (&b)[4][4], Real (&out)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
}

} // namespace zorvi::detail

template <class Real> void ZK_Matrix_Record_Of<Real>::multiply(Record const& other, Record& destination) const {
    zorvi::detail::multiply_elements(elements, other.elements, destination.elements);
    destination.classification = classification | other.classification;
    destination.scale_factor = scale_factor * other.scale_factor;
}

template <class Real> void ZK_Matrix_Record_Of<Real>::post_multiply(Record const& other) {
    Real before[4][4];
    std::copy(&elements[0][0], &elements[0][0] + 16, &before[0][0]);
    zorvi::detail::multiply_elements(before, other.elements, elements);
    classification |= other.classification;
    scale_factor *= other.scale_factor;
}
