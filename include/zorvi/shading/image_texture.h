#pragma once

#include <zorvi/math/matrix.h>
#include <zorvi/shading/image.h>
#include <zorvi/shading/texture.h>

#include <cstdint>

// The nearest texel of an RGB32 image, v running up from the bottom row. Without an image it is opaque white, with
// an empty one or one of another format transparent black.
class ZORVI_API ZK_Simple_Image_Texture_Data : public ZK_Texture_Data {
public:
    ZK_Simple_Image_Texture_Data() = default;
    ZK_Simple_Image_Texture_Data* copy() const override;
    ZK_Texture_Type type() const override { return ZK_Texture_Type::simple_image; }
    ZK_RGBA value(ZK_Parameter const* parameters, int parameter_width, ZK_Point const* point, ZK_Vector const* vector,
                  ZK_Rendition const* rendition) const override;
    ZK_Shared_Image base_image() const override { return source_image; }
    bool is_simple_image() const override { return true; }
    bool is_dynamic() const override { return dynamic; }

    ZK_Shared_Image source_image;
    bool dynamic = false;
};

// Where the complex image texture takes its coordinates from.
enum class ZK_Parameter_Source : std::int32_t { u = 0, uv = 1, uvw = 2, point = 4, vector = 8 };

// The nearest texel of an RGB32 image at coordinates from the parameters, the point or the vector, placed by a
// texture matrix, each output channel chosen by a mapping. Without an image, or without the point or vector it
// reads, it is opaque white.
class ZORVI_API ZK_Complex_Image_Texture_Data : public ZK_Texture_Data {
public:
    ZK_Complex_Image_Texture_Data() = default;
    ZK_Complex_Image_Texture_Data* copy() const override;
    ZK_Texture_Type type() const override { return ZK_Texture_Type::complex_image; }
    ZK_RGBA value(ZK_Parameter const* parameters, int parameter_width, ZK_Point const* point, ZK_Vector const* vector,
                  ZK_Rendition const* rendition) const override;
    ZK_Shared_Image base_image() const override { return source_image; }

    ZK_Shared_Image source_image;
    // Places the texture in coordinate space: `value` maps back through its adjoint. Empty for none.
    ZK_Matrix texture_matrix;
    ZK_Parameter_Source parameter_source = ZK_Parameter_Source::uvw;
    std::int32_t source_option = 0;
    ZK_Channel_Mapping red_mapping = ZK_Channel_Mapping::red;
    ZK_Channel_Mapping green_mapping = ZK_Channel_Mapping::green;
    ZK_Channel_Mapping blue_mapping = ZK_Channel_Mapping::blue;
    ZK_Channel_Mapping alpha_mapping = ZK_Channel_Mapping::alpha;
};

class ZORVI_API ZK_Simple_Image_Texture : public ZK_Derived_Pointer<ZK_Simple_Image_Texture_Data, ZK_Texture> {
public:
    ZK_Simple_Image_Texture();
};

class ZORVI_API ZK_Complex_Image_Texture : public ZK_Derived_Pointer<ZK_Complex_Image_Texture_Data, ZK_Texture> {
public:
    ZK_Complex_Image_Texture();
};
