#include "shading/material_shading.h"

#include "shading/rendition_access.h"

#include <cmath>
#include <typeinfo>
#include <utility>

namespace zorvi::detail {

namespace {

template <class Exact, class Base> bool is_exactly(Base const& object) { return typeid(object) == typeid(Exact); }

} // namespace

Material_Shading::Material_Shading(ZK_Shader_Data const& shader, ZK_Rendition const* for_rendition)
    : material(shader), rendition(for_rendition), front_color(front_color_of(for_rendition)),
      camera(view_vector_of(for_rendition)) {
    if (!is_exactly<ZK_Basic_Material_Data>(shader))
        return;
    ZK_Light_Set_Data const* set = light_set_of(rendition);
    lit = set != nullptr;
    if (set && !prepare_lights(*set))
        return;
    basic = static_cast<ZK_Basic_Material_Data const*>(&shader);
    groups = lit && all_fixed && finite_products();
}

// Whether each light's colour, and its products with the specular colour, are finite with room to spare.
bool Material_Shading::finite_products() const {
    ZK_RGB const& specular = basic->specular;
    for (int i = 0; i < light_count; ++i) {
        ZK_Lighting_Info const& info = lights[i].info;
        for (auto [light, factor] :
             {std::pair{info.r, specular.red}, std::pair{info.g, specular.green}, std::pair{info.b, specular.blue}})
            if (!std::isfinite(light * 2) || !std::isfinite(light * factor))
                return false;
    }
    return true;
}

// False when the set holds more lights than there is room for.
bool Material_Shading::prepare_lights(ZK_Light_Set_Data const& set) {
    for (ZK_Filter const& handle : set.lights) {
        if (!handle)
            continue;
        if (light_count == light_room)
            return false;
        ZK_Filter_Data const& light = *handle;
        Light& entry = lights[light_count++];
        entry.light = &light;
        // Neither looks at the point, the normal or the parameters.
        entry.fixed = is_exactly<ZK_Ambient_Light_Data>(light) || is_exactly<ZK_Distant_Light_Data>(light);
        if (entry.fixed)
            entry.info = light.illuminate(rendition, nullptr, nullptr, nullptr);
        all_fixed = all_fixed && entry.fixed;
    }
    return true;
}

} // namespace zorvi::detail
