/*
 * Maintains the matrix records and instantiates them, together with the builders and transforms of
 * the two included headers, for float and double. The elements travel with three derived values:
 * the classification, which picks the transform shortcuts, scale_factor, the common length of the
 * upper rows or 0 when none is known, and an adjoint that is computed on demand and cached.
 * Whatever changes the elements has to keep the first two in step and drop the third.
 */
#include "math/matrix_builders.h"
#include "math/matrix_transforms.h"

#include <zorvi/math/matrix.h>

#include <cmath>

namespace {

// The determinant of the 3 x 3 left when `row` and `column` are struck out.
template <class Real> Real minor_of(Real const (&m)[4][4], int row, int column) {
    int rows[3], columns[3];
    // Keeps the three remaining indices in ascending order, as striking row 1 leaves 0, 2, 3;
    // swapping two would flip the sign.
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != row)
            rows[r++] = i;
        if (i != column)
            columns[c++] = i;
    }
    auto const at = [&](int r, int c) { return m[rows[r]][columns[c]]; };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

} // namespace

template <class Real> void ZK_Matrix_Record_Of<Real>::set_identity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            elements[r][c] = r == c ? 1 : 0;
    scale_factor = 1;
    classification = ZK_Matrix_Kind::identity;
    invalidate_adjoint();
}

template <class Real> void ZK_Matrix_Record_Of<Real>::validate_adjoint() const {
    if (cached_adjoint)
        return;
    ZK_Pointer<Record> const adjoint = new Record(false);
    if (classification == ZK_Matrix_Kind::identity)
        adjoint.shared().set_identity();
    else
        adjoin(adjoint.shared());
    cached_adjoint = adjoint;
}

// The adjugate satisfies M adj(M) = det(M) I. Its m33 is the determinant D of the upper 3 x 3, which for an affine
// matrix is det(M): divided by D, the adjugate of an affine matrix is its inverse.
template <class Real> void ZK_Matrix_Record_Of<Real>::adjoin(Record& result) const {
    // The minor is taken at (c, r), since the adjugate is the transposed cofactor matrix: diag(2,
    // 2, 2, 1) gives diag(4, 4, 4, 8), and dividing by m33 = 8 leaves the inverse diag(0.5, 0.5,
    // 0.5, 1).
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.elements[r][c] = ((r + c) % 2 == 0 ? 1 : -1) * minor_of(elements, c, r);
    result.classification = ZK_Matrix_Kind::general;
    result.scale_factor = 0;
    // With D = 0 there is nothing to divide by, and the bare adjugate stays.
    if (Real const d = result.elements[3][3]; d != 1 && d != 0)
        result.uniform_scale(1 / d);
}

// Leaves the cached adjoint alone; a caller working on a live record drops it afterwards, as
// orthogonalize also expects.
template <class Real> void ZK_Matrix_Record_Of<Real>::uniform_scale(Real factor) {
    for (auto& row : elements)
        for (Real& element : row)
            element *= factor;
    scale_factor *= factor;
}

template <class Real> void ZK_Matrix_Record_Of<Real>::orthogonalize() {
    if (scale_factor == 0)
        return;
    for (int r = 0; r < 3; ++r) {
        Real* row = elements[r];
        Real const length = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
        if (length == 0) // a collapsed row has no direction to keep
            continue;
        // With a factor of 1, the row (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). The
        // translation row is left out.
        Real const factor = scale_factor / length;
        row[0] *= factor;
        row[1] *= factor;
        row[2] *= factor;
    }
}

template <class Real> void ZK_Matrix_Record_Of<Real>::set_as_4x4(float const (&matrix)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            elements[r][c] = matrix[r][c];
    // An arbitrary matrix has no known row length, and 0 turns later orthogonalize calls into
    // no-ops.
    scale_factor = 0;
    classification = ZK_Matrix_Kind::general;
    invalidate_adjoint();
}

template class ZK_Matrix_Record_Of<float>;
template class ZK_Matrix_Record_Of<double>;

ZK_Matrix_Single_Data::ZK_Matrix_Single_Data(bool identity) {
    if (identity)
        set_identity();
}
ZK_Matrix_Single_Data::~ZK_Matrix_Single_Data() = default;
ZK_Matrix_Single_Data* ZK_Matrix_Single_Data::copy() const { return new ZK_Matrix_Single_Data(*this); }

ZK_Matrix_Double_Data::ZK_Matrix_Double_Data(bool identity) {
    if (identity)
        set_identity();
}
ZK_Matrix_Double_Data::~ZK_Matrix_Double_Data() = default;
ZK_Matrix_Double_Data* ZK_Matrix_Double_Data::copy() const { return new ZK_Matrix_Double_Data(*this); }
