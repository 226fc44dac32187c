/*
 * Computes the light that reaches a point: a scaled colour, a direction towards the light and, for
 * point and spot lights, the light's position. The illuminate overrides work out the factor and
 * direction from values kept in the record, and lit packs the result. Callers with a double
 * precision point enter through illuminate_d, which narrows it and forwards to the same overrides.
 * Light sets gather filters in a list.
 */
#include "shading/narrow_point.h"

#include <zorvi/shading/light.h>

#include <cmath>

namespace {

// The factor by which light fades over the squared distance `s` to it.
float distance_factor(ZK_Lighting_Attenuation mode, float s) {
    // At a squared distance of 4 the factors are 1 / 2 and 1 / 4. Below a distance of 1 they
    // exceed 1; at 0 the factor is 1, which avoids a division by zero.
    switch (mode) {
    case ZK_Lighting_Attenuation::inverse_distance:
        if (float const distance = std::sqrt(s); distance > 0)
            return 1 / distance;
        return 1;
    case ZK_Lighting_Attenuation::inverse_square: return s > 0 ? 1 / s : 1;
    default: return 1;
    }
}

ZK_Point const origin = {0, 0, 0};

// Channels are not limited, so a factor above 1 can take them past 1. Point and spot lights pass
// the address of their own position member, so the record must outlive any use of that pointer.
ZK_Lighting_Info lit(ZK_RGB const& color, float factor, ZK_Vector const& direction, ZK_Point const* position) {
    return {color.red * factor, color.green * factor, color.blue * factor, direction, position};
}

} // namespace

ZK_Lighting_Info ZK_Filter_Data::illuminate_d(ZK_Rendition const* rendition, ZK_Vector const* normal,
                                              ZK_Point_D const* point, ZK_Parameter const* parameters) const {
    // `room` gives the narrowed point a place on this stack frame, so an illuminate override must
    // not hand its point argument back in the result.
    ZK_Point room;
    ZK_Point const* passed = zorvi::detail::narrow_point(point, room);
    return illuminate(rendition, normal, passed, parameters);
}

ZK_Ambient_Light_Data* ZK_Ambient_Light_Data::copy() const { return new ZK_Ambient_Light_Data(*this); }

ZK_Lighting_Info ZK_Ambient_Light_Data::illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                                   ZK_Parameter const*) const {
    return lit(color, 1, {0, 0, 0}, nullptr);
}

// The unit vector is computed here and is the only direction illuminate reads, so changing
// `direction` alone does not alter its result.
ZK_Distant_Light_Data::ZK_Distant_Light_Data(ZK_Vector const& to_light)
    : direction(to_light), stored_direction(to_light), unit_direction(to_light.normalized()) {}

ZK_Distant_Light_Data* ZK_Distant_Light_Data::copy() const { return new ZK_Distant_Light_Data(*this); }

ZK_Lighting_Info ZK_Distant_Light_Data::illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                                   ZK_Parameter const*) const {
    return lit(color, 1, unit_direction, nullptr);
}

ZK_Point_Light_Data::ZK_Point_Light_Data(ZK_Point const& where)
    : stored_position(where), position(where), stored_positions{where, where} {}

ZK_Point_Light_Data* ZK_Point_Light_Data::copy() const { return new ZK_Point_Light_Data(*this); }

ZK_Lighting_Info ZK_Point_Light_Data::illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const* point,
                                                 ZK_Parameter const*) const {
    ZK_Vector const to_light = position - (point ? *point : origin);
    return lit(color, distance_factor(attenuation_mode, to_light.length_squared()), to_light.normalized(), &position);
}

ZK_Spot_Light_Data::ZK_Spot_Light_Data(ZK_Point const& where, ZK_Vector const& axis, float inner, float outer,
                                       float falloff, float cosine_power)
    : stored_position(where), position(where), direction(axis), stored_direction(axis), inner_angle(inner),
      outer_angle(outer), falloff_exponent(falloff), cosine_exponent(cosine_power), unit_direction(axis.normalized()) {
    constexpr float hard_edge = 1e-4F;
    // Inner 20 and outer 40 give a scale of 1 / -20. Angles closer than 1e-4 get 0, which avoids
    // dividing by almost nothing.
    float const width = inner - outer;
    angle_scale = std::abs(width) < hard_edge ? 0 : 1 / width;
}

ZK_Spot_Light_Data* ZK_Spot_Light_Data::copy() const { return new ZK_Spot_Light_Data(*this); }

// The cone's intensity falls from 1 at the inner angle to 0 at the outer one, shaped by the falloff exponent, and is
// weighted by a power of the cosine off the axis. Distance does not multiply it but bounds it from above.
ZK_Lighting_Info ZK_Spot_Light_Data::illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const* point,
                                                ZK_Parameter const*) const {
    ZK_Vector const to_light = position - (point ? *point : origin);
    float const bound = distance_factor(attenuation_mode, to_light.length_squared());
    ZK_Vector const unit = to_light.normalized();
    // Negated because to_light runs from the point to the light and unit_direction from the light
    // along its axis: a point on the axis ahead of the light has cosine 1.
    float const cosine = -dot(unit, unit_direction);
    // The inner and outer angles must be in the unit that ZR_ACos returns, since they are compared
    // with this value directly.
    float const angle = ZR_ACos(cosine);

    float intensity = 0;
    if (angle < outer_angle) {
        intensity = 1;
        if (angle > inner_angle) {
            // With inner 20, outer 40 and angle 30 this is -10 / -20 = 0.5, and a falloff exponent
            // of 2 makes it 0.25. An exponent of 1, or of 0 and below, leaves the slope linear.
            intensity = (angle - outer_angle) * angle_scale;
            if (falloff_exponent > 0 && falloff_exponent != 1)
                intensity = std::pow(intensity, falloff_exponent);
        }
        // Beyond a right angle off the axis the cosine is negative, and its powers would be NaN or below 0: no light.
        if (cosine_exponent > 0)
            intensity *= cosine > 0 ? std::pow(cosine, cosine_exponent) : 0;
        // Takes the smaller of the two: an intensity of 0.5 under a bound of 0.25 becomes 0.25,
        // while 0.2 stays.
        if (!(bound > intensity))
            intensity = bound;
    }
    return lit(color, intensity, unit, &position);
}

void ZK_Light_Set_Data::add(ZK_Filter const& light) {
    lights.append(light);
    ++count;
}

ZK_Ambient_Light::ZK_Ambient_Light() : ZK_Derived_Pointer(new ZK_Ambient_Light_Data) {}

ZK_Distant_Light::ZK_Distant_Light(ZK_Vector const& direction)
    : ZK_Derived_Pointer(new ZK_Distant_Light_Data(direction)) {}

ZK_Point_Light::ZK_Point_Light(ZK_Point const& position) : ZK_Derived_Pointer(new ZK_Point_Light_Data(position)) {}

ZK_Spot_Light::ZK_Spot_Light(ZK_Point const& position, ZK_Vector const& direction, float inner_angle, float outer_angle,
                             float falloff_exponent, float cosine_exponent)
    : ZK_Derived_Pointer(
          new ZK_Spot_Light_Data(position, direction, inner_angle, outer_angle, falloff_exponent, cosine_exponent)) {}

ZK_Light_Set::ZK_Light_Set(ZK_Filter const& first) {
    // Puts a new record in place first, so that modify has one to add the light to.
    allocate();
    modify(true).add(first);
}

void ZK_Light_Set::allocate() { ZK_Pointer::operator=(new ZK_Light_Set_Data); }
