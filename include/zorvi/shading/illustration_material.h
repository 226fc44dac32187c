#pragma once

#include <zorvi/core/rgb.h>
#include <zorvi/shading/material.h>

#include <cstdint>

// Cool-to-warm shading for technical illustration, lit by a fixed key light in view space rather than by the
// rendition's lights.
class ZORVI_API ZK_Gooch_Material_Data : public ZK_Shader_Data {
public:
    ZK_Gooch_Material_Data() = default;
    ZK_Gooch_Material_Data* copy() const override;
    ZK_Shader_Type type() const override { return ZK_Shader_Type::gooch; }
    ZK_Texture diffuse_texture() const override { return texture; }

    // Reads the rendition's viewing matrix and handedness; a null normal or rendition gives the unlit tone.
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int parameter_width, ZK_Vector const* view) const override;

    // Not read by `shade`.
    ZK_Texture texture;
    // A unit vector in view space.
    ZK_Vector key_direction = {-0.5734624F, 0.4915392F, 0.6553856F};
    ZK_RGB warm_color = {0.6F, 0.6F, 0};
    ZK_RGB cool_color = {0, 0, 0.6F};
    ZK_RGB diffuse = {1, 1, 1};
    ZK_RGB specular = {1, 1, 1};
    float warm_weight = 0.65F;
    float cool_weight = 0.1F;
    float shininess = 8.0F;
    float alpha = 1.0F;
};

// A driver's stripe shading; the library's own pipeline shades it a constant grey.
class ZORVI_API ZK_Zebra_Material_Data : public ZK_Shader_Data {
public:
    ZK_Zebra_Material_Data* copy() const override;
    ZK_Shader_Type type() const override { return ZK_Shader_Type::zebra; }
    ZK_Texture diffuse_texture() const override { return {}; }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int parameter_width, ZK_Vector const* view) const override;

    // Stored for drivers.
    std::int32_t stripe_values[8] = {};
    std::int32_t stripe_index = -1;

protected:
    friend class ZK_Zebra_Material;

    ZK_Zebra_Material_Data() = default;
    ZK_Zebra_Material_Data(ZK_Zebra_Material_Data const&) = default;
};

class ZORVI_API ZK_Gooch_Material : public ZK_Derived_Pointer<ZK_Gooch_Material_Data, ZK_Material> {
public:
    ZK_Gooch_Material();
};

class ZORVI_API ZK_Zebra_Material : public ZK_Derived_Pointer<ZK_Zebra_Material_Data, ZK_Material> {
public:
    ZK_Zebra_Material();
};
