/*
 * Shades surfaces in illustration styles. The Gooch record mixes a cool and a warm tone by the
 * angle between the normal and key_direction, then adds a highlight. With a base colour the two
 * tones come from the corner tables through map_by_corners; without one they are the record's own
 * cool_color and warm_color. The zebra record returns one opaque mid grey whatever it is given.
 */
#include "shading/phong.h"
#include "shading/rendition_access.h"

#include <zorvi/shading/illustration_material.h>

#include <cmath>

using zorvi::detail::clamp_channel;

namespace {

// Maps a colour into the unit cube's colours by trilinear weights of its eight corners, listed with red as the
// lowest bit of the corner's index; outside [0, 1] it extrapolates.
constexpr int red_corner = 1;
constexpr int green_corner = 2;
constexpr int blue_corner = 4;
constexpr int corner_count = 8;

// The eight weights sum to 1. Pure red (1, 0, 0) returns corner 1 alone; (0.5, 0, 0) averages
// corners 0 and 1, which in warm_corners gives (0.5, 0.5, 0.4).
ZK_RGB map_by_corners(ZK_RGB const (&corners)[corner_count], ZK_RGB const& c) {
    ZK_RGB sum = {0, 0, 0};
    for (int corner = 0; corner < corner_count; ++corner) {
        float const wr = corner & red_corner ? c.red : 1 - c.red;
        float const wg = corner & green_corner ? c.green : 1 - c.green;
        float const wb = corner & blue_corner ? c.blue : 1 - c.blue;
        float const weight = wr * wg * wb;
        sum = {sum.red + corners[corner].red * weight, sum.green + corners[corner].green * weight,
               sum.blue + corners[corner].blue * weight};
    }
    return sum;
}

constexpr ZK_RGB warm_corners[corner_count] = {
    {0.55F, 0.55F, 0.55F}, {0.45F, 0.45F, 0.25F}, {0.45F, 0.45F, 0.2F}, {0.5F, 0.5F, 0.2F},
    {0.35F, 0.4F, 0.1F},   {0.35F, 0.3F, 0.1F},   {0.5F, 0.5F, 0},      {0.6F, 0.6F, 0.2F},
};

constexpr ZK_RGB cool_corners[corner_count] = {
    {0.2F, 0.2F, 0.3F},  {0, 0, 0.7F},        {0.1F, 0.1F, 0.7F},  {0.1F, 0.1F, 0.75F},
    {0.1F, 0.5F, 0.15F}, {0.1F, 0.15F, 0.7F}, {0.1F, 0.1F, 0.75F}, {0, 0, 0.6F},
};

// Limits a channel to at most 1; a channel that is not below 1, or NaN, becomes 1.
float at_most_one(float channel) { return channel < 1 ? channel : 1; }

// Only the upper end is limited, so a negative sum passes through.
ZK_RGB blend_limited(ZK_RGB const& color, float weight, ZK_RGB const& d) {
    return {at_most_one(color.red + weight * d.red), at_most_one(color.green + weight * d.green),
            at_most_one(color.blue + weight * d.blue)};
}

} // namespace

ZK_Gooch_Material_Data* ZK_Gooch_Material_Data::copy() const { return new ZK_Gooch_Material_Data(*this); }

// The tone runs from the cool colour where the surface turns from the key light to the warm one where it faces it;
// a highlight of the key light's reflection is added on top.
ZK_RGBA ZK_Gooch_Material_Data::shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const*,
                                      ZK_RGBA const* base, ZK_Parameter const*, int, ZK_Vector const*) const {
    ZK_RGB const surface = base ? ZK_RGB{base->red, base->green, base->blue} : diffuse;
    float const a = base ? base->alpha : alpha;
    if (!normal)
        return {clamp_channel(surface.red), clamp_channel(surface.green), clamp_channel(surface.blue),
                clamp_channel(a)};

    ZK_Vector n = zorvi::detail::view_space_normal(rendition, *normal).normalized();
    // Turns a normal and its opposite into the same vector with z above 0, so both sides of a
    // surface shade alike: (0.6, 0, 0.8) and (-0.6, 0, -0.8) both become (-0.6, 0, 0.8). Only a
    // normal with z equal to 0 keeps its sign.
    if (n.z > 0)
        n = {-n.x, -n.y, n.z};
    else
        n.z = -n.z;
    // For unit vectors the dot product runs from -1 to 1, so t runs from 0 to 1; a normal at a
    // right angle to the key direction gives an even mix at 0.5.
    float const t = (1 + dot(n, key_direction)) * 0.5F;

    ZK_RGB const cool = base ? map_by_corners(cool_corners, surface) : cool_color;
    ZK_RGB const warm = base ? map_by_corners(warm_corners, surface) : warm_color;
    ZK_RGB const q = blend_limited(cool, cool_weight, surface);
    ZK_RGB const w = blend_limited(warm, warm_weight, surface);
    ZK_RGB const tone = {q.red * (1 - t) + w.red * t, q.green * (1 - t) + w.green * t, q.blue * (1 - t) + w.blue * t};

    ZK_Vector const away = -key_direction;
    ZK_Vector const reflected = (away - n * (2 * dot(away, n))).normalized();
    float e = (zorvi::detail::mirrors_x(rendition) ? -1 : 1) * reflected.z;
    // The negated test also turns NaN into 0, so pow gets no negative or undefined base.
    if (!(e > 0))
        e = 0;
    constexpr float largest_exponent = 128;
    // The exponent is four times the shininess, capped at 128 from a shininess of 32 on; a
    // shininess of 10 gives 40. A NaN fails the comparison and gives 128 too.
    float const exponent = 4 * shininess < largest_exponent ? 4 * shininess : largest_exponent;
    float const p = std::pow(e, exponent);

    return {at_most_one(p * specular.red + tone.red), at_most_one(p * specular.green + tone.green),
            at_most_one(p * specular.blue + tone.blue), clamp_channel(a)};
}

ZK_Zebra_Material_Data* ZK_Zebra_Material_Data::copy() const { return new ZK_Zebra_Material_Data(*this); }

ZK_RGBA ZK_Zebra_Material_Data::shade(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*, ZK_RGBA const*,
                                      ZK_Parameter const*, int, ZK_Vector const*) const {
    return {0.5F, 0.5F, 0.5F, 1};
}

ZK_Gooch_Material::ZK_Gooch_Material() : ZK_Derived_Pointer(new ZK_Gooch_Material_Data) {}

ZK_Zebra_Material::ZK_Zebra_Material() : ZK_Derived_Pointer(new ZK_Zebra_Material_Data) {}
