/*
 * Turns a material's settings into the colour of one shaded point. Each `shade` picks a base
 * colour, lays texels over it where the material has textures, passes the colours to `light_phong`
 * as `Phong_Terms` and puts an alpha back on the clamped sum. Where the normal or the light set is
 * missing, lighting is skipped and the colour comes back unlit. Double-precision points are
 * narrowed first and then join the same path. The handle constructors at the end wrap freshly
 * allocated data objects.
 */
#include "shading/narrow_point.h"
#include "shading/phong.h"
#include "shading/rendition_access.h"

#include <zorvi/shading/material.h>

#include <cmath>

using zorvi::detail::clamp_channel;
using zorvi::detail::Phong_Terms;

namespace {

// Takes the colour by value because `clamp` changes it in place.
ZK_RGBA clamped(ZK_RGBA color) {
    color.clamp();
    return color;
}

ZK_RGB rgb_of(ZK_RGBA const& c) { return {c.red, c.green, c.blue}; }

ZK_RGBA with_alpha(ZK_RGB const& c, float alpha) { return {c.red, c.green, c.blue, alpha}; }

// The texel of a texture at a point, when the texture is set and has parameters to read.
struct Texel {
    // Borrowed from the texture's handle, so a texel must not outlive the material. Null means no
    // texel, and `color` then holds nothing to use.
    ZK_Texture_Data const* texture = nullptr;
    ZK_RGBA color;

    explicit operator bool() const { return texture != nullptr; }
};

Texel look_up(ZK_Texture const& texture, ZK_Parameter const* parameters, int parameter_width, ZK_Point const* point,
              ZK_Vector const* normal, ZK_Rendition const* rendition) {
    // Checked here so that `value` is not called without parameters; the caller then keeps its
    // untextured colour.
    if (!texture || !parameters)
        return {};
    return {texture.get(), texture->value(parameters, parameter_width, point, normal, rendition)};
}

} // namespace

ZK_RGBA ZK_Shader_Data::shade_d(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point_D const* point,
                                ZK_RGBA const* base, ZK_Parameter const* parameters, int parameter_width,
                                ZK_Vector const* view) const {
    // Storage for the narrowed point: `passed` points into it or is null, so it has to live until
    // `shade` returns. A coordinate of 2e30 reaches `shade` as a null point.
    ZK_Point room;
    ZK_Point const* passed = zorvi::detail::narrow_point(point, room);
    return shade(rendition, normal, passed, base, parameters, parameter_width, view);
}

// Allocates exactly this class, so a derived class needs its own `copy` or its extra members are
// lost.
ZK_Basic_Material_Data* ZK_Basic_Material_Data::copy() const { return new ZK_Basic_Material_Data(*this); }

// `Material_Shading::shade_basic` repeats this arithmetic and promises the same bits, so the two
// must change together. That includes the unlit return, which is not clamped here although the
// other materials clamp theirs.
ZK_RGBA ZK_Basic_Material_Data::shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point,
                                      ZK_RGBA const* base, ZK_Parameter const* parameters, int,
                                      ZK_Vector const* view) const {
    ZK_RGBA const color = base ? *base : zorvi::detail::front_color_of(rendition);
    ZK_Light_Set_Data const* lights = zorvi::detail::light_set_of(rendition);
    if (!normal || !lights)
        return color;
    ZK_RGB const rgb = rgb_of(color);
    // One colour serves as both ambient and diffuse. The closing `true` has an exponent of 5
    // worked out by products: a highlight of 0.5 gives 0.25 * 0.25 * 0.5 = 0.03125.
    ZK_RGB const lit = light_phong(*lights, rendition, *normal, point, parameters, view,
                                   Phong_Terms{{0, 0, 0}, rgb, rgb, specular, power, true});
    return with_alpha(lit, clamp_channel(color.alpha));
}

ZK_Basic_Textured_Material_Data* ZK_Basic_Textured_Material_Data::copy() const {
    return new ZK_Basic_Textured_Material_Data(*this);
}

ZK_RGBA ZK_Basic_Textured_Material_Data::shade(ZK_Rendition const* rendition, ZK_Vector const* normal,
                                               ZK_Point const* point, ZK_RGBA const* base,
                                               ZK_Parameter const* parameters, int parameter_width,
                                               ZK_Vector const* view) const {
    ZK_RGBA const color = base ? *base : with_alpha(diffuse, 1);
    ZK_RGBA surface = color;
    if (Texel const texel = look_up(texture, parameters, parameter_width, point, normal, rendition))
        surface = zorvi::detail::combine_diffuse(*texel.texture, texel.color, color);

    ZK_Light_Set_Data const* lights = zorvi::detail::light_set_of(rendition);
    // Tested after the texel is applied, so a transparent texel can skip the lights even under an
    // opaque colour. The negated comparison sends a NaN alpha this way too.
    if (!normal || !lights || !(surface.alpha > 0))
        return clamped(surface);
    ZK_RGB const rgb = rgb_of(surface);
    ZK_RGB const lit = light_phong(*lights, rendition, *normal, point, parameters, view,
                                   Phong_Terms{{0, 0, 0}, rgb, rgb, specular, power, false});
    return with_alpha(lit, clamp_channel(surface.alpha));
}

ZK_Complex_Material_Data* ZK_Complex_Material_Data::copy() const { return new ZK_Complex_Material_Data(*this); }

ZK_RGBA ZK_Complex_Material_Data::shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point,
                                        ZK_RGBA const* base, ZK_Parameter const* parameters, int,
                                        ZK_Vector const* view) const {
    ZK_RGB const color = base ? rgb_of(*base) : diffuse;
    // Alpha comes from `opacity` alone: a `base` with alpha 0.2 and an opacity of 1 gives 1.
    float const alpha = clamp_channel(opacity);
    ZK_Light_Set_Data const* lights = zorvi::detail::light_set_of(rendition);
    // Tests the raw opacity, since the clamp turns NaN into 1; a NaN opacity therefore returns
    // unlit.
    if (!normal || !lights || !(opacity > 0))
        return clamped(with_alpha(color, alpha));
    ZK_RGB const lit = light_phong(*lights, rendition, *normal, point, parameters, view,
                                   Phong_Terms{emission, ambient, color, specular, power, false});
    return with_alpha(lit, alpha);
}

ZK_Complex_Textured_Material_Data::ZK_Complex_Textured_Material_Data() : extended(ZK_Extended_Material()) {}

ZK_Complex_Textured_Material_Data* ZK_Complex_Textured_Material_Data::copy() const {
    return new ZK_Complex_Textured_Material_Data(*this);
}

// Each slot reads its own parameter set of the vertex; a slot whose set lies beyond the vertex has no texel.
ZK_RGBA ZK_Complex_Textured_Material_Data::shade(ZK_Rendition const* rendition, ZK_Vector const* normal,
                                                 ZK_Point const* point, ZK_RGBA const* base,
                                                 ZK_Parameter const* parameters, int parameter_width,
                                                 ZK_Vector const* view) const {
    auto texel_of = [&](ZK_Texture_Slot slot) {
        int const set = parameter_sets[static_cast<int>(slot)];
        if (set < 0 || set >= parameter_width)
            return Texel{};
        // The pointer is moved to the slot's own set, so a width of 1 is passed on: with a width
        // of 4, set 2 reads `parameters[2]` and set 4 has no texel. A null array stays null
        // instead of being offset.
        return look_up(texture(slot), parameters ? parameters + set : nullptr, 1, point, normal, rendition);
    };

    ZK_RGBA const color = base ? *base : with_alpha(diffuse, opacity);
    ZK_RGBA surface = color;
    if (Texel const texel = texel_of(ZK_Texture_Slot::diffuse))
        surface = zorvi::detail::combine_diffuse(*texel.texture, texel.color, color);

    // The surface's alpha steers the blending and the test below, but the result carries the
    // opacity: a surface alpha of 0.3 with an opacity of 1 returns 1.
    float const alpha = clamp_channel(opacity);
    ZK_Light_Set_Data const* lights = zorvi::detail::light_set_of(rendition);
    if (!normal || !lights || !(surface.alpha > 0))
        return clamped(with_alpha(rgb_of(surface), alpha));

    // The specular and emission texels are looked up only once the point is known to be lit, so
    // unlit points don't pay for them.
    ZK_RGB shine = specular;
    if (Texel const texel = texel_of(ZK_Texture_Slot::specular))
        shine = zorvi::detail::combine_color(*texel.texture, texel.color, specular);
    ZK_RGB glow = emission;
    if (Texel const texel = texel_of(ZK_Texture_Slot::emission))
        glow = zorvi::detail::combine_color(*texel.texture, texel.color, emission);

    // The glow is where the sums start, so it shows even if no light adds anything; the ambient
    // colour takes no texture.
    ZK_RGB const lit = light_phong(*lights, rendition, *normal, point, parameters, view,
                                   Phong_Terms{glow, ambient, rgb_of(surface), shine, power, false});
    return with_alpha(lit, alpha);
}

ZK_Basic_Material::ZK_Basic_Material() : ZK_Derived_Pointer(new ZK_Basic_Material_Data) {}

void ZK_Basic_Material::set_specular(float red, float green, float blue) {
    // A null handle is left alone, and an equal colour returns before `modify` is called.
    if (!*this || get()->specular == ZK_RGB{red, green, blue})
        return;
    modify().specular = {red, green, blue};
}

ZK_Basic_Textured_Material::ZK_Basic_Textured_Material() : ZK_Derived_Pointer(new ZK_Basic_Textured_Material_Data) {}

ZK_Complex_Material::ZK_Complex_Material() : ZK_Derived_Pointer(new ZK_Complex_Material_Data) {}

ZK_Complex_Textured_Material::ZK_Complex_Textured_Material()
    : ZK_Derived_Pointer(new ZK_Complex_Textured_Material_Data) {}
