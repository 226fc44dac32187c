/*
 * Adds up the light of a whole set at one point and lays texels over material colours. Materials
 * combine their texels first and then pass the results to `light_phong` as terms.
 */
#include "shading/phong.h"

#include "shading/rendition_access.h"

namespace zorvi::detail {

ZK_RGB light_phong(ZK_Light_Set_Data const& lights, ZK_Rendition const* rendition, ZK_Vector const& normal,
                   ZK_Point const* point, ZK_Parameter const* parameters, ZK_Vector const* view,
                   Phong_Terms const& terms) {
    ZK_Vector const camera = view_vector_of(rendition);
    // Turned once before the loop, so that every light sees the same side of the surface.
    ZK_Vector const lit_normal = facing_normal(normal, view, camera);
    ZK_RGB sum = terms.start;
    for (ZK_Filter const& light : lights.lights)
        if (light)
            add_light(sum, light->illuminate(rendition, &lit_normal, point, parameters), lit_normal, camera, terms);
    // Clamped only after the last light: two lights giving 0.7 each reach 1.4 and then 1.
    return clamped(sum);
}

ZK_RGBA combine_diffuse(ZK_Texture_Data const& texture, ZK_RGBA const& texel, ZK_RGBA const& color) {
    ZK_RGBA x = texel;
    if (texture.modulate)
        x = {texel.red * color.red, texel.green * color.green, texel.blue * color.blue, texel.alpha * color.alpha};
    if (!texture.blend_by_alpha)
        return x;
    // With both flags set, this is the already multiplied alpha. Blending alone, a texel alpha of
    // 0.25 over an opaque colour gives 0.25 * 0.25 + 1 * 0.75 = 0.8125.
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
