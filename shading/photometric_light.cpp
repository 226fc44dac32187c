/*
 * Builds and copies the photometric lights and the sky objects, and answers what some of them
 * shine on a point. The `illuminate` functions here ignore their arguments, so a light gives the
 * same answer at every point until its own data changes. Their result feeds `add_light`, which
 * reads a zero direction as ambient light and any other as pointing towards the light. The handle
 * constructors allocate the matching data object and pass their arguments straight on.
 */
#include <zorvi/shading/photometric_light.h>

namespace {

constexpr std::int32_t photometric_spot_shadow_mode = 3;

// Copies of near lights start without the two references.
template <class Light> Light* copy_near_light(Light const& light) {
    // The references are released on the twin after the copy is made, so `light` keeps its own.
    auto* twin = new Light(light);
    twin->first_reference.release();
    twin->second_reference.release();
    return twin;
}

// The position travels as a pointer, so what it points to must outlive the result; null stands for
// a light without a position.
ZK_Lighting_Info white_from(ZK_Vector const& direction, ZK_Point const* position) {
    return {1, 1, 1, direction, position};
}

} // namespace

ZK_Lighting_Info ZK_Photometric_Near_Light_Data::illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                                            ZK_Parameter const*) const {
    // The direction is fixed and not zero, so `add_light` takes its diffuse branch: a facing
    // normal of (0, 0.6, 0.8) is weighted by 0.8. The pointer leads into this light and is good
    // only while the light lives.
    return white_from({0, 0, 1}, &position);
}

ZK_Photometric_Point_Light_Data* ZK_Photometric_Point_Light_Data::copy() const { return copy_near_light(*this); }

ZK_Photometric_Spot_Light_Data::ZK_Photometric_Spot_Light_Data(ZK_Point const& where, ZK_Vector const& axis,
                                                               float first, float second)
    : ZK_Photometric_Near_Light_Data(where), cone_values{first, second} {
    // The axis is kept as given beside its unit form: (0, 0, 2) stays in `direction` while
    // `unit_direction` becomes (0, 0, 1).
    direction = axis;
    unit_direction = axis.normalized();
}

ZK_Photometric_Spot_Light_Data* ZK_Photometric_Spot_Light_Data::copy() const { return copy_near_light(*this); }

ZK_Photometric_Web_Light_Data::ZK_Photometric_Web_Light_Data(ZK_Point const& where, ZK_String const& file, float first,
                                                             float second, float third, float fourth)
    : ZK_Photometric_Near_Light_Data(where), web_file(file), web_values{first, second, third, fourth} {}

ZK_Photometric_Web_Light_Data* ZK_Photometric_Web_Light_Data::copy() const { return copy_near_light(*this); }

// `illuminate` hands out the unit form, because `add_light` uses the dot product with the normal
// as the diffuse weight; a vector of length 2 would double it.
ZK_Photometric_Distant_Light_Data::ZK_Photometric_Distant_Light_Data(ZK_Vector const& to_light)
    : direction(to_light), unit_direction(to_light.normalized()) {}

// A plain member copy: the step that drops the two references belongs to the near lights alone.
ZK_Photometric_Distant_Light_Data* ZK_Photometric_Distant_Light_Data::copy() const {
    return new ZK_Photometric_Distant_Light_Data(*this);
}

ZK_Lighting_Info ZK_Photometric_Distant_Light_Data::illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                                               ZK_Parameter const*) const {
    return {photometric_color.red, photometric_color.green, photometric_color.blue, unit_direction, nullptr};
}

ZK_Photometric_Sun_Data::ZK_Photometric_Sun_Data(ZK_Vector const& to_sun)
    : direction(to_sun), unit_direction(to_sun.normalized()) {}

ZK_Photometric_Sun_Data* ZK_Photometric_Sun_Data::copy() const { return new ZK_Photometric_Sun_Data(*this); }

ZK_Lighting_Info ZK_Photometric_Sun_Data::illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                                     ZK_Parameter const*) const {
    // White whatever the sun's own settings are, whereas the distant light above answers with its
    // `photometric_color`.
    return white_from(unit_direction, nullptr);
}

ZK_Sky_Data* ZK_Sky_Data::copy() const { return new ZK_Sky_Data(*this); }

ZK_Skylight_Data* ZK_Skylight_Data::copy() const { return new ZK_Skylight_Data(*this); }

ZK_Photometric_Point_Light::ZK_Photometric_Point_Light(ZK_Point const& position)
    : ZK_Derived_Pointer(new ZK_Photometric_Point_Light_Data(position)) {}

ZK_Photometric_Spot_Light::ZK_Photometric_Spot_Light(ZK_Point const& position, ZK_Vector const& direction, float first,
                                                     float second)
    : ZK_Derived_Pointer(new ZK_Photometric_Spot_Light_Data(position, direction, first, second)) {
    // Set through the handle once the data exists, so spot light data created without this
    // constructor doesn't get the mode from here.
    set_shadow_mode(photometric_spot_shadow_mode);
}

ZK_Photometric_Web_Light::ZK_Photometric_Web_Light(ZK_Point const& position, ZK_String const& web_file, float first,
                                                   float second, float third, float fourth)
    : ZK_Derived_Pointer(new ZK_Photometric_Web_Light_Data(position, web_file, first, second, third, fourth)) {}

ZK_Photometric_Distant_Light::ZK_Photometric_Distant_Light(ZK_Vector const& direction)
    : ZK_Derived_Pointer(new ZK_Photometric_Distant_Light_Data(direction)) {}

ZK_Photometric_Sun::ZK_Photometric_Sun(ZK_Vector const& direction)
    : ZK_Derived_Pointer(new ZK_Photometric_Sun_Data(direction)) {}

ZK_Sky::ZK_Sky(float first, float second, float third) : ZK_Pointer(new ZK_Sky_Data(first, second, third)) {}

ZK_Skylight::ZK_Skylight(float first, float second, float third, float fourth)
    : ZK_Pointer(new ZK_Skylight_Data(first, second, third, fourth)) {}
