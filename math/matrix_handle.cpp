/*
 * Implements the matrix handles, which let callers work on a matrix without knowing whether its
 * record is single or double. An operation obtains a record through record() or writable_record(),
 * and visit then casts it to its concrete type and runs the same generic lambda on either
 * precision. An empty handle stands for the identity and receives a record when one is first
 * needed. Products skip identities, stay in single precision when both operands are single and
 * otherwise meet in double, and each computed product passes through finish_product before it is
 * used.
 */
#include "math/precision_visit.h"

#include <zorvi/math/matrix.h>

#include <cmath>

namespace {

using Single = ZK_Matrix_Single_Data;
using Double = ZK_Matrix_Double_Data;

using zorvi::detail::is_double;

// The lambda is compiled for both record types, so its body may use only what both offer, and its
// return type must not depend on the precision.
template <class Base, class Apply> decltype(auto) visit(Base& record, Apply apply) {
    return zorvi::detail::visit<Single, Double>(record, apply);
}

// Judges by the classification alone, not by the elements. A matrix moved by 5 and back by 5 keeps
// its translation bit and counts as no identity, which costs a product but changes no result. The
// null test comes first, so code that passes this check with false may dereference the handle.
bool is_identity(ZK_Pointer<ZK_Matrix_Data> const& handle) {
    return !handle || handle->classification == ZK_Matrix_Kind::identity;
}

// A product keeps |m33| = 1, its rows squared to its factor, and no adjoint.
template <class Record> void finish_product(Record& product) {
    using Real = std::remove_reference_t<decltype(product.elements[3][3])>;
    // The reciprocal's magnitude keeps the sign of every element: a corner of -4 gives the factor
    // 0.25 and becomes -1. A corner of 0 has no reciprocal and stays. This runs before
    // orthogonalize because uniform_scale also adjusts scale_factor, the length the rows are then
    // brought to.
    if (Real const corner = product.elements[3][3]; corner != 1 && corner != -1 && corner != 0)
        product.uniform_scale(std::abs(1 / corner));
    product.orthogonalize();
    product.invalidate_adjoint();
}

// The largest magnitude that narrows to single precision.
constexpr double single_limit = 1e30;

// Written as a negated comparison so that a NaN counts as fitting and is carried over as a NaN;
// infinities are refused.
bool fits_single(double value) { return !(std::abs(value) > single_limit); }

} // namespace

// Const, yet it fills an empty handle with a single-precision identity, so that readers and
// transforms need no null case of their own.
ZK_Matrix_Data const& ZK_Matrix::record() const {
    if (!*this)
        hold(new Single(true));
    return **this;
}

ZK_Matrix_Data& ZK_Matrix::writable_record() {
    // Called for its side effect: modify() needs a record to hand out, and an empty handle has
    // none yet.
    record();
    return modify();
}

// With identity false the constructor skips set_identity, so the caller has to write the elements,
// scale_factor and classification itself.
void ZK_Matrix::allocate(ZK_Precision precision, bool identity) {
    if (precision == ZK_Precision::double_precision)
        *this = new Double(identity);
    else
        *this = new Single(identity);
}

void ZK_Matrix::convert_to_double() {
    if (!*this) {
        *this = new Double(true);
        return;
    }
    // A double record is kept as it is, together with any adjoint it has cached.
    if (is_double(**this))
        return;
    auto const& single = static_cast<Single const&>(**this);
    // The wide record is completed before the handle is switched over, since `single` refers to
    // the record the handle still holds. Widening is exact, and the adjoint is not carried over:
    // the new record computes its own in double when asked.
    ZK_Pointer<Double> const wide = new Double(false);
    Double& target = wide.shared();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            target.elements[r][c] = single.elements[r][c];
    target.scale_factor = single.scale_factor;
    target.classification = single.classification;
    *this = wide.get();
}

ZK_Matrix_Single ZK_Matrix::single() const {
    ZK_Matrix_Data const& source = record();
    // A single record is shared with the returned handle rather than copied.
    if (!is_double(source))
        return ZK_Matrix_Single(static_cast<Single const*>(&source));
    auto const& wide = static_cast<Double const&>(source);
    // One oversized value rejects the whole matrix, and the default-constructed handle is
    // returned, so a result never mixes narrowed elements with infinities made by overflow. Tiny
    // values pass and may round to 0.
    bool fits = fits_single(wide.scale_factor);
    for (auto const& row : wide.elements)
        for (double const element : row)
            fits = fits && fits_single(element);
    ZK_Matrix_Single narrow;
    if (!fits)
        return narrow;
    narrow.allocate(false);
    Single& target = narrow.shared();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            target.elements[r][c] = static_cast<float>(wide.elements[r][c]);
    target.scale_factor = static_cast<float>(wide.scale_factor);
    target.classification = wide.classification;
    return narrow;
}

ZK_Adjoint_Matrix ZK_Matrix::adjoint() const {
    return visit(record(), [](auto const& matrix) {
        // Fills the cache if it is empty; without this call cached_adjoint could be null on the
        // next line.
        matrix.validate_adjoint();
        return ZK_Adjoint_Matrix(matrix.cached_adjoint.get());
    });
}

// The elements are read in their own precision and taken as a general matrix, so that every transform reads all of
// them.
ZK_Adjoint_Matrix ZK_Matrix::convert_to_adjoint() const {
    // Unlike record(), this gives an empty handle a double identity.
    if (!*this)
        hold(new Double(true));
    ZK_Pointer<Single> const result = new Single(false);
    Single& target = result.shared();
    // The elements are copied as they stand, without inverting: the matrix is taken to be an
    // adjoint already.
    visit(**this, [&](auto const& matrix) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                target.elements[r][c] = static_cast<float>(matrix.elements[r][c]);
    });
    target.classification = ZK_Matrix_Kind::general;
    target.scale_factor = 0;
    return ZK_Adjoint_Matrix(result.get());
}

double ZK_Matrix::element(int row, int column) const {
    return visit(record(), [&](auto const& matrix) { return static_cast<double>(matrix.element(row, column)); });
}

void ZK_Matrix::translate_record(float x, float y, float z) {
    visit(writable_record(), [&](auto& matrix) { matrix.translate(x, y, z); });
}
void ZK_Matrix::scale_record(float x, float y, float z) {
    visit(writable_record(), [&](auto& matrix) { matrix.scale(x, y, z); });
}
void ZK_Matrix::rotate_x(float angle, bool clean_up) {
    visit(writable_record(), [&](auto& matrix) { matrix.rotate_x(angle, clean_up); });
}
void ZK_Matrix::rotate_y(float angle, bool clean_up) {
    visit(writable_record(), [&](auto& matrix) { matrix.rotate_y(angle, clean_up); });
}
void ZK_Matrix::rotate_z(float angle, bool clean_up) {
    visit(writable_record(), [&](auto& matrix) { matrix.rotate_z(angle, clean_up); });
}
void ZK_Matrix::rotate(ZK_Vector const& axis, float angle) {
    visit(writable_record(), [&](auto& matrix) {
        using Real = std::remove_reference_t<decltype(matrix.scale_factor)>;
        // The record's own precision is read off scale_factor, so that the axis reaches a double
        // record as a double vector.
        matrix.rotate(precision_cast<Real>(axis), angle);
    });
}
void ZK_Matrix::shear_x(float first, float second) {
    visit(writable_record(), [&](auto& matrix) { matrix.shear_x(first, second); });
}
void ZK_Matrix::shear_y(float first, float second) {
    visit(writable_record(), [&](auto& matrix) { matrix.shear_y(first, second); });
}
void ZK_Matrix::shear_z(float first, float second) {
    visit(writable_record(), [&](auto& matrix) { matrix.shear_z(first, second); });
}
void ZK_Matrix::project(float width, float height, float distance, bool perspective) {
    visit(writable_record(), [&](auto& matrix) { matrix.project(width, height, distance, perspective); });
}
void ZK_Matrix::change_basis(ZK_Vector const& u, ZK_Vector const& v, ZK_Vector const& w) {
    visit(writable_record(), [&](auto& matrix) {
        using Real = std::remove_reference_t<decltype(matrix.scale_factor)>;
        matrix.change_basis(precision_cast<Real>(u), precision_cast<Real>(v), precision_cast<Real>(w));
    });
}
void ZK_Matrix::set(float const (&source)[4][4]) {
    visit(writable_record(), [&](auto& matrix) {
        using Real = std::remove_reference_t<decltype(matrix.scale_factor)>;
        // An array of floats does not convert to an array of doubles, hence the element-wise copy.
        // The record's set reads only the first three columns; set_as_4x4 is the one that keeps
        // all sixteen elements.
        Real wide[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                wide[r][c] = source[r][c];
        matrix.set(wide);
    });
}
void ZK_Matrix::set_as_4x4(float const (&source)[4][4]) {
    visit(writable_record(), [&](auto& matrix) { matrix.set_as_4x4(source); });
}

// Points are row vectors, so the result applies this matrix first and `other` second. The identity
// cases hand over the other operand's handle, whose precision the result then has.
void ZK_Matrix::multiply(ZK_Matrix const& other, ZK_Matrix& result) const {
    if (is_identity(*this)) {
        result = other;
        return;
    }
    if (is_identity(other)) {
        result = *this;
        return;
    }
    if (!is_double(**this) && !is_double(*other)) {
        // An existing single record is reused for the product; an empty or double one is replaced,
        // because the cast below needs a Single.
        if (!result || is_double(*result))
            result = new Single(true);
        auto& product = static_cast<Single&>(result.modify());
        // The product is written while the operands are still being read, so its record must be
        // neither of theirs. post_multiply therefore multiplies into a fresh handle and moves it
        // in afterwards.
        static_cast<Single const&>(**this).multiply(static_cast<Single const&>(*other), product);
        finish_product(product);
        return;
    }
    // Mixed precisions meet in double; the operands' own handles keep their records.
    ZK_Matrix left = *this, right = other;
    left.convert_to_double();
    right.convert_to_double();
    // Makes the cast below valid; the converted values themselves are all overwritten by the
    // product.
    result.convert_to_double();
    auto& product = static_cast<Double&>(result.modify());
    static_cast<Double const&>(*left).multiply(static_cast<Double const&>(*right), product);
    finish_product(product);
}

ZK_Matrix ZK_Matrix::product(ZK_Matrix const& other) const {
    ZK_Matrix result;
    multiply(other, result);
    return result;
}

void ZK_Matrix::post_multiply(ZK_Matrix const& other) {
    ZK_Matrix result;
    multiply(other, result);
    *this = std::move(result);
}

void ZK_Matrix::transform(ZK_Point const& in, ZK_Point& out, float* w, float threshold) const {
    visit(record(), [&](auto const& matrix) { matrix.transform(in, out, w, threshold); });
}
void ZK_Matrix::transform(ZK_Point_D const& in, ZK_Point& out, float* w, float threshold) const {
    visit(record(), [&](auto const& matrix) { matrix.transform(in, out, w, threshold); });
}
void ZK_Matrix::transform(ZK_Point_D const& in, ZK_Point_D& out, float* w, float threshold) const {
    visit(record(), [&](auto const& matrix) { matrix.transform(in, out, w, threshold); });
}
void ZK_Matrix::transform(int count, ZK_Point const* in, ZK_Point* out, float* w, float threshold) const {
    visit(record(), [&](auto const& matrix) { matrix.transform(count, in, out, w, threshold); });
}
void ZK_Matrix::transform(int count, ZK_Point_D const* in, ZK_Point* out, float* w, float threshold) const {
    visit(record(), [&](auto const& matrix) { matrix.transform(count, in, out, w, threshold); });
}
void ZK_Matrix::transform(int count, ZK_Point_D const* in, ZK_Point_D* out, float* w, float threshold) const {
    visit(record(), [&](auto const& matrix) { matrix.transform(count, in, out, w, threshold); });
}

template <class Real> void ZK_Matrix_Handle_Of<Real>::allocate(bool identity) { *this = new Record(identity); }

template <class Real> auto ZK_Matrix_Handle_Of<Real>::record() const -> Record const& {
    if (!*this)
        this->hold(new Record(true));
    return **this;
}

template <class Real> auto ZK_Matrix_Handle_Of<Real>::writable_record() -> Record& {
    record();
    return this->modify();
}

template <class Real> void ZK_Matrix_Handle_Of<Real>::multiply(Handle const& other, Handle& result) const {
    // Both sides have the same precision here, so no conversion is needed and an identity simply
    // passes the other handle on.
    if (is_identity(other)) {
        result = static_cast<Handle const&>(*this);
        return;
    }
    if (is_identity(*this)) {
        result = other;
        return;
    }
    // Gives an empty result a record to write into; its old contents do not matter.
    Record& product = result.writable_record();
    (*this)->multiply(*other, product);
    finish_product(product);
}

template <class Real>
void ZK_Matrix_Handle_Of<Real>::transform(ZK_Point const& in, ZK_Point& out, float* w, float threshold) const {
    record().transform(in, out, w, threshold);
}
template <class Real>
void ZK_Matrix_Handle_Of<Real>::transform(ZK_Point_D const& in, ZK_Point& out, float* w, float threshold) const {
    record().transform(in, out, w, threshold);
}
template <class Real>
void ZK_Matrix_Handle_Of<Real>::transform(ZK_Point_D const& in, ZK_Point_D& out, float* w, float threshold) const {
    record().transform(in, out, w, threshold);
}
template <class Real>
void ZK_Matrix_Handle_Of<Real>::transform(int count, ZK_Point const* in, ZK_Point* out, float* w,
                                          float threshold) const {
    record().transform(count, in, out, w, threshold);
}
template <class Real>
void ZK_Matrix_Handle_Of<Real>::transform(int count, ZK_Point_D const* in, ZK_Point* out, float* w,
                                          float threshold) const {
    record().transform(count, in, out, w, threshold);
}
template <class Real>
void ZK_Matrix_Handle_Of<Real>::transform(int count, ZK_Point_D const* in, ZK_Point_D* out, float* w,
                                          float threshold) const {
    record().transform(count, in, out, w, threshold);
}

template class ZK_Matrix_Handle_Of<float>;
template class ZK_Matrix_Handle_Of<double>;

// The value is the third coefficient of the transformed plane, not normalised, so its sign carries
// the facing while its size depends on the matrix. The handle is dereferenced directly and must
// hold a record, as those from adjoint() and convert_to_adjoint() do.
void ZK_Adjoint_Matrix::facing(ZK_Vector const& normal, ZK_Point const& point, float& out) const {
    out = visit(**this, [&](auto const& matrix) { return matrix.transform(normal, point); });
}

void ZK_Adjoint_Matrix::facing(ZK_Vector const& normal, ZK_Point_D const& point, float& out) const {
    out = visit(**this, [&](auto const& matrix) { return matrix.transform(normal, point); });
}

void ZK_Adjoint_Matrix::transform(int count, ZK_Vector const* in, ZK_Vector* out) const {
    if (is_double(**this)) {
        auto const& matrix = static_cast<Double const&>(**this);
        // A double record would gain nothing from its batch transform, which also goes one vector
        // at a time; the single record below has the four-lane loop.
        for (int i = 0; i < count; ++i)
            matrix.transform_vector(in + i, out + i);
    } else {
        static_cast<Single const&>(**this).transform(count, in, out);
    }
}
