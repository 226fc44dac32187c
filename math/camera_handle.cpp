/*
 * Lets one camera handle work over a record of either single or double precision. Queries first
 * make sure that a record exists, then dispatch on its precision and run the matching code.
 * Conversions build a second record and copy the camera into it field by field, leaving the source
 * record unchanged.
 */
#include "math/precision_visit.h"

#include <zorvi/math/camera.h>

#include <cmath>

namespace {

using Single = ZK_Camera_Single_Data;
using Double = ZK_Camera_Double_Data;

using zorvi::detail::is_double;

// Calls apply with the record as its concrete class. The callable is compiled for both classes, so
// it should yield one result type for either.
template <class Apply> decltype(auto) visit(ZK_Camera_Data const& record, Apply apply) {
    return zorvi::detail::visit<Single, Double>(record, apply);
}

// These overloads would hide the global precision_cast for points and vectors inside this
// namespace; the using declaration below brings those back for copy_camera.
template <class To, class From> ZK_Camera_Field_Of<To> precision_cast(ZK_Camera_Field_Of<From> const& field) {
    return {static_cast<To>(field.width), static_cast<To>(field.height)};
}
template <class To, class From> ZK_Camera_Obliquity_Of<To> precision_cast(ZK_Camera_Obliquity_Of<From> const& angles) {
    return {static_cast<To>(angles.x), static_cast<To>(angles.y)};
}
using ::precision_cast;

// Every field of one camera, in the other's precision.
template <class To, class From> void copy_camera(ZK_Camera_Record_Of<From> const& from, ZK_Camera_Record_Of<To>& to) {
    to.projection = from.projection;
    to.stretched = from.stretched;
    to.wlimit = from.wlimit;
    // Assigned directly, not through set_position, which may ignore a request and refits a
    // perspective field to the new distance.
    to.position = precision_cast<To>(from.position);
    to.target = precision_cast<To>(from.target);
    to.up_vector = precision_cast<To>(from.up_vector);
    to.field = precision_cast<To>(from.field);
    to.obliquity = precision_cast<To>(from.obliquity);
    to.ortho_range = static_cast<To>(from.ortho_range);
    to.right_vector = precision_cast<To>(from.right_vector);
    to.forward_vector = precision_cast<To>(from.forward_vector);
    to.view_vector = precision_cast<To>(from.view_vector);
}

// Whether the camera's coordinates and vectors narrow to single precision; the ortho range is not among them.
bool fits_single(Double const& camera) {
    // Well under the largest float, about 3.4e38, so 2e30 is refused although a float could hold
    // it.
    constexpr double limit = 1e30;
    double const values[] = {
        camera.position.x,       camera.position.y,       camera.position.z,       camera.target.x,
        camera.target.y,         camera.target.z,         camera.up_vector.x,      camera.up_vector.y,
        camera.up_vector.z,      camera.field.width,      camera.field.height,     camera.obliquity.x,
        camera.obliquity.y,      camera.right_vector.x,   camera.right_vector.y,   camera.right_vector.z,
        camera.forward_vector.x, camera.forward_vector.y, camera.forward_vector.z, camera.view_vector.x,
        camera.view_vector.y,    camera.view_vector.z};
    // Exactly 1e30 passes and infinity fails; a NaN compares false and passes.
    for (double const value : values)
        if (std::abs(value) > limit)
            return false;
    return true;
}

} // namespace

void ZK_Camera::allocate(ZK_Precision precision) {
    if (precision == ZK_Precision::double_precision)
        *this = new Double;
    else
        *this = new Single;
}

// Const because queries call it: asking an empty handle for a matrix leaves it holding a default
// single camera.
void ZK_Camera::allocate_single_if_empty() const {
    if (!*this)
        hold(new Single);
}

void ZK_Camera::allocate_double_if_empty() const {
    if (!*this)
        hold(new Double);
}

void ZK_Camera::convert_to_double() {
    if (!*this) {
        *this = new Double;
        return;
    }
    // A double camera keeps its record, so other handles to it still share it.
    if (is_double(**this))
        return;
    // The old record must stay held until the copy is done, so the new one gets its own owner
    // first and replaces it last.
    ZK_Pointer<Double> const wide = new Double;
    copy_camera(static_cast<Single const&>(**this), wide.shared());
    *this = wide.get();
}

ZK_Camera_Single ZK_Camera::single() const {
    allocate_single_if_empty();
    // No copy is made here: the result shares this handle's record.
    if (!is_double(**this))
        return ZK_Camera_Single(static_cast<Single const*>(get()));
    auto const& wide = static_cast<Double const&>(**this);
    ZK_Camera_Single narrow;
    // Out of range, the result goes back before allocate() has given it a record, so callers check
    // for that.
    if (!fits_single(wide))
        return narrow;
    narrow.allocate();
    copy_camera(wide, narrow.shared());
    return narrow;
}

ZK_Vector ZK_Camera::view_vector() const {
    allocate_single_if_empty();
    return visit(**this, [](auto const& camera) { return precision_cast<float>(camera.view_vector); });
}

ZK_Matrix ZK_Camera::viewing_matrix() const {
    allocate_single_if_empty();
    // The matrix is computed in the camera's own precision; wrapping it in ZK_Matrix gives both
    // cases one return type.
    return visit(**this, [](auto const& camera) { return ZK_Matrix(camera.viewing_matrix()); });
}

ZK_Matrix ZK_Camera::projection_matrix() const {
    allocate_single_if_empty();
    return visit(**this, [](auto const& camera) { return ZK_Matrix(camera.projection_matrix()); });
}

// Replaces whatever the handle held with a default record; other handles to the former record keep
// it.
void ZK_Camera_Single::allocate() { *this = new ZK_Camera_Single_Data; }
void ZK_Camera_Double::allocate() { *this = new ZK_Camera_Double_Data; }
