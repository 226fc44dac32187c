#pragma once

#include <zorvi/core/list.h>
#include <zorvi/core/pointer.h>
#include <zorvi/core/rgb.h>
#include <zorvi/math/point.h>

#include <cstdint>

class ZK_Rendition;

enum class ZK_Lighting_Type : std::int32_t {
    base = 0,
    ambient = 1,
    distant = 2,
    point = 3,
    spot = 4,
    photometric_point = 5,
    photometric_spot = 6,
    photometric_web = 7,
    photometric_distant = 8,
    photometric_sun = 9,
};

// How light fades with distance. Any other value does not fade.
enum class ZK_Lighting_Attenuation : std::int32_t { none = 0, inverse_distance = 1, inverse_square = 2 };

// The light that reaches one point.
struct ZK_Lighting_Info {
    // Already attenuated; not clamped.
    float r, g, b;
    // A unit vector from the point towards the light; the zero vector for ambient light.
    ZK_Vector direction;
    // The light's position, inside its record, for lights that have one; null otherwise.
    ZK_Point const* position;
};

// Anything a light set can hold. `illuminate` is what materials ask of every light at every shaded point, so no
// light allocates in it.
class ZORVI_API ZK_Filter_Data : public ZK_Counted {
public:
    virtual ZK_Lighting_Type type() const { return ZK_Lighting_Type::base; }
    virtual ZK_Lighting_Attenuation attenuation() const { return ZK_Lighting_Attenuation::none; }

    // The light at `point`; a null point stands for the origin. The rendition, normal and parameters may be null.
    virtual ZK_Lighting_Info illuminate(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point,
                                        ZK_Parameter const* parameters) const = 0;

    // The same at a double point, narrowed; a coordinate beyond 1e30 in magnitude makes the point null.
    virtual ZK_Lighting_Info illuminate_d(ZK_Rendition const* rendition, ZK_Vector const* normal,
                                          ZK_Point_D const* point, ZK_Parameter const* parameters) const;

    // Wrapped by this filter; no light of the library wraps one or reads it.
    ZK_Pointer<ZK_Filter_Data> inner_filter;

protected:
    ZK_Filter_Data() = default;
    explicit ZK_Filter_Data(ZK_Pointer<ZK_Filter_Data> const& inner) : inner_filter(inner) {}
};

// Shadow settings that drivers read; the library only stores and copies them.
class ZORVI_API ZK_Shadow_Params_Holder_Data : public ZK_Filter_Data {
public:
    ZK_Shadow_Params_Holder_Data() = default;

    std::int32_t shadow_samples = 16;
    bool shadow_enabled = false;
    std::int32_t shadow_mode = 0;
    float shadow_softness = 1.0F;
    std::int32_t shadow_values[5] = {};
    bool shadow_flag = false;
    std::int32_t shadow_map_resolution = 128;
    float shadow_bias = 4.0F;
    std::int32_t shadow_index = -1;
};

class ZORVI_API ZK_Light_Data : public ZK_Shadow_Params_Holder_Data {
public:
    ZK_Light_Data() = default;

    // Colour and intensity; not clamped.
    ZK_RGB color = {1, 1, 1};
};

// The per-light shadow settings of a drivers' renderer, stored and copied only.
struct ZK_Light_Shadow_Block {
    bool enabled = false;
    std::int32_t resolution = 128;
    float bias = 4.0F;
    float softness = 1.0F;
};

struct ZK_Light_Shadow_Tail {
    std::int32_t index = -1;
    bool flag = false;
    std::int32_t values[2] = {};
};

class ZORVI_API ZK_Ambient_Light_Data : public ZK_Light_Data {
public:
    ZK_Ambient_Light_Data() = default;
    ZK_Ambient_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::ambient; }
    ZK_Lighting_Info illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                ZK_Parameter const*) const override;
};

class ZORVI_API ZK_Distant_Light_Data : public ZK_Light_Data {
public:
    // `direction` points from the lit surface towards the light.
    explicit ZK_Distant_Light_Data(ZK_Vector const& to_light);
    ZK_Distant_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::distant; }
    ZK_Lighting_Info illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                ZK_Parameter const*) const override;

    ZK_Vector direction;
    ZK_Vector stored_direction;
    ZK_Vector unit_direction;
    ZK_Light_Shadow_Block shadow;
    ZK_Light_Shadow_Tail shadow_tail;
};

class ZORVI_API ZK_Point_Light_Data : public ZK_Light_Data {
public:
    explicit ZK_Point_Light_Data(ZK_Point const& where);
    ZK_Point_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::point; }
    ZK_Lighting_Attenuation attenuation() const override { return attenuation_mode; }
    ZK_Lighting_Info illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                ZK_Parameter const*) const override;

    ZK_Point stored_position;
    // The position that lights.
    ZK_Point position;
    ZK_Point stored_positions[2];
    ZK_Light_Shadow_Block shadow;
    ZK_Lighting_Attenuation attenuation_mode = ZK_Lighting_Attenuation::none;
    ZK_Light_Shadow_Tail shadow_tail;
};

// A cone of light: full within `inner_angle` of its axis, none from `outer_angle` on (radians).
class ZORVI_API ZK_Spot_Light_Data : public ZK_Light_Data {
public:
    ZK_Spot_Light_Data(ZK_Point const& where, ZK_Vector const& axis, float inner, float outer, float falloff,
                       float cosine_power);
    ZK_Spot_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::spot; }
    ZK_Lighting_Attenuation attenuation() const override { return attenuation_mode; }
    ZK_Lighting_Info illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                ZK_Parameter const*) const override;

    ZK_Point stored_position;
    ZK_Point position;
    // From the light outwards.
    ZK_Vector direction;
    ZK_Vector stored_direction;
    float inner_angle;
    float outer_angle;
    float falloff_exponent;
    float cosine_exponent;
    ZK_Light_Shadow_Block shadow;
    ZK_Lighting_Attenuation attenuation_mode = ZK_Lighting_Attenuation::none;
    ZK_Light_Shadow_Tail shadow_tail;
    ZK_Vector unit_direction;
    // 1 / (inner - outer), or 0 when the two are closer than 1e-4 and the cone has a hard edge.
    float angle_scale;
};

class ZORVI_API ZK_Filter : public ZK_Pointer<ZK_Filter_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
};

class ZORVI_API ZK_Shadow_Params_Holder : public ZK_Derived_Pointer<ZK_Shadow_Params_Holder_Data, ZK_Filter> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;

    // Copies a shared record first. The handle must not be empty.
    void set_shadow_mode(std::int32_t mode) { modify().shadow_mode = mode; }
};

class ZORVI_API ZK_Light : public ZK_Derived_Pointer<ZK_Light_Data, ZK_Shadow_Params_Holder> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
};

// A light of colour (1, 1, 1) from no direction.
class ZORVI_API ZK_Ambient_Light : public ZK_Derived_Pointer<ZK_Ambient_Light_Data, ZK_Light> {
public:
    ZK_Ambient_Light();
};

class ZORVI_API ZK_Distant_Light : public ZK_Derived_Pointer<ZK_Distant_Light_Data, ZK_Light> {
public:
    explicit ZK_Distant_Light(ZK_Vector const& direction);
};

class ZORVI_API ZK_Point_Light : public ZK_Derived_Pointer<ZK_Point_Light_Data, ZK_Light> {
public:
    explicit ZK_Point_Light(ZK_Point const& position);
};

class ZORVI_API ZK_Spot_Light : public ZK_Derived_Pointer<ZK_Spot_Light_Data, ZK_Light> {
public:
    ZK_Spot_Light(ZK_Point const& position, ZK_Vector const& direction, float inner_angle, float outer_angle,
                  float falloff_exponent, float cosine_exponent);
};

// The lights of a rendition, in the order they were added. Every holder shares the one record: it has no copy, so
// `modify()` adds to it in place.
class ZORVI_API ZK_Light_Set_Data : public ZK_Counted {
public:
    ZK_Light_Set_Data() = default;
    ZK_Light_Set_Data* copy() const override { return nullptr; }

    // Shares the light, not a copy of it.
    void add(ZK_Filter const& light);

    ZK_HandleList<ZK_Filter> lights;
    std::int32_t count = 0;
};

class ZORVI_API ZK_Light_Set : public ZK_Pointer<ZK_Light_Set_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    ZK_Light_Set() = default;
    // A new set that holds `first`.
    explicit ZK_Light_Set(ZK_Filter const& first);

protected:
    // Gives the handle a new, empty set.
    void allocate();
};
