#pragma once

#include <zorvi/core/rgb.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/shading/light.h>
#include <zorvi/shading/texture.h>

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

// Sums the ambient, diffuse and specular light of every light in the set at a point whose normal is turned to face
// the viewer (towards `view` when given, itself turned to the camera first), and clamps each sum.
ZK_RGB light_phong(ZK_Light_Set_Data const& lights, ZK_Rendition const* rendition, ZK_Vector const& normal,
                   ZK_Point const* point, ZK_Parameter const* parameters, ZK_Vector const* view,
                   Phong_Terms const& terms);

// A texel laid over a colour by the texture's flags, all four channels.
ZK_RGBA combine_diffuse(ZK_Texture_Data const& texture, ZK_RGBA const& texel, ZK_RGBA const& color);

// A texel's colour laid over a colour without alpha, by the texel's own alpha.
ZK_RGB combine_color(ZK_Texture_Data const& texture, ZK_RGBA const& texel, ZK_RGB const& color);

// The clamp of every material: below 0 becomes 0, not below 1 (NaN included) becomes 1.
constexpr float clamp_channel(float channel) { return channel < 0 ? 0 : channel < 1 ? channel : 1; }

} // namespace zorvi::detail
