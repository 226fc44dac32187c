#include "shading/phong.h"

#include "shading/rendition_access.h"

#include <cmath>

namespace zorvi::detail {

namespace {

constexpr float least_highlight = 1e-6F;

ZK_RGB clamped(ZK_RGB const& c) { return {clamp_channel(c.red), clamp_channel(c.green), clamp_channel(c.blue)}; }

float raise(float e, Phong_Terms const& terms) {
    constexpr float default_power = 5.0F;
    if (terms.default_power_by_multiplication && terms.power == default_power) {
        float const square = e * e;
        return square * square * e;
    }
    return std::pow(e, terms.power);
}

void add_scaled(ZK_RGB& sum, ZK_Lighting_Info const& light, ZK_RGB const& factor, float weight) {
    sum.red += light.r * factor.red * weight;
    sum.green += light.g * factor.green * weight;
    sum.blue += light.b * factor.blue * weight;
}

} // namespace

ZK_RGB light_phong(ZK_Light_Set_Data const& lights, ZK_Rendition const* rendition, ZK_Vector const& normal,
                   ZK_Point const* point, ZK_Parameter const* parameters, ZK_Vector const* view,
                   Phong_Terms const& terms) {
    ZK_Vector const camera = view_vector_of(rendition);
    ZK_Vector facing = camera;
    if (view)
        facing = dot(*view, camera) < 0 ? -*view : *view;
    ZK_Vector const lit_normal = dot(normal, facing) > 0 ? normal : -normal;

    ZK_RGB sum = terms.start;
    for (ZK_Filter const& light : lights.lights) {
        if (!light)
            continue;
        ZK_Lighting_Info const info = light->illuminate(rendition, &lit_normal, point, parameters);
        ZK_Vector const& to_light = info.direction;
        if (to_light.x == 0 && to_light.y == 0 && to_light.z == 0) {
            add_scaled(sum, info, terms.ambient, 1);
            continue;
        }
        float const d = dot(to_light, lit_normal);
        if (!(d > 0))
            continue;
        add_scaled(sum, info, terms.diffuse, d);
        ZK_Vector const reflected = lit_normal * (2 * d) - to_light;
        if (float const e = dot(reflected, camera); e > least_highlight)
            add_scaled(sum, info, terms.specular, raise(e, terms));
    }
    return clamped(sum);
}

ZK_RGBA combine_diffuse(ZK_Texture_Data const& texture, ZK_RGBA const& texel, ZK_RGBA const& color) {
    ZK_RGBA x = texel;
    if (texture.modulate)
        x = {texel.red * color.red, texel.green * color.green, texel.blue * color.blue, texel.alpha * color.alpha};
    if (!texture.blend_by_alpha)
        return x;
    float const a = x.alpha;
    float const rest = 1 - a;
    return {x.red * a + color.red * rest, x.green * a + color.green * rest, x.blue * a + color.blue * rest,
            x.alpha * a + color.alpha * rest};
}

ZK_RGB combine_color(ZK_Texture_Data const& texture, ZK_RGBA const& texel, ZK_RGB const& color) {
    ZK_RGB x = {texel.red, texel.green, texel.blue};
    if (texture.modulate)
        x = {texel.red * color.red, texel.green * color.green, texel.blue * color.blue};
    if (!texture.blend_by_alpha)
        return x;
    float const a = texel.alpha;
    float const rest = 1 - a;
    return {x.red * a + color.red * rest, x.green * a + color.green * rest, x.blue * a + color.blue * rest};
}

} // namespace zorvi::detail
