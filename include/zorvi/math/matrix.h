#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/math/point.h>

#include <cstdint>

// 4 x 4 matrices for row vectors: a point p becomes p M, translation lies in row 3 and the homogeneous column is
// column 3. Every builder post-multiplies, so what it adds acts after what the matrix already holds. Angles are in
// radians.

// Chooses the record class of matrices and cameras.
enum class ZK_Precision : std::int32_t { single_precision = 0, double_precision = 1 };

// The bits of a matrix's classification: which elements may differ from the identity. A point transform reads a
// classification below 16 as follows: without `z_involved` z passes unchanged and x, y depend on x and y alone;
// `rotation` applies the full upper 2 x 2 (3 x 3 with `z_involved`), else `scale` its diagonal alone; `translation`
// adds m30, m31 (and m32 with `z_involved`). 0 and `z_involved` alone are the identity. From 16 up, or below 0, the
// matrix is general with a homogeneous w.
struct ZK_Matrix_Kind {
    static constexpr std::int32_t identity = 0;
    static constexpr std::int32_t scale = 1;
    static constexpr std::int32_t rotation = 2;
    static constexpr std::int32_t translation = 4;
    static constexpr std::int32_t z_involved = 8;
    static constexpr std::int32_t perspective = 16;
    // Set by a full assignment and by the adjoint; the one value under which m03 and m13 may be non-zero.
    static constexpr std::int32_t general = 31;
};

class ZK_Matrix_Single_Data;
class ZK_Matrix_Double_Data;
class ZK_Matrix;
class ZK_Matrix_Single;
class ZK_Matrix_Double;
class ZK_Adjoint_Matrix;

// What tells the twins apart. Their algorithms are written once, over the real type; these are all the ways in which
// they differ.
template <class Real> struct ZK_Matrix_Traits;
template <> struct ZK_Matrix_Traits<float> {
    using Record = ZK_Matrix_Single_Data;
    using Handle = ZK_Matrix_Single;
    static constexpr ZK_Precision precision = ZK_Precision::single_precision;
    // Single points take the shortcuts of the classification.
    static constexpr bool single_point_shortcuts = true;
    // What the batch of the record's own points rounds w to before it compares and divides.
    using Batch_W = float;
    // The uniform-scale factor that the scale and the projection store.
    static constexpr float stored_factor(float factor) { return factor; }
};
template <> struct ZK_Matrix_Traits<double> {
    using Record = ZK_Matrix_Double_Data;
    using Handle = ZK_Matrix_Double;
    static constexpr ZK_Precision precision = ZK_Precision::double_precision;
    static constexpr bool single_point_shortcuts = false;
    using Batch_W = float;
    static constexpr double stored_factor(double factor) { return static_cast<float>(factor); }
};

// The base of both matrix records.
class ZORVI_API ZK_Matrix_Data : public ZK_Counted {
public:
    ZK_Matrix_Data* copy() const override = 0;

    ZK_Precision const precision;
    // A set of ZK_Matrix_Kind bits.
    std::int32_t classification = ZK_Matrix_Kind::identity;

protected:
    explicit ZK_Matrix_Data(ZK_Precision kind) noexcept : precision(kind) {}
    ZK_Matrix_Data(ZK_Matrix_Data const&) = default;
};

// A matrix record of one precision. Holders reach it through a handle, which makes it private before any change; the
// cached adjoint is filled in place on a shared record and shared by its copies.
template <class Real> class ZORVI_API ZK_Matrix_Record_Of : public ZK_Matrix_Data {
public:
    using Record = typename ZK_Matrix_Traits<Real>::Record;
    using Point = ZK_Point_Of<Real>;
    using Vector = ZK_Vector_Of<Real>;
    using Plane = ZK_Plane_Of<Real>;

    // m[row][column].
    Real elements[4][4] = {};
    // Not 0: the upper 3 x 3 is an orthonormal matrix scaled by this, and orthogonalize keeps rows 0 to 2 at this
    // length. 0: nothing is known.
    Real scale_factor = 1;
    // The adjoint of these elements, or null until validate_adjoint.
    mutable ZK_Pointer<Record> cached_adjoint;

    Real element(int row, int column) const { return elements[row & 3][column & 3]; }

    // The identity: factor 1, classification 0, no adjoint.
    void set_identity();
    void invalidate_adjoint() { cached_adjoint.release(); }
    // Computes the adjoint unless it is cached. Allocates; a failure leaves the cache empty.
    void validate_adjoint() const;
    // Writes the adjugate of this matrix, scaled so that its m33 is 1 when it can be, into `result`.
    void adjoin(Record& result) const;
    // Multiplies all sixteen elements and the factor by `factor`.
    void uniform_scale(Real factor);
    // Gives rows 0 to 2 the length of the uniform-scale factor again; nothing when it is 0.
    void orthogonalize();

    // Builders: each post-multiplies, adds the classification bits its change needs, keeps the factor true and drops
    // the cached adjoint. A builder that would change nothing returns at once.
    void translate(Real x, Real y, Real z);
    void scale(Real x, Real y, Real z);
    void scale(Real factor) { scale(factor, factor, factor); }
    // `clean_up` orthogonalizes afterwards.
    void rotate_x(Real angle, bool clean_up);
    void rotate_y(Real angle, bool clean_up);
    void rotate_z(Real angle, bool clean_up);
    // Right-handed about `axis`, which need not be of unit length.
    void rotate(Vector const& axis, Real angle);
    // Adds tan(angle) times the named coordinate to each of the other two: shear_x(a, b) gives y += tan(a) x and
    // z += tan(b) x. A step whose angle is 0 or whose cosine is 0 is left out.
    void shear_x(Real first, Real second);
    void shear_y(Real first, Real second);
    void shear_z(Real first, Real second);
    // Scales x by 2 / width, y by 2 / height and z by 1 / distance; with `perspective`, w becomes z / distance + 1.
    void project(Real width, Real height, Real distance, bool perspective);
    // A point p becomes p.x u + p.y v + p.z w.
    void change_basis(Vector const& u, Vector const& v, Vector const& w);
    // The identity, then the basis of rows 0 to 2 and the translation of row 3. Column 3 is not read.
    void set(Real const (&matrix)[4][4]);
    // All sixteen elements, as a general matrix.
    void set_as_4x4(float const (&matrix)[4][4]);
    // destination = this other. The destination is neither operand; its adjoint is left alone.
    void multiply(Record const& other, Record& destination) const;
    // this = this other; the adjoint is left alone.
    void post_multiply(Record const& other);

    // Points: p' = p M. When w exceeds `threshold` (strictly) x, y and z are divided by it, otherwise they stay
    // homogeneous; `w` receives w as computed. The destination is not the source.
    void transform_point_with_w(ZK_Point const& in, ZK_Point& out, float* w, float threshold) const;
    void transform_point_no_w(ZK_Point const& in, ZK_Point& out, float threshold) const;
    void transform_point_d_to_point_with_w(ZK_Point_D const& in, ZK_Point& out, float* w, float threshold) const;
    void transform_point_d_to_point_no_w(ZK_Point_D const& in, ZK_Point& out, float threshold) const;
    void transform_point_d_with_w(ZK_Point_D const& in, ZK_Point_D& out, float* w, float threshold) const;
    void transform_point_d_no_w(ZK_Point_D const& in, ZK_Point_D& out, float threshold) const;

    // Vectors: the rows of the upper 3 x 3 dotted with v, then normalised; with an adjoint, this turns normals.
    void transform_vector(ZK_Vector const* in, ZK_Vector* out) const;
    void transform_vector_d_to_vector(ZK_Vector_D const* in, ZK_Vector* out) const;
    void transform_vector_d(ZK_Vector_D const* in, ZK_Vector_D* out) const;

    // Planes: the rows dotted with (a, b, c, d), then scaled to a unit normal; a plane without a normal becomes
    // (0, 0, 0, 0). With the adjoint of a point transform, the plane through points goes to the plane through their
    // images. In place is allowed.
    void transform_plane(ZK_Plane const* in, ZK_Plane* out) const;
    void transform_plane_d_to_plane(ZK_Plane_D const* in, ZK_Plane* out) const;
    void transform_plane_d(ZK_Plane_D const* in, ZK_Plane_D* out) const;

    // The same, one at a time.
    void transform(ZK_Point const& in, ZK_Point& out, float* w = nullptr, float threshold = 0) const;
    void transform(ZK_Point_D const& in, ZK_Point& out, float* w = nullptr, float threshold = 0) const;
    void transform(ZK_Point_D const& in, ZK_Point_D& out, float* w = nullptr, float threshold = 0) const;
    void transform(ZK_Vector const& in, ZK_Vector& out) const { transform_vector(&in, &out); }
    void transform(ZK_Vector_D const& in, ZK_Vector& out) const { transform_vector_d_to_vector(&in, &out); }
    void transform(ZK_Vector_D const& in, ZK_Vector_D& out) const { transform_vector_d(&in, &out); }
    void transform(ZK_Plane const& in, ZK_Plane& out) const { transform_plane(&in, &out); }
    void transform(ZK_Plane_D const& in, ZK_Plane& out) const { transform_plane_d_to_plane(&in, &out); }
    void transform(ZK_Plane_D const& in, ZK_Plane_D& out) const { transform_plane_d(&in, &out); }

    // The c coefficient of the transformed plane before it is normalised. With a normal and a point, of the plane
    // through the point with that normal: with row 2 of an adjoint, whether a face looks towards the eye.
    float transform(ZK_Plane const& plane) const;
    float transform(ZK_Plane_D const& plane) const;
    float transform(ZK_Vector const& normal, ZK_Point const& point) const;
    float transform(ZK_Vector const& normal, ZK_Point_D const& point) const;
    float transform(ZK_Vector_D const& normal, ZK_Point const& point) const;
    float transform(ZK_Vector_D const& normal, ZK_Point_D const& point) const;

    // Batches: `count` is not negative and 0 does nothing; `w` may be null.
    void transform(int count, ZK_Point const* in, ZK_Point* out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point_D const* in, ZK_Point* out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point_D const* in, ZK_Point_D* out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Vector const* in, ZK_Vector* out) const;
    void transform(int count, ZK_Vector_D const* in, ZK_Vector* out) const;
    void transform(int count, ZK_Vector_D const* in, ZK_Vector_D* out) const;
    void transform(int count, ZK_Plane const* in, ZK_Plane* out) const;
    void transform(int count, ZK_Plane_D const* in, ZK_Plane* out) const;
    void transform(int count, ZK_Plane_D const* in, ZK_Plane_D* out) const;
    void transform(int count, ZK_Plane const* planes, float* out) const;
    void transform(int count, ZK_Plane_D const* planes, float* out) const;
    void transform(int count, ZK_Vector const* normals, ZK_Point const* points, float* out) const;
    void transform(int count, ZK_Vector const* normals, ZK_Point_D const* points, float* out) const;
    void transform(int count, ZK_Vector_D const* normals, ZK_Point const* points, float* out) const;
    void transform(int count, ZK_Vector_D const* normals, ZK_Point_D const* points, float* out) const;

protected:
    ZK_Matrix_Record_Of() noexcept : ZK_Matrix_Data(ZK_Matrix_Traits<Real>::precision) {}
    ZK_Matrix_Record_Of(ZK_Matrix_Record_Of const&) = default;
};

class ZORVI_API ZK_Matrix_Single_Data final : public ZK_Matrix_Record_Of<float> {
public:
    // The identity, or with false a blank whose elements are 0 and whose factor and classification the filler sets.
    explicit ZK_Matrix_Single_Data(bool identity);
    ZK_Matrix_Single_Data(ZK_Matrix_Single_Data const&) = default;
    ~ZK_Matrix_Single_Data() override;
    ZK_Matrix_Single_Data* copy() const override;
};

class ZORVI_API ZK_Matrix_Double_Data final : public ZK_Matrix_Record_Of<double> {
public:
    explicit ZK_Matrix_Double_Data(bool identity);
    ZK_Matrix_Double_Data(ZK_Matrix_Double_Data const&) = default;
    ~ZK_Matrix_Double_Data() override;
    ZK_Matrix_Double_Data* copy() const override;
};

// A handle on a matrix of either precision. An empty one is the identity: every operation, the constant ones too,
// first gives it a single-precision identity record. Builders take float arguments, widened for a double record.
class ZORVI_API ZK_Matrix : public ZK_Pointer<ZK_Matrix_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    ZK_Matrix() = default;
    // Shares the record of a typed handle.
    ZK_Matrix(ZK_Pointer<ZK_Matrix_Data> const& other) noexcept : ZK_Pointer(other) {}

    // A new record of that precision, the identity or a blank; the old one is released.
    void allocate(ZK_Precision precision, bool identity);
    // Holds a double-precision record: a single one is widened, its adjoint left behind.
    void convert_to_double();
    // The matrix in single precision, sharing a single record; empty when an element or the factor of a double
    // record is beyond 1e30 in magnitude.
    ZK_Matrix_Single single() const;
    // The cached adjoint, computed first when absent.
    ZK_Adjoint_Matrix adjoint() const;
    // A single-precision record that holds this matrix's own elements, read as a general matrix.
    ZK_Adjoint_Matrix convert_to_adjoint() const;
    // m[row][column], in either precision; rows and columns count from 0 to 3.
    double element(int row, int column) const;

    void translate(float x, float y, float z) { translate_record(x, y, z); }
    void translate_record(float x, float y, float z);
    void scale(float x, float y, float z) { scale_record(x, y, z); }
    void scale(float factor) { scale_record(factor, factor, factor); }
    void scale_record(float x, float y, float z);
    void rotate_x(float angle, bool clean_up);
    void rotate_y(float angle, bool clean_up);
    void rotate_z(float angle, bool clean_up);
    void rotate(ZK_Vector const& axis, float angle);
    void shear_x(float first, float second);
    void shear_y(float first, float second);
    void shear_z(float first, float second);
    void project(float width, float height, float distance, bool perspective);
    void change_basis(ZK_Vector const& u, ZK_Vector const& v, ZK_Vector const& w);
    void set(float const (&matrix)[4][4]);
    void set_as_4x4(float const (&matrix)[4][4]);

    // result = this other. With an identity operand the result shares the other record; with a double operand the
    // product is double. The result is neither operand. A product whose m33 is not 1, -1 or 0 is rescaled to
    // |m33| = 1.
    void multiply(ZK_Matrix const& other, ZK_Matrix& result) const;
    ZK_Matrix product(ZK_Matrix const& other) const;
    void post_multiply(ZK_Matrix const& other);

    void transform(ZK_Point const& in, ZK_Point& out, float* w = nullptr, float threshold = 0) const;
    void transform(ZK_Point_D const& in, ZK_Point& out, float* w = nullptr, float threshold = 0) const;
    void transform(ZK_Point_D const& in, ZK_Point_D& out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point const* in, ZK_Point* out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point_D const* in, ZK_Point* out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point_D const* in, ZK_Point_D* out, float* w = nullptr, float threshold = 0) const;

private:
    // The record, given a single identity when the handle is empty.
    ZK_Matrix_Data const& record() const;
    // The record made private.
    ZK_Matrix_Data& writable_record();
};

// A handle typed to one precision; an empty one first gets an identity of its precision.
template <class Real>
class ZORVI_API ZK_Matrix_Handle_Of
    : public ZK_Derived_Pointer<typename ZK_Matrix_Traits<Real>::Record, ZK_Pointer<ZK_Matrix_Data>> {
public:
    using Record = typename ZK_Matrix_Traits<Real>::Record;
    using Handle = typename ZK_Matrix_Traits<Real>::Handle;

    // A new record, the identity or a blank; the old one is released.
    void allocate(bool identity);
    // The record, given an identity when the handle is empty.
    Record const& record() const;
    // The record made private, given an identity when the handle is empty.
    Record& writable_record();

    // result = this other, as ZK_Matrix::multiply within one precision.
    void multiply(Handle const& other, Handle& result) const;

    void transform(ZK_Point const& in, ZK_Point& out, float* w = nullptr, float threshold = 0) const;
    void transform(ZK_Point_D const& in, ZK_Point& out, float* w = nullptr, float threshold = 0) const;
    void transform(ZK_Point_D const& in, ZK_Point_D& out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point const* in, ZK_Point* out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point_D const* in, ZK_Point* out, float* w = nullptr, float threshold = 0) const;
    void transform(int count, ZK_Point_D const* in, ZK_Point_D* out, float* w = nullptr, float threshold = 0) const;

protected:
    using ZK_Derived_Pointer<Record, ZK_Pointer<ZK_Matrix_Data>>::ZK_Derived_Pointer;
};

class ZORVI_API ZK_Matrix_Single final : public ZK_Matrix_Handle_Of<float> {
public:
    ZK_Matrix_Single() = default;
    ZK_Matrix_Single(ZK_Matrix_Single_Data const* record) noexcept : ZK_Matrix_Handle_Of(record) {}
};

class ZORVI_API ZK_Matrix_Double final : public ZK_Matrix_Handle_Of<double> {
public:
    ZK_Matrix_Double() = default;
    ZK_Matrix_Double(ZK_Matrix_Double_Data const* record) noexcept : ZK_Matrix_Handle_Of(record) {}
};

// A handle on the record of an adjoint, for normals and planes; its operations need a record. The record is read
// directly for other transforms.
class ZORVI_API ZK_Adjoint_Matrix : public ZK_Pointer<ZK_Matrix_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    ZK_Adjoint_Matrix() = default;

    // Whether a face with this normal through this point looks towards the eye of the matrix that this is the adjoint
    // of: the plane (n, -n p) dotted with row 2. In the precision of the point and the record.
    void facing(ZK_Vector const& normal, ZK_Point const& point, float& out) const;
    void facing(ZK_Vector const& normal, ZK_Point_D const& point, float& out) const;
    // Turns normals by the upper 3 x 3 and normalises each.
    void transform(int count, ZK_Vector const* in, ZK_Vector* out) const;
};
