#pragma once

#include "shading/phong.h"

#include <zorvi/shading/material.h>

// The shading of many points by one material for one rendition, looked up once. The library's basic material is
// evaluated here with the arithmetic of its own `shade`, and the light of its ambient and distant lights, which is the
// same at every point, is asked for once; every other material, a subclass of the basic one included, and every
// other light get their virtual calls.
namespace zorvi::detail {

class Material_Shading {
public:
    Material_Shading(ZK_Shader_Data const& material, ZK_Rendition const* rendition);

    // What `material.shade(rendition, ...)` gives, bit for bit.
    ZK_RGBA shade(ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base, ZK_Parameter const* parameters,
                  int parameter_width, ZK_Vector const* view) const {
        if (!basic)
            return material.shade(rendition, normal, point, base, parameters, parameter_width, view);
        return shade_basic(normal, point, base, parameters, view);
    }

    // Whether the result depends on the point; when not, a caller may pass any point.
    bool reads_point() const { return !basic || !all_fixed; }

    // Where the shading calls nothing virtual, its result depends only on the normal, the base colour and whether the
    // normal is reversed to face the viewer; then a caller may keep a colour for each of the two ways.
    bool depends_on_way_only() const { return basic && all_fixed; }
    bool reversed(ZK_Vector const& normal, ZK_Vector const* view) const {
        return reversed_to_face(normal, view, camera);
    }

private:
    // A light of the set with, when it is the same everywhere, what it gives.
    struct Light {
        ZK_Filter_Data const* light;
        bool fixed;
        ZK_Lighting_Info info;
    };
    static constexpr int light_room = 8;

    ZK_RGBA shade_basic(ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                        ZK_Parameter const* parameters, ZK_Vector const* view) const;
    bool prepare_lights(ZK_Light_Set_Data const& set);

    ZK_Shader_Data const& material;
    ZK_Rendition const* rendition;
    ZK_Basic_Material_Data const* basic = nullptr; // set when the fast path applies
    bool lit = false;
    bool all_fixed = true;
    ZK_RGBA front_color;
    ZK_Vector camera;
    int light_count = 0;
    Light lights[light_room];
};

// The basic material's `shade` over the prepared lights.
inline ZK_RGBA Material_Shading::shade_basic(ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                                             ZK_Parameter const* parameters, ZK_Vector const* view) const {
    ZK_RGBA const color = base ? *base : front_color;
    if (!normal || !lit)
        return color;
    ZK_RGB const rgb = {color.red, color.green, color.blue};
    Phong_Terms const terms{{0, 0, 0}, rgb, rgb, basic->specular, basic->power, true};
    ZK_Vector const lit_normal = facing_normal(*normal, view, camera);
    ZK_RGB sum = terms.start;
    for (int i = 0; i < light_count; ++i) {
        Light const& entry = lights[i];
        if (entry.fixed)
            add_light(sum, entry.info, lit_normal, camera, terms);
        else
            add_light(sum, entry.light->illuminate(rendition, &lit_normal, point, parameters), lit_normal, camera,
                      terms);
    }
    ZK_RGB const result = clamped(sum);
    return {result.red, result.green, result.blue, clamp_channel(color.alpha)};
}

} // namespace zorvi::detail
