// Plain 4 x 4 arithmetic in long double, as an oracle for the matrix records.
#pragma once

#include <zorvi/math/matrix.h>

#include <gtest/gtest.h>

#include <cmath>

namespace check {

using Real = long double;

// Points are rows on the left of a matrix, so a translation sits in row 3. The elements start at
// zero, which operator* relies on when it adds up its sums; a product therefore has to start from
// identity() and not from a fresh Matrix.
struct Matrix {
    Real m[4][4] = {};

    static Matrix identity() {
        Matrix result;
        for (int i = 0; i < 4; ++i)
            result.m[i][i] = 1;
        return result;
    }

    // With row points, a * b applies a first and b second, so a later step is multiplied in on the
    // right.
    friend Matrix operator*(Matrix const& a, Matrix const& b) {
        Matrix result;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                for (int k = 0; k < 4; ++k)
                    result.m[r][c] += a.m[r][k] * b.m[k][c];
        return result;
    }
};

// The elements of a handle's record, of either precision.
inline Matrix elements_of(ZK_Matrix const& handle) {
    Matrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = handle.element(r, c);
    return result;
}

// For a record that has an elements array. A ZK_Matrix goes to the plain overload above, which is
// preferred to a template, so one call serves both.
template <class Record> Matrix elements_of(Record const& record) {
    Matrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.m[r][c] = record.elements[r][c];
    return result;
}

inline Real norm(Matrix const& a) {
    Real sum = 0;
    for (auto const& row : a.m)
        for (Real e : row)
            sum += e * e;
    return std::sqrt(sum);
}

// Whether `actual` is `expected` times a positive number, within `tolerance` relative to its size.
inline testing::AssertionResult same_up_to_positive_scale(Matrix const& actual, Matrix const& expected,
                                                          Real tolerance) {
    Real dot = 0, size = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            dot += actual.m[r][c] * expected.m[r][c];
            size += expected.m[r][c] * expected.m[r][c];
        }
    // The k that brings k * expected closest to actual in the least-squares sense. With diag(2, 2,
    // 2, 2) against the identity, dot is 8, size is 4 and k is 2, which leaves no difference. An
    // all-zero expected gives 0 / 0, a NaN that fails the check below.
    Real const k = dot / size;
    Matrix difference;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            difference.m[r][c] = actual.m[r][c] - k * expected.m[r][c];
    // A negative k makes this error negative too, so the check below needs k > 0 besides the
    // tolerance.
    Real const error = norm(difference) / (k * std::sqrt(size));
    if (k > 0 && error <= tolerance)
        return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure();
    failure << "scale " << static_cast<double>(k) << ", relative error " << static_cast<double>(error) << "\n";
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            failure << static_cast<double>(actual.m[r][c]) << " ~ " << static_cast<double>(expected.m[r][c]) << "   ";
        failure << "\n";
    }
    return failure;
}

// Whether a b is a multiple of the identity, as for a matrix and its adjoint.
inline testing::AssertionResult inverse_up_to_scale(Matrix const& a, Matrix const& b, Real tolerance) {
    Matrix const product = a * b;
    Matrix scaled_identity;
    for (int i = 0; i < 4; ++i)
        scaled_identity.m[i][i] = product.m[0][0];
    Matrix difference;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            difference.m[r][c] = product.m[r][c] - scaled_identity.m[r][c];
    // Dividing by both norms makes the error independent of the scale of a and b. A zero product
    // passes as the multiple 0: diag(1, 1, 0, 1) and its adjugate diag(0, 0, 1, 0) are such a
    // pair.
    Real const error = norm(difference) / (norm(a) * norm(b));
    if (error <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a b is off a multiple of the identity by " << static_cast<double>(error);
}

// p M with w, undivided.
struct Homogeneous {
    Real x, y, z, w;
};
inline Homogeneous apply(Matrix const& a, Real x, Real y, Real z) {
    Real const p[4] = {x, y, z, 1};
    Real out[4] = {};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            out[c] += p[k] * a.m[k][c];
    return {out[0], out[1], out[2], out[3]};
}

} // namespace check
