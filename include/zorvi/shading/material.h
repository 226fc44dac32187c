#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/core/rgb.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/shading/extended_material.h>
#include <zorvi/shading/texture.h>

#include <cstdint>

class ZK_Rendition;

enum class ZK_Shader_Type : std::int32_t {
    base = 0,
    basic = 1,
    complex = 2,
    basic_textured = 3,
    complex_textured = 4,
    gooch = 5,
    zebra = 6,
};

// Turns a point of a surface, its normal and a base colour into the colour to draw. `shade` runs for every shaded
// vertex and, in per-pixel spans, for every pixel: it allocates nothing.
class ZORVI_API ZK_Shader_Data : public ZK_Counted {
public:
    virtual ZK_Shader_Type type() const { return ZK_Shader_Type::base; }

    // The texture that colours the surface, or an empty handle.
    virtual ZK_Texture diffuse_texture() const = 0;

    // The colour at `point` (in the space of the light positions; null for the origin). A null normal leaves the
    // point unlit; a null base takes the material's own colour. `parameters` holds `parameter_width` sets or is
    // null. `view`, when given, is the side the surface faces, turned towards the camera first.
    virtual ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point,
                          ZK_RGBA const* base, ZK_Parameter const* parameters, int parameter_width,
                          ZK_Vector const* view) const = 0;

    // The same at a double point, narrowed; a coordinate beyond 1e30 in magnitude makes the point null.
    virtual ZK_RGBA shade_d(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point_D const* point,
                            ZK_RGBA const* base, ZK_Parameter const* parameters, int parameter_width,
                            ZK_Vector const* view) const;

    // Wrapped by this shader; no material of the library wraps one or reads it.
    ZK_Pointer<ZK_Shader_Data> inner_shader;

protected:
    ZK_Shader_Data() = default;
    explicit ZK_Shader_Data(ZK_Pointer<ZK_Shader_Data> const& inner) : inner_shader(inner) {}
};

class ZORVI_API ZK_Material_Data : public ZK_Shader_Data {
public:
    ZK_Material_Data() = default;
};

// Phong shading of the base colour, which is the rendition's front colour when none is given.
class ZORVI_API ZK_Basic_Material_Data : public ZK_Material_Data {
public:
    ZK_Basic_Material_Data() = default;
    ZK_Basic_Material_Data* copy() const override;
    ZK_Shader_Type type() const override { return ZK_Shader_Type::basic; }
    ZK_Texture diffuse_texture() const override { return {}; }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int parameter_width, ZK_Vector const* view) const override;

    ZK_RGB specular = {1, 1, 1};
    float power = 5.0F;
};

class ZORVI_API ZK_Basic_Textured_Material_Data : public ZK_Material_Data {
public:
    ZK_Basic_Textured_Material_Data() = default;
    ZK_Basic_Textured_Material_Data* copy() const override;
    ZK_Shader_Type type() const override { return ZK_Shader_Type::basic_textured; }
    ZK_Texture diffuse_texture() const override { return texture; }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int parameter_width, ZK_Vector const* view) const override;

    ZK_Texture texture;
    ZK_RGB diffuse = {0.7F, 0.7F, 0.7F};
    ZK_RGB specular = {1, 1, 1};
    float power = 5.0F;
};

class ZORVI_API ZK_Complex_Material_Data : public ZK_Material_Data {
public:
    ZK_Complex_Material_Data() = default;
    ZK_Complex_Material_Data* copy() const override;
    ZK_Shader_Type type() const override { return ZK_Shader_Type::complex; }
    ZK_Texture diffuse_texture() const override { return {}; }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int parameter_width, ZK_Vector const* view) const override;

    ZK_RGB diffuse = {0.7F, 0.7F, 0.7F};
    // The factor for ambient lights.
    ZK_RGB ambient = {0.7F, 0.7F, 0.7F};
    ZK_RGB specular = {1, 1, 1};
    // Stored for drivers.
    ZK_RGB reflective = {0, 0, 0};
    ZK_RGB transmissive = {0, 0, 0};
    ZK_RGB emission = {0, 0, 0};
    float power = 5.0F;
    float opacity = 1.0F;
};

// The texture slots of a complex textured material. Shading reads the diffuse, specular and emission slots.
enum class ZK_Texture_Slot : int {
    diffuse = 0,
    specular = 1,
    ambient = 2,
    reflective = 3,
    emission = 4,
    transparency = 5,
    bump = 6,
    environment = 7,
    normal = 8,
    displacement = 9,
};

class ZORVI_API ZK_Complex_Textured_Material_Data : public ZK_Material_Data {
public:
    enum : int { slot_count = 10 };

    // Every material gets an extended record of its own.
    ZK_Complex_Textured_Material_Data();
    ZK_Complex_Textured_Material_Data* copy() const override;
    ZK_Shader_Type type() const override { return ZK_Shader_Type::complex_textured; }
    ZK_Texture diffuse_texture() const override { return texture(ZK_Texture_Slot::diffuse); }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int parameter_width, ZK_Vector const* view) const override;

    ZK_Texture const& texture(ZK_Texture_Slot slot) const { return textures[static_cast<int>(slot)]; }

    ZK_Texture textures[slot_count];
    // For each slot, the index of the vertex's parameter set that its texture reads.
    std::int32_t parameter_sets[slot_count] = {};
    ZK_RGB diffuse = {0.7F, 0.7F, 0.7F};
    ZK_RGB ambient = {0.7F, 0.7F, 0.7F};
    ZK_RGB specular = {1, 1, 1};
    // Stored for drivers, as are the fields after `opacity`.
    ZK_RGB reflective = {0, 0, 0};
    ZK_RGB transmissive = {0, 0, 0};
    ZK_RGB emission = {0, 0, 0};
    float power = 5.0F;
    float opacity = 1.0F;
    float bump_scale = 1.0F;
    std::int32_t driver_values[2] = {};
    float driver_factors[6] = {1, 1, 1, 1, 1, 1};
    std::int32_t driver_words[8] = {};
    bool driver_flag = false;
    std::int32_t driver_options[2] = {};
    std::int32_t driver_modes[2] = {3, 3};
    ZK_Extended_Material extended;
};

class ZORVI_API ZK_Shader : public ZK_Pointer<ZK_Shader_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
};

// What renditions and geometry hold: any shader.
class ZORVI_API ZK_Material : public ZK_Shader {
public:
    using ZK_Shader::ZK_Shader;

    // The handle must not be empty.
    ZK_Texture diffuse_texture() const { return get()->diffuse_texture(); }
    ZK_RGBA shade_d(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point_D const* point,
                    ZK_RGBA const* base, ZK_Vector const* view) const {
        return get()->shade_d(rendition, normal, point, base, nullptr, 0, view);
    }
};

class ZORVI_API ZK_Basic_Material : public ZK_Derived_Pointer<ZK_Basic_Material_Data, ZK_Material> {
public:
    ZK_Basic_Material();

    // Copies a shared record first; changes nothing when the colour is already this one.
    void set_specular(float red, float green, float blue);
};

class ZORVI_API ZK_Basic_Textured_Material : public ZK_Derived_Pointer<ZK_Basic_Textured_Material_Data, ZK_Material> {
public:
    ZK_Basic_Textured_Material();
};

class ZORVI_API ZK_Complex_Material : public ZK_Derived_Pointer<ZK_Complex_Material_Data, ZK_Material> {
public:
    ZK_Complex_Material();
};

class ZORVI_API ZK_Complex_Textured_Material
    : public ZK_Derived_Pointer<ZK_Complex_Textured_Material_Data, ZK_Material> {
public:
    ZK_Complex_Textured_Material();
};
