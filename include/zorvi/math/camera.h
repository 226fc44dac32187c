#pragma once

#include <zorvi/math/matrix.h>

#include <cstdint>

// A look-at camera: an eye, a target, an up vector and the size of the view at the target. Camera coordinates are
// centred on the target, with x along the right vector, y along up and z along forward, from the eye to the target.

// 0 is perspective; any other value projects without a perspective column.
enum class ZK_Camera_Projection : std::int32_t { perspective = 0, orthographic = 1 };

// The width and height of the view in the plane of the target.
template <class Real> struct ZK_Camera_Field_Of {
    Real width, height;

    bool operator==(ZK_Camera_Field_Of const&) const = default;
};
using ZK_Camera_Field = ZK_Camera_Field_Of<float>;
using ZK_Camera_Field_D = ZK_Camera_Field_Of<double>;

// The angles, in radians, by which x and y are sheared along the depth.
template <class Real> struct ZK_Camera_Obliquity_Of {
    Real x, y;

    bool operator==(ZK_Camera_Obliquity_Of const&) const = default;
};
using ZK_Camera_Obliquity = ZK_Camera_Obliquity_Of<float>;
using ZK_Camera_Obliquity_D = ZK_Camera_Obliquity_Of<double>;

class ZK_Camera_Single_Data;
class ZK_Camera_Double_Data;
class ZK_Camera_Single;
class ZK_Camera_Double;

// What tells the twin cameras apart; their motions are written once, over the real type.
template <class Real> struct ZK_Camera_Traits;
template <> struct ZK_Camera_Traits<float> {
    using Record = ZK_Camera_Single_Data;
    using Matrix = ZK_Matrix_Single;
    // Above this cosine between the old and the new line of sight, a move of the eye or target is a small step.
    static constexpr float small_step_cosine = 0.999F;
};
template <> struct ZK_Camera_Traits<double> {
    using Record = ZK_Camera_Double_Data;
    using Matrix = ZK_Matrix_Double;
    // The float bound, widened.
    static constexpr double small_step_cosine = 0.999F;
};

// The base of both camera records. Holders change a camera through its private record (`modify()`).
class ZORVI_API ZK_Camera_Data : public ZK_Counted {
public:
    ZK_Camera_Data* copy() const override = 0;

    // Each stores a value that differs from the one held; nothing else changes.
    void set_projection(ZK_Camera_Projection kind);
    void set_stretched(bool stretch);
    void set_wlimit(float limit);

    ZK_Precision const precision;
    ZK_Camera_Projection projection = ZK_Camera_Projection::perspective;
    // Whether the screen may stretch the field; when false it keeps the field's aspect ratio.
    bool stretched = false;
    // The least homogeneous w that is drawn without clipping.
    float wlimit = 0.05F;

protected:
    explicit ZK_Camera_Data(ZK_Precision kind) noexcept : precision(kind) {}
    ZK_Camera_Data(ZK_Camera_Data const&) = default;
};

// A camera record of one precision. Its frame (right, up, forward) is kept square as it moves; the view vector is
// always the negated forward vector.
template <class Real> class ZORVI_API ZK_Camera_Record_Of : public ZK_Camera_Data {
public:
    using Point = ZK_Point_Of<Real>;
    using Vector = ZK_Vector_Of<Real>;
    using Field = ZK_Camera_Field_Of<Real>;
    using Obliquity = ZK_Camera_Obliquity_Of<Real>;
    using Matrix = typename ZK_Camera_Traits<Real>::Matrix;

    Point position = {0, 0, -5};
    Point target = {0, 0, 0};
    Vector up_vector = {0, 1, 0};
    Field field = {2, 2};
    Obliquity obliquity = {0, 0};
    // The depth range of a projection without perspective, in units of the target distance.
    Real ortho_range = 4;
    Vector right_vector = {1, 0, 0};
    // The unit vector from the eye to the target.
    Vector forward_vector = {0, 0, 1};
    Vector view_vector = {0, 0, -1};

    // A request that would put the eye on the target, or make the up vector parallel to forward or zero, is ignored.
    // A perspective field keeps its angle of view as the distance changes.
    void set_position(Point const& eye, Point const& look_at, Vector const& up);
    void set_position(Point const& eye, Point const& look_at);
    // Moves the eye and turns the frame with the view; the target stays.
    void set_position(Point const& eye);
    // Moves the target and turns the frame with the view; the eye stays.
    void set_target(Point const& look_at);
    void set_up_vector(Vector const& up);
    void set_field(Field const& size);
    void set_obliquity(Obliquity const& angles);
    void set_ortho_range(Real range);

    // Moves eye and target by x right, y up and z forward.
    void dolly(Vector const& step);
    // The eye circles the target: by `around` about up, then by `over` about right.
    void orbit(Real around, Real over);
    // The view turns about the eye: by `around` about up, then by `over` about right.
    void pan(Real around, Real over);
    // Turns up and right about forward.
    void roll(Real angle);
    // Divides the field by `factor`.
    void zoom(Real factor);

    // World to camera coordinates.
    Matrix viewing_matrix() const;
    // Camera coordinates to the view: the field at the target spans -1 to 1 with w = 1, and the eye has w = 0.
    Matrix projection_matrix() const;

protected:
    ZK_Camera_Record_Of() noexcept;
    ZK_Camera_Record_Of(ZK_Camera_Record_Of const&) = default;

private:
    void move_eye_or_target(Point const& eye, Point const& look_at);
    void turn_frame(Real about_up, Real about_right);
    void refit_field(Real old_distance);
    Vector turned(Vector const& vector, Vector const& axis, Real angle) const;
};

class ZORVI_API ZK_Camera_Single_Data final : public ZK_Camera_Record_Of<float> {
public:
    ZK_Camera_Single_Data() noexcept = default;
    ZK_Camera_Single_Data(ZK_Camera_Single_Data const&) = default;
    ~ZK_Camera_Single_Data() override;
    ZK_Camera_Single_Data* copy() const override;
};

class ZORVI_API ZK_Camera_Double_Data final : public ZK_Camera_Record_Of<double> {
public:
    ZK_Camera_Double_Data() noexcept = default;
    ZK_Camera_Double_Data(ZK_Camera_Double_Data const&) = default;
    ~ZK_Camera_Double_Data() override;
    ZK_Camera_Double_Data* copy() const override;
};

// A handle on a camera of either precision. An empty one is a default single-precision camera: the operations that
// read it first give it one.
class ZORVI_API ZK_Camera : public ZK_Pointer<ZK_Camera_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    ZK_Camera() = default;
    // Shares the record of a typed handle.
    ZK_Camera(ZK_Pointer<ZK_Camera_Data> const& other) noexcept : ZK_Pointer(other) {}

    // A new default camera of that precision; the old one is released.
    void allocate(ZK_Precision precision);
    // Give an empty handle a default camera; a held one stays.
    void allocate_single_if_empty() const;
    void allocate_double_if_empty() const;
    // Holds a double camera: a single one is widened.
    void convert_to_double();
    // The camera in single precision, sharing a single record; empty when a coordinate of a double camera is beyond
    // 1e30 in magnitude.
    ZK_Camera_Single single() const;

    // The unit vector from the target towards the eye.
    ZK_Vector view_vector() const;
    ZK_Matrix viewing_matrix() const;
    ZK_Matrix projection_matrix() const;
};

class ZORVI_API ZK_Camera_Single final : public ZK_Derived_Pointer<ZK_Camera_Single_Data, ZK_Pointer<ZK_Camera_Data>> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
    ZK_Camera_Single() = default;

    // A new default camera; the old one is released.
    void allocate();
};

class ZORVI_API ZK_Camera_Double final : public ZK_Derived_Pointer<ZK_Camera_Double_Data, ZK_Pointer<ZK_Camera_Data>> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
    ZK_Camera_Double() = default;

    void allocate();
};
