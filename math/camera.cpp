#include <zorvi/math/camera.h>

#include <cmath>
#include <limits>

namespace {

// How far right or up may lean towards forward, as a dot product, before the frame is squared again: a little more
// than one small step allows.
template <class Real> constexpr Real frame_tolerance = static_cast<Real>(0.045F);

// Whether two unit vectors lie on one line, so that their cross product has no direction of its own.
template <class Real> bool parallel(ZK_Vector_Of<Real> const& a, ZK_Vector_Of<Real> const& b) {
    constexpr Real tolerance = 64 * std::numeric_limits<Real>::epsilon();
    return !(cross(a, b).length() > tolerance);
}

} // namespace

void ZK_Camera_Data::set_projection(ZK_Camera_Projection kind) { projection = kind; }
void ZK_Camera_Data::set_stretched(bool stretch) { stretched = stretch; }
void ZK_Camera_Data::set_wlimit(float limit) { wlimit = limit; }

template <class Real>
ZK_Camera_Record_Of<Real>::ZK_Camera_Record_Of() noexcept : ZK_Camera_Data(ZK_Matrix_Traits<Real>::precision) {}

// A turn of the vector by the angle about the axis, right-handed, through the adjoint of a rotation.
template <class Real>
auto ZK_Camera_Record_Of<Real>::turned(Vector const& vector, Vector const& axis, Real angle) const -> Vector {
    Matrix rotation;
    rotation.writable_record().rotate(axis, angle);
    auto const& record = rotation.record();
    record.validate_adjoint();
    Vector result;
    record.cached_adjoint->transform(vector, result);
    result.normalize();
    return result;
}

template <class Real>
void ZK_Camera_Record_Of<Real>::set_position(Point const& eye, Point const& look_at, Vector const& up) {
    if (eye == look_at)
        return;
    Vector const forward = (look_at - eye).normalized();
    Vector const unit_up = up.normalized();
    // An up vector along the line of sight, or none at all, leaves no right vector: the request is ignored whole.
    if (up == forward || parallel(unit_up, forward))
        return;
    Real const old_distance = (target - position).length();
    position = eye;
    target = look_at;
    forward_vector = forward;
    view_vector = -forward;
    set_up_vector(up);
    refit_field(old_distance);
}

// A perspective field keeps its angle of view as the distance to the target changes.
template <class Real> void ZK_Camera_Record_Of<Real>::refit_field(Real old_distance) {
    if (projection != ZK_Camera_Projection::perspective)
        return;
    Real const distance = (target - position).length();
    field = {field.width / old_distance * distance, field.height / old_distance * distance};
}

template <class Real> void ZK_Camera_Record_Of<Real>::set_position(Point const& eye, Point const& look_at) {
    set_position(eye, look_at, up_vector);
}

template <class Real> void ZK_Camera_Record_Of<Real>::set_position(Point const& eye) {
    if (eye == target || eye == position)
        return;
    move_eye_or_target(eye, target);
}

template <class Real> void ZK_Camera_Record_Of<Real>::set_target(Point const& look_at) {
    if (look_at == position || look_at == target)
        return;
    move_eye_or_target(position, look_at);
}

// The frame turns with the line of sight, by the rotation that takes the old forward vector to the new one. A small
// step leaves it alone, and so would many of them; once right or up leans towards forward by more than one small step
// allows, the frame is squared again.
template <class Real> void ZK_Camera_Record_Of<Real>::move_eye_or_target(Point const& eye, Point const& look_at) {
    Vector const old_forward = forward_vector;
    Real const old_distance = (target - position).length();
    Vector const forward = (look_at - eye).normalized();
    Real const cosine = dot(old_forward, forward);
    Vector up = up_vector, right = right_vector;
    if (cosine < ZK_Camera_Traits<Real>::small_step_cosine) {
        if (cosine > -ZK_Camera_Traits<Real>::small_step_cosine) {
            Real const angle = ZR_ACos(static_cast<float>(cosine));
            up = turned(up, cross(old_forward, forward).normalized(), angle).normalized();
        }
        right = cross(up, forward).normalized();
    }
    if (std::abs(dot(right, forward)) > frame_tolerance<Real> || std::abs(dot(up, forward)) > frame_tolerance<Real>) {
        right = cross(up, forward).normalized();
        up = cross(forward, right).normalized();
    }
    position = eye;
    target = look_at;
    forward_vector = forward;
    view_vector = -forward;
    up_vector = up;
    right_vector = right;
    refit_field(old_distance);
}

template <class Real> void ZK_Camera_Record_Of<Real>::set_up_vector(Vector const& up) {
    Vector const unit = up.normalized();
    // Along forward, either way, or zero: there would be no right vector.
    if (unit == forward_vector || parallel(unit, forward_vector))
        return;
    right_vector = cross(unit, forward_vector).normalized();
    up_vector = cross(forward_vector, right_vector).normalized();
}

template <class Real> void ZK_Camera_Record_Of<Real>::set_field(Field const& size) { field = size; }
template <class Real> void ZK_Camera_Record_Of<Real>::set_obliquity(Obliquity const& angles) { obliquity = angles; }
template <class Real> void ZK_Camera_Record_Of<Real>::set_ortho_range(Real range) { ortho_range = range; }

template <class Real> void ZK_Camera_Record_Of<Real>::dolly(Vector const& step) {
    if (step == Vector{0, 0, 0})
        return;
    Vector const shift = right_vector * step.x + up_vector * step.y + forward_vector * step.z;
    position = position + shift;
    target = target + shift;
}

// Forward turns about up, then about the right vector that results; the frame follows each turn.
template <class Real> void ZK_Camera_Record_Of<Real>::turn_frame(Real about_up, Real about_right) {
    Vector forward = forward_vector, right = right_vector, up = up_vector;
    if (about_up != 0) {
        forward = turned(forward, up, about_up);
        right = cross(up, forward).normalized();
    }
    if (about_right != 0) {
        forward = turned(forward, right, about_right);
        up = cross(forward, right).normalized();
    }
    forward_vector = forward;
    right_vector = right;
    up_vector = up;
    view_vector = -forward;
}

template <class Real> void ZK_Camera_Record_Of<Real>::orbit(Real around, Real over) {
    if (around == 0 && over == 0)
        return;
    turn_frame(around, -over);
    position = target - forward_vector * (target - position).length();
}

template <class Real> void ZK_Camera_Record_Of<Real>::pan(Real around, Real over) {
    if (around == 0 && over == 0)
        return;
    turn_frame(-around, over);
    target = position + forward_vector * (target - position).length();
}

template <class Real> void ZK_Camera_Record_Of<Real>::roll(Real angle) {
    if (angle == 0)
        return;
    Vector const up = turned(up_vector, forward_vector, angle).normalized();
    up_vector = up;
    right_vector = cross(up, forward_vector).normalized();
}

template <class Real> void ZK_Camera_Record_Of<Real>::zoom(Real factor) {
    field = {field.width / factor, field.height / factor};
}

// Camera coordinates: the target is the origin, and the columns of the basis are right, up and forward.
template <class Real> auto ZK_Camera_Record_Of<Real>::viewing_matrix() const -> Matrix {
    Matrix matrix;
    auto& record = matrix.writable_record();
    record.translate(0 - target.x, 0 - target.y, 0 - target.z);
    Vector const& r = right_vector;
    Vector const& u = up_vector;
    Vector const& f = forward_vector;
    record.change_basis({r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z});
    record.shear_z(obliquity.x, obliquity.y);
    return matrix;
}

template <class Real> auto ZK_Camera_Record_Of<Real>::projection_matrix() const -> Matrix {
    bool const perspective = projection == ZK_Camera_Projection::perspective;
    Real distance = (target - position).length();
    if (!perspective)
        distance *= ortho_range;
    Matrix matrix;
    matrix.writable_record().project(field.width, field.height, distance, perspective);
    return matrix;
}

template class ZK_Camera_Record_Of<float>;
template class ZK_Camera_Record_Of<double>;

ZK_Camera_Single_Data::~ZK_Camera_Single_Data() = default;
ZK_Camera_Single_Data* ZK_Camera_Single_Data::copy() const { return new ZK_Camera_Single_Data(*this); }
ZK_Camera_Double_Data::~ZK_Camera_Double_Data() = default;
ZK_Camera_Double_Data* ZK_Camera_Double_Data::copy() const { return new ZK_Camera_Double_Data(*this); }
