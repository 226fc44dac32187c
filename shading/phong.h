#pragma once

#include <zorvi/core/rgb.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/shading/light.h>
#include <zorvi/shading/texture.h>

#include <cmath>

namespace zorvi::detail {

// The colours that one Phong material lights with.
struct Phong_Terms {
    ZK_RGB start;    // the sums before any light
    ZK_RGB ambient;  // multiplies ambient lights
    ZK_RGB diffuse;  // multiplies the diffuse term
    ZK_RGB specular; // multiplies the highlight
    float power;
    bool default_power_by_multiplication; // evaluates the exponent 5 as products
};

// Highlights no stronger than this add nothing.
inline constexpr float least_highlight = 1e-6F;

// The clamp of every material: below 0 becomes 0, not below 1 (NaN included) becomes 1.
constexpr float clamp_channel(float channel) { return channel < 0 ? 0 : channel < 1 ? channel : 1; }

inline ZK_RGB clamped(ZK_RGB const& c) { return {clamp_channel(c.red), clamp_channel(c.green), clamp_channel(c.blue)}; }

// What a normal is turned towards to face the viewer: `view` when given, itself turned to the camera first, else the
// camera.
inline ZK_Vector viewer_side(ZK_Vector const* view, ZK_Vector const& camera) {
    if (!view)
        return camera;
    return dot(*view, camera) < 0 ? -*view : *view;
}

// Whether the normal must be reversed to face the viewer.
inline bool reversed_to_face(ZK_Vector const& normal, ZK_Vector const* view, ZK_Vector const& camera) {
    return !(dot(normal, viewer_side(view, camera)) > 0);
}

// The normal turned to the side that faces the viewer.
inline ZK_Vector facing_normal(ZK_Vector const& normal, ZK_Vector const* view, ZK_Vector const& camera) {
    return dot(normal, viewer_side(view, camera)) > 0 ? normal : -normal;
}

inline float raise_highlight(float e, Phong_Terms const& terms) {
    constexpr float default_power = 5.0F;
    if (terms.default_power_by_multiplication && terms.power == default_power) {
        float const square = e * e;
        return square * square * e;
    }
    return std::pow(e, terms.power);
}

inline void add_scaled(ZK_RGB& sum, ZK_Lighting_Info const& light, ZK_RGB const& factor, float weight) {
    sum.red += light.r * factor.red * weight;
    sum.green += light.g * factor.green * weight;
    sum.blue += light.b * factor.blue * weight;
}

// What one light adds to the sums at a point: light without a direction is ambient; any other adds its diffuse term
// where it falls on the front, and its highlight where the reflection points at the camera.
inline void add_light(ZK_RGB& sum, ZK_Lighting_Info const& info, ZK_Vector const& lit_normal, ZK_Vector const& camera,
                      Phong_Terms const& terms) {
    ZK_Vector const& to_light = info.direction;
    if (to_light.x == 0 && to_light.y == 0 && to_light.z == 0) {
        add_scaled(sum, info, terms.ambient, 1);
        return;
    }
    float const d = dot(to_light, lit_normal);
    if (!(d > 0))
        return;
    add_scaled(sum, info, terms.diffuse, d);
    ZK_Vector const reflected = lit_normal * (2 * d) - to_light;
    if (float const e = dot(reflected, camera); e > least_highlight)
        add_scaled(sum, info, terms.specular, raise_highlight(e, terms));
}

// Sums the ambient, diffuse and specular light of every light in the set at a point whose normal is turned to face
// the viewer (towards `view` when given, itself turned to the camera first), and clamps each sum.
ZK_RGB light_phong(ZK_Light_Set_Data const& lights, ZK_Rendition const* rendition, ZK_Vector const& normal,
                   ZK_Point const* point, ZK_Parameter const* parameters, ZK_Vector const* view,
                   Phong_Terms const& terms);

// A texel laid over a colour by the texture's flags, all four channels.
ZK_RGBA combine_diffuse(ZK_Texture_Data const& texture, ZK_RGBA const& texel, ZK_RGBA const& color);

// A texel's colour laid over a colour without alpha, by the texel's own alpha.
ZK_RGB combine_color(ZK_Texture_Data const& texture, ZK_RGBA const& texel, ZK_RGB const& color);

} // namespace zorvi::detail
